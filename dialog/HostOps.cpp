// The save dialog's platform operations (see HostOps.h).
#include "HostOps.h"

#include <cstdio>
#include <cstring>

#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

namespace hostops {

// ---- Platform facts ------------------------------------------------------------------------

BOOL IsNewShell() {
    OSVERSIONINFOA info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;  // the plain record, 148 bytes
    if (!::GetVersionExA(&info)) {
        return TRUE;  // a platform that cannot tell its version is no Windows NT 3.x
    }
    // The Windows 95 family counts at any version number, while NT counts from major version 4:
    // 3.51 reports 3 and gives FALSE, 4.0 and 6.1 give TRUE. A platform id that is neither ends as
    // FALSE in the next test.
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return TRUE;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 4;
}

namespace {

// IsDBCSLeadByte has the system's calling convention and returns a BOOL; this wrapper gives it the
// plain signature that LeadByteFn is built from.
bool IsDoubleByteLead(unsigned char c) { return ::IsDBCSLeadByte(c) != FALSE; }

// IsDBCSLeadByte knows characters of at most two bytes and accepts no byte in UTF-8. Without the
// first case, each byte of a UTF-8 character would pass for a character of its own and a cut could
// fall inside it.
imagesave::LeadByteFn ActiveCodePage() {
    if (::GetACP() == CP_UTF8) return imagesave::LeadByteFn::Utf8();
    return imagesave::LeadByteFn(IsDoubleByteLead);
}

}  // namespace

// Filled in by a call while the module's static objects are built, so a static initialiser in
// another source file must not count on it being ready.
const imagesave::LeadByteFn IsLeadByte = ActiveCodePage();

bool IsRegisteredExtension(const char* dotExtension, void* /*context*/) {
    HKEY key = NULL;
    // Only the key's existence matters, so no value is read and the key is closed at once. Any
    // failure to open it, denied access included, reads as not registered.
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, dotExtension, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

imagesave::KnownExtensions KnownExtensions(const char* list) {
    return imagesave::KnownExtensions{list, &IsRegisteredExtension, NULL};
}

// ---- Windows and lookups -------------------------------------------------------------------

bool HasWindow(const CWnd& wnd) {
    // Both tests are needed: a wrapper may have no handle at all, or still hold the handle of a
    // window that has since been destroyed.
    HWND h = wnd.GetSafeHwnd();
    return h != NULL && ::IsWindow(h);
}

namespace {

// The controls found by id lately. GetDlgItem asks the window server for the whole list of
// children each time, which on Wine is a round trip of its own; the same few controls are looked
// up again and again while the dialog works. A remembered control is used only while it still is
// a window, a child of that parent and has that id, so the answer is the one GetDlgItem gives
// (the dialogs hold one child per id); a control that is not found is asked for anew every time.
struct FoundControl {
    HWND parent;
    int id;
    HWND child;
};
constexpr int kFoundControls = 48;
// Each thread has its own table, so no lock is needed. It starts zeroed, and an entry whose child
// is NULL counts as empty.
thread_local FoundControl t_found[kFoundControls];
thread_local int t_nextFound;

// A window handle can be reused after its window dies, so IsWindow alone proves little; parent and
// id must match as well. GetAncestor with GA_PARENT gives the true parent, where GetParent may
// give an owner.
bool IsChildWithId(HWND child, HWND parent, int id) {
    return ::IsWindow(child) && ::GetAncestor(child, GA_PARENT) == parent &&
           ::GetDlgCtrlID(child) == id;
}

HWND ChildById(HWND parent, int id) {
    for (FoundControl& f : t_found) {
        if (f.parent == parent && f.id == id && f.child != NULL) {
            if (IsChildWithId(f.child, parent, id)) return f.child;
            // The entry is emptied, so later searches pass over it. The search can stop here
            // because a pair of parent and id has at most one filled entry: a new one is added
            // only after the loop has found none or emptied the old one.
            f.child = NULL;
            break;
        }
    }
    HWND child = ::GetDlgItem(parent, id);
    if (child != NULL) {
        t_found[t_nextFound] = FoundControl{parent, id, child};
        // The slots are filled in a ring: after slot 47 comes slot 0, and the entry written
        // longest ago is overwritten, even if an emptied slot lies elsewhere. That costs at most
        // another GetDlgItem call.
        t_nextFound = (t_nextFound + 1) % kFoundControls;
    }
    return child;
}

}  // namespace

CWnd* Item(const CWnd& dlg, int id) {
    if (!HasWindow(dlg)) return NULL;
    HWND child = ChildById(dlg.GetSafeHwnd(), id);
    // For a control without a wrapper of its own, FromHandle makes a temporary one that the class
    // library deletes in idle time. Use the pointer within the current message and do not store
    // it.
    return child != NULL ? CWnd::FromHandle(child) : NULL;
}

bool Has(const CWnd& dlg, int id) { return Item(dlg, id) != NULL; }

CWnd* Parent(const CWnd& wnd) {
    if (!HasWindow(wnd)) return NULL;
    return wnd.GetParent();
}

namespace {

// A common-dialog control: the dialog's own, else its parent's.
CWnd* CommonControl(const CWnd& dlg, int id) {
    if (CWnd* own = Item(dlg, id)) return own;
    if (CWnd* parent = Parent(dlg)) return Item(*parent, id);
    return NULL;
}

}  // namespace

CComboBox* FileTypeList(const CWnd& dlg) {
    // The list is used through CComboBox's messages only; the wrapper adds no data to CWnd.
    return static_cast<CComboBox*>(CommonControl(dlg, cmb1));
}

CWnd* FileNameField(const CWnd& dlg) { return CommonControl(dlg, edt1); }

void ForgetDeadWindow(CWnd& wnd) {
    HWND h = wnd.GetSafeHwnd();
    // Detach also takes the dead handle out of the class library's handle map, after which the
    // wrapper can be created or bound again. A wrapper with a live window is left as it is.
    if (h != NULL && !::IsWindow(h)) wnd.Detach();
}

// ---- Enabled, visible ----------------------------------------------------------------------

void Enable(const CWnd& dlg, int id, bool enable) {
    CWnd* w = Item(dlg, id);
    if (w != NULL && HasWindow(*w)) w->EnableWindow(enable ? TRUE : FALSE);
}

void Show(const CWnd& dlg, int id, bool show) {
    if (CWnd* w = Item(dlg, id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---- Buttons -------------------------------------------------------------------------------

int GetCheck(const CWnd& dlg, int id) {
    CWnd* w = Item(dlg, id);
    if (w == NULL) return 0;
    // A three-state box in its undetermined state (BST_INDETERMINATE) is not BST_CHECKED and so
    // reads as 0.
    return w->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
}

void SetCheck(const CWnd& dlg, int id, int state) {
    if (CWnd* w = Item(dlg, id)) w->SendMessage(BM_SETCHECK, static_cast<WPARAM>(state));
}

// ---- Edits ---------------------------------------------------------------------------------

void SetInt(CWnd& dlg, int id, int value, bool isSigned) {
    if (!Has(dlg, id)) return;
    CountEditWrite();
    // What SetDlgItemInt does, without its own search for the control.
    char text[16];
    // The longest texts are "-2147483648" and "4294967295", 12 and 11 bytes with their NUL, so 16
    // bytes hold any value. The flag matters for negative values: -1 is written as "-1" when
    // signed and as "4294967295" when not.
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", value);
    } else {
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    }
    Item(dlg, id)->SetWindowText(text);
}

int GetInt(const CWnd& dlg, int id) {
    if (!Has(dlg, id)) return 0;
    // No success flag is asked for, so an empty field, a text that is no number and a number out
    // of range give the same 0 as a typed "0".
    return static_cast<int>(::GetDlgItemInt(dlg.GetSafeHwnd(), id, NULL, TRUE));
}

int GetText(const CWnd& dlg, int id, char* buffer, int maxCount) {
    return GetText(Item(dlg, id), buffer, maxCount);
}

int GetText(const CWnd* wnd, char* buffer, int maxCount) {
    if (buffer == NULL || maxCount <= 0) return 0;
    // Ended before the window is tested, so the caller has a valid empty string even when there is
    // nothing to read. maxCount includes the NUL: with 10, at most 9 bytes of text arrive.
    buffer[0] = '\0';
    if (wnd == NULL || !HasWindow(*wnd)) return 0;
    return wnd->GetWindowText(buffer, maxCount);
}

CString GetWholeText(const CWnd* wnd) {
    CString text;
    if (wnd != NULL && HasWindow(*wnd)) wnd->GetWindowText(text);
    return text;
}

void SetText(const CWnd& dlg, int id, const char* text) { SetText(Item(dlg, id), text); }

void SetText(CWnd* wnd, const char* text) {
    if (wnd == NULL || !HasWindow(*wnd)) return;
    CountEditWrite();
    wnd->SetWindowText(text != NULL ? text : "");
}

void LimitText(const CWnd& dlg, int id, int chars) {
    // The limit holds for what the user types or pastes; text written by SetText or SetInt is not
    // cut by it.
    if (CWnd* w = Item(dlg, id)) w->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars));
}

void SelectAll(CWnd* edit) {
    if (edit != NULL && HasWindow(*edit)) edit->SendMessage(EM_SETSEL, 0, -1);
}

void ReplaceSel(CWnd* edit, const char* text) {
    if (edit == NULL || !HasWindow(*edit)) return;
    CountEditWrite();
    // Replaces the selected text, or inserts at the caret when nothing is selected.
    edit->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text != NULL ? text : ""));
}

void Focus(CWnd* wnd) {
    if (wnd != NULL && HasWindow(*wnd)) wnd->SetFocus();
}

// ---- File-type table ------------------------------------------------------------------------

bool ListedFileTypeCode(const CWnd& dlg, const int* table, int index, int* code) {
    return imagesave::FileTypeCode(table, index, ComboCount(FileTypeList(dlg)), code);
}

// ---- Value exchange ------------------------------------------------------------------------

bool IsReading(const CDataExchange* pDX) { return pDX->m_bSaveAndValidate != FALSE; }

// DDX_Control binds only a wrapper that holds no handle. One still carrying the handle of an
// earlier run's window would not be bound to the new control, so such a member has to go through
// ForgetDeadWindow first.
void BindControl(CDataExchange* pDX, int id, CWnd& control) { DDX_Control(pDX, id, control); }

void ExchangeCheck(CDataExchange* pDX, int id, int& value) { DDX_Check(pDX, id, value); }

void ExchangeInt(CDataExchange* pDX, int id, int& value) {
    if (!pDX->m_bSaveAndValidate) CountEditWrite();
    // When reading, a text that is no integer makes DDX_Text show its message and leave by an
    // exception, so the exchanges after it in the same pass do not run.
    DDX_Text(pDX, id, value);
}

// ---- Combo box -----------------------------------------------------------------------------

int ComboCount(const CComboBox* combo) {
    // -1 tells a missing list from an empty one, which gives 0.
    if (combo == NULL || !HasWindow(*combo)) return -1;
    return combo->GetCount();
}

int ComboSel(const CComboBox* combo) {
    if (combo == NULL || !HasWindow(*combo)) return CB_ERR;
    return combo->GetCurSel();
}

void ComboSetSel(CComboBox* combo, int index) {
    if (combo != NULL && HasWindow(*combo)) combo->SetCurSel(index);
}

void ChooseListEntry(CComboBox* combo, int index, bool explorer) {
    if (combo == NULL || !HasWindow(*combo)) return;
    // CB_SETCURSEL sends the owner no notification, which is why the messages below are sent by
    // hand.
    combo->SetCurSel(index);
    CWnd* owner = Parent(*combo);
    if (owner == NULL) return;
    // Handle and id are taken before anything is sent, because the owner's handlers may destroy
    // the list.
    const HWND hList = combo->GetSafeHwnd();
    const WPARAM id = static_cast<WPARAM>(::GetDlgCtrlID(hList));
    const LPARAM lp = reinterpret_cast<LPARAM>(hList);
    // The low word carries the control's id and the high word the notification: for cmb1 (0x0470),
    // CBN_SELENDOK (9) gives 0x00090470 and CBN_SELCHANGE (1) gives 0x00010470.
    if (explorer) owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), lp);
    // Tested again because the owner may have closed the dialog while it handled the first
    // message.
    if (::IsWindow(hList)) owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), lp);
}

CString ComboText(const CComboBox* combo, int index) {
    CString text;
    // Without the list ComboCount gives -1, so no index passes and the text stays empty.
    if (index >= 0 && index < ComboCount(combo)) combo->GetLBText(index, text);
    return text;
}

// ---- Slider --------------------------------------------------------------------------------

int SliderPos(const CWnd* slider) {
    if (slider == NULL || !HasWindow(*slider)) return 0;
    return static_cast<int>(slider->SendMessage(TBM_GETPOS));
}

void SliderSetPos(CWnd* slider, int pos) {
    if (slider != NULL && HasWindow(*slider)) {
        slider->SendMessage(TBM_SETPOS, TRUE, static_cast<LPARAM>(pos));
    }
}

bool ReplaceTrackbar(CWnd& dlg, const CWnd& from, int id, CSliderCtrl& slider, int pos) {
    CWnd* trackbar = Item(from, id);
    if (trackbar == NULL) return false;
    CRect rect;
    trackbar->GetWindowRect(&rect);
    dlg.ScreenToClient(&rect);
    // The slider takes the trackbar's place in the order of the dialog's controls too.
    HWND before = ::GetWindow(trackbar->GetSafeHwnd(), GW_HWNDPREV);
    // Parent, neighbour and rectangle must all be read while the trackbar still exists.
    const bool sameParent = ::GetParent(trackbar->GetSafeHwnd()) == dlg.GetSafeHwnd();
    // Destroyed before the slider is created, so that two children never share the id; the lookup
    // in ChildById relies on one child per id. The `trackbar` pointer must not be used from here
    // on.
    trackbar->DestroyWindow();

    ForgetDeadWindow(slider);
    // The trackbar is already gone here, so false at this point leaves the dialog with neither
    // control, unlike the false returned above.
    if (!slider.Create(WS_CHILD | WS_TABSTOP, rect, &dlg, static_cast<UINT>(id))) return false;
    // The neighbour is a sibling of the slider only if the trackbar was a child of `dlg`;
    // otherwise the slider stays where Create put it. A trackbar that came first has no neighbour,
    // and HWND_TOP puts the slider first.
    if (sameParent) {
        ::SetWindowPos(slider.GetSafeHwnd(), before != NULL ? before : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // The range is set before the position because a trackbar holds its position within its range:
    // 120 would become 100.
    slider.SetRange(0, 100, FALSE);
    SliderSetPos(&slider, pos);
    return true;
}

// ---- Keyboard and screen readers -------------------------------------------------------------

void MakeControlParent(CWnd& dlg) {
    if (!HasWindow(dlg)) return;
    const HWND h = dlg.GetSafeHwnd();
    const LONG exStyle = ::GetWindowLongA(h, GWL_EXSTYLE);
    if ((exStyle & WS_EX_CONTROLPARENT) == 0) {
        ::SetWindowLongA(h, GWL_EXSTYLE, exStyle | WS_EX_CONTROLPARENT);
    }
}

namespace {

// Moves `w` right below `after` (HWND_TOP: first) among its siblings, nothing else changed.
void PutAfter(HWND w, HWND after) {
    ::SetWindowPos(w, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void PlaceBefore(const CWnd& dlg, int labelId, int controlId) {
    CWnd* label = Item(dlg, labelId);
    CWnd* control = Item(dlg, controlId);
    if (label == NULL || control == NULL) return;
    // The label goes right below the control's present neighbour, which is right before the
    // control. From the order A, control, B, label comes A, label, control, B.
    const HWND before = ::GetWindow(control->GetSafeHwnd(), GW_HWNDPREV);
    // Already in place. Without this test the label would be told to go after itself.
    if (before == label->GetSafeHwnd()) return;
    PutAfter(label->GetSafeHwnd(), before != NULL ? before : HWND_TOP);
}

void PlaceAfter(const CWnd& dlg, int id, int afterId) {
    CWnd* w = Item(dlg, id);
    CWnd* after = Item(dlg, afterId);
    if (w != NULL && after != NULL) PutAfter(w->GetSafeHwnd(), after->GetSafeHwnd());
}

void StartGroup(const CWnd& dlg, int id) {
    CWnd* w = Item(dlg, id);
    if (w == NULL) return;
    const HWND h = w->GetSafeHwnd();
    const LONG style = ::GetWindowLongA(h, GWL_STYLE);
    if ((style & WS_GROUP) == 0) ::SetWindowLongA(h, GWL_STYLE, style | WS_GROUP);
}

void NameByLabel(const CWnd& dlg, int id, int labelId) {
    CWnd* w = Item(dlg, id);
    CWnd* label = Item(dlg, labelId);
    if (w != NULL && label != NULL) w->SetWindowText(GetWholeText(label));
}

// ---- Geometry ------------------------------------------------------------------------------

void Adopt(CWnd& dlg, CWnd* wnd) {
    if (wnd == NULL || !HasWindow(*wnd)) return;
    // A control of the dialog stays as it is: a new parent would move it to the top of the
    // dialog's controls, out of the template's tab order and radio groups.
    if (::GetParent(wnd->GetSafeHwnd()) == dlg.GetSafeHwnd()) return;
    // The window rectangle, not the client area: a bordered edit keeps its frame where it was.
    CRect rect;
    wnd->GetWindowRect(&rect);
    wnd->SetParent(&dlg);
    // The rectangle was taken in screen coordinates, which the change of parent does not affect,
    // and is now turned into those of the new parent. A window at screen (300, 200) in a dialog
    // whose client area starts at (250, 150) is moved to (50, 50).
    dlg.ScreenToClient(&rect);
    wnd->MoveWindow(&rect, TRUE);
}

void Center(CWnd& dlg) {
    if (HasWindow(dlg)) dlg.CenterWindow(NULL);
}

// ---- Common dialog -------------------------------------------------------------------------

void SetDefaultExtension(const CWnd& dlg, const char* extension) {
    if (CWnd* parent = Parent(dlg)) {
        parent->SendMessage(CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension));
    }
}

// ---- Message boxes -------------------------------------------------------------------------

int Message(CWnd* owner, UINT textId, UINT captionId, UINT type) {
    CString text;
    CString caption;
    // LoadString reads from the current resource handle, so the module that holds the texts must
    // be the current one when this is called, for instance through a ResourceSwap.
    text.LoadString(textId);
    caption.LoadString(captionId);
    if (owner != NULL && HasWindow(*owner)) return owner->MessageBox(text, caption, type);
    return ::MessageBoxA(NULL, text, caption, type);
}

// ---- Counters for the benchmark --------------------------------------------------------------

#ifdef IMAGESAVE_BENCH_COUNTERS
Counters& GetCounters() {
    // A single record, handed out by reference, so a caller can reset the counts as well as read
    // them.
    static Counters counters = {0, 0, 0};
    return counters;
}
#endif

// ---- File name field and file buffer (file-type changes, file name acceptance) -------------

CWnd* FileNameCombo(const CWnd& dlg) {
    CWnd* parent = Parent(dlg);
    return parent != NULL ? Item(*parent, cmb13) : NULL;
}

namespace {

void SelectInCombo(CWnd* combo, int start, int end) {
    if (combo == NULL || !HasWindow(*combo)) return;
    // The two ends travel as 16-bit words: an end of -1 becomes 0xFFFF, which the combo box takes
    // as the end of the text. The EM_SETSEL below passes whole integers.
    combo->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end));
    char cls[32] = "";
    ::GetClassNameA(combo->GetSafeHwnd(), cls, sizeof cls);
    // CBEM_GETEDITCONTROL belongs to the extended combo box, so the class is checked first. If the
    // class name cannot be read, `cls` stays empty and the step is skipped.
    if (lstrcmpiA(cls, WC_COMBOBOXEXA) == 0) {
        HWND edit = reinterpret_cast<HWND>(combo->SendMessage(CBEM_GETEDITCONTROL));
        if (edit != NULL) ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
    }
}

}  // namespace

void SelectAllInCombo(CWnd* combo) { SelectInCombo(combo, 0, -1); }

CWnd* NameEntry(const CWnd& dlg, bool explorer, bool* combo) {
    CWnd* pField = FileNameField(dlg);
    bool bCombo = false;
    if (pField == NULL && explorer) {
        pField = FileNameCombo(dlg);
        bCombo = pField != NULL;
    }
    // The later calls on the field (FocusAndSelectAll, CaretToStart, LimitNameField) need this
    // flag, since an edit and a combo box take different messages.
    if (combo != NULL) *combo = bCombo;
    return pField;
}

void FocusAndSelectAll(CWnd* field, bool combo) {
    // Focus comes first, so that any selection the field makes on receiving it is replaced by the
    // one set next.
    Focus(field);
    if (combo) {
        SelectAllInCombo(field);
    } else {
        SelectAll(field);
    }
}

void CaretToStart(CWnd* field, bool combo) {
    if (combo) {
        SelectInCombo(field, 0, 0);
    } else if (field != NULL && HasWindow(*field)) {
        field->SendMessage(EM_SETSEL, 0, 0);
    }
}

void LimitNameField(CWnd* field, bool combo, int bytes) {
    if (field == NULL || !HasWindow(*field)) return;
    // 0 would lift the limit altogether.
    const WPARAM limit = static_cast<WPARAM>(bytes < 1 ? 1 : bytes);
    if (!combo) {
        field->SendMessage(EM_LIMITTEXT, limit);
        return;
    }
    field->SendMessage(CB_LIMITTEXT, limit);
    HWND edit = reinterpret_cast<HWND>(field->SendMessage(CBEM_GETEDITCONTROL));
    if (edit != NULL) ::SendMessageA(edit, EM_LIMITTEXT, limit, 0);
}

std::string CurrentFolder(const CWnd& dlg, bool explorer) {
    std::string folder;
    if (!explorer) {
        const DWORD n = ::GetCurrentDirectoryA(0, NULL);
        if (n == 0) return folder;
        folder.resize(n);
        const DWORD got = ::GetCurrentDirectoryA(n, &folder[0]);
        // The first call counts the NUL and the second does not: for C:\Temp they give 8 and 7,
        // and the resize drops the NUL. If the folder has meanwhile become a longer one, `got` is
        // the size needed, not below `n`, and the result is empty.
        folder.resize(got < n ? got : 0);
        return folder;
    }
    CWnd* parent = Parent(dlg);
    if (parent == NULL) return folder;
    int size = MAX_PATH;
    // The folder may change between two requests, so the size is asked for again, but at most
    // three times in all.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // One byte more than the dialog is told of stays zero, so the strlen below finds an end
        // even if all `size` bytes are filled.
        folder.assign(static_cast<std::size_t>(size) + 1, '\0');
        const LRESULT n = parent->SendMessage(CDM_GETFOLDERPATH, static_cast<WPARAM>(size),
                                              reinterpret_cast<LPARAM>(&folder[0]));
        if (n <= 0) break;
        // The answer counts the NUL, so an equal size still fits. A path needing 300 bytes fails
        // the first time against 260; the second attempt offers 300 and succeeds.
        if (n <= size) {
            folder.resize(std::strlen(folder.c_str()));
            return folder;
        }
        size = static_cast<int>(n);  // the size the dialog asks for
    }
    // The buffer still holds the zero bytes it was filled with; without this a failure would
    // return a long string of NULs instead of an empty one.
    folder.clear();
    return folder;
}

bool FileExists(const char* path) {
    // A NULL path is asked about as "", which names no file. Any failure of the query, such as an
    // unreachable drive, also reads as no file.
    const DWORD attributes = ::GetFileAttributesA(path != NULL ? path : "");
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CopyCut(char* buffer, const char* text, int size) {
    if (buffer == NULL || size < 1) return;
    // A text that does not fit loses its end on a character boundary.
    const std::size_t n =
        imagesave::PrefixLength(text, static_cast<std::size_t>(size) - 1, IsLeadByte);
    // `n` is at most size - 1, so the NUL below always has room; a size of 1 gives an empty
    // string. With size 5, "abc" and a two-byte character would need 6 bytes, so the whole
    // character goes and "abc" remains. The text must not overlap the buffer, as memcpy does not
    // allow it.
    if (n > 0) std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

}  // namespace hostops
