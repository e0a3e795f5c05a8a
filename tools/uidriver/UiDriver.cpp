// UI driver: see UiDriver.h.
#include "UiDriver.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <utility>

namespace uidriver {
namespace {

// Controls of the common dialog, under the platform's ids.
constexpr int kTypeList = 1136;   // cmb1
// FileNameField looks for this one first in the Explorer style and falls back to the edit below;
// the other styles use the edit directly.
constexpr int kNameCombo = 1148;  // cmb13
constexpr int kNameEdit = 1152;   // edt1
constexpr int kBoxText = 0xFFFF;  // the message text of a message box
constexpr int kBoxIcon = 1088;    // the icon static of a message box
// Tick runs at most one step per timer message, so a script of 20 steps needs at least about 200
// ms.
constexpr UINT kTickMs = 10;
// An explorer dialog with a hook or a template has a child dialog; this many ticks after the
// dialog is visible without one, the driver takes it as a dialog that has none.
constexpr int kChildGraceTicks = 25;
// Counted from Abort, so the posted cancels get this long to work before Escalate ends the dialogs
// by force.
constexpr DWORD kEscalateMs = 1000;  // after a cancel that did not close, EndDialog
constexpr int kDefaultTimeoutMs = 60000;

// UIDRIVER_TRACE=1 in the environment logs the steps, message boxes and failures to stderr.
bool Tracing() {
    // Read once per process, and only the presence of the variable counts: a later change of the
    // environment has no effect.
    static const bool on = std::getenv("UIDRIVER_TRACE") != nullptr;
    return on;
}

// The script that drives this thread.
thread_local Script* t_active = nullptr;

// A null window gives an empty string, which matches no class, so callers can compare without a
// null check of their own.
std::string ClassOf(HWND w) {
    char cls[64] = "";
    if (w) GetClassNameA(w, cls, sizeof cls);
    return cls;
}

// The system's window class for dialogs. File dialogs, message boxes and the child dialogs of
// templates all share it, so callers need further tests to tell them apart.
bool IsDialogWindow(HWND w) { return ClassOf(w) == "#32770"; }

// Check boxes, radio buttons and group boxes are of class Button too; only the type bits of the
// style tell a push button from them.
bool IsPushButton(HWND w) {
    if (!w || lstrcmpiA(ClassOf(w).c_str(), "Button") != 0) return false;
    const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsTopLevel(HWND w) { return w && !(GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD); }

// The reported length may be larger than the text, so the buffer is sized by it plus the
// terminating null and then cut to the count really copied.
std::string WindowText(HWND w) {
    if (!w) return std::string();
    int n = GetWindowTextLengthA(w);
    std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    int got = GetWindowTextA(w, &s[0], static_cast<int>(s.size()));
    s.resize(static_cast<size_t>(std::max(got, 0)));
    return s;
}

}  // namespace

// Finds the edit that takes the typing, whatever wraps it: an edit is its own answer, a ComboBoxEx
// is asked for its edit or its inner combo, and a combo box for its edit field. Null means that
// nothing can be typed, as in a drop-down list; Text and KeyTarget then fall back to the control
// itself or fail.
HWND EditOf(HWND w) {
    if (!w) return nullptr;
    std::string cls = ClassOf(w);
    if (cls == "Edit") return w;
    if (cls == WC_COMBOBOXEXA) {
        HWND e = reinterpret_cast<HWND>(SendMessageA(w, CBEM_GETEDITCONTROL, 0, 0));
        if (e) return e;
        HWND combo = reinterpret_cast<HWND>(SendMessageA(w, CBEM_GETCOMBOCONTROL, 0, 0));
        return combo ? EditOf(combo) : nullptr;
    }
    if (cls == "ComboBox") {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // In a drop-down list hwndItem is not an edit, so the class is checked before the handle
        // is returned.
        if (GetComboBoxInfo(w, &info) && info.hwndItem && ClassOf(info.hwndItem) == "Edit")
            return info.hwndItem;
        return FindWindowExA(w, nullptr, "Edit", nullptr);
    }
    return nullptr;
}

// Builds the lParam that a real keystroke carries: repeat count 1, the scan code in bits 16 to 23,
// then the flags. With scan code 0x53, VK_DELETE gives 0x01530001 when pressed and 0xC1530001 when
// released.
LPARAM KeyLParam(UINT vk, bool up) {
    UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    bool extended = false;
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        // These keys share their scan codes with the numeric keypad; bit 24 marks the separate
        // key.
        extended = true;
        break;
    default:
        break;
    }
    LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (extended) lp |= 1 << 24;
    // Bits 30 and 31 say that the key was down before and is now going up. The unsigned constant
    // keeps the shift from overflowing an int.
    if (up) lp |= static_cast<LPARAM>(3u << 30);
    return lp;
}

namespace {

// A common file dialog, of either style, holds the file-type list or a file name field.
bool IsFileDialog(HWND w) {
    // Looks at direct children only, so the template child of an Explorer dialog does not count as
    // a file dialog by itself.
    return GetDlgItem(w, kTypeList) || GetDlgItem(w, kNameCombo) || GetDlgItem(w, kNameEdit);
}

// Tells a message box by its structure, since its class is that of every dialog: a top-level
// dialog that is no file dialog, with the message text and at least one standard button.
// OnActivate answers whatever passes here, so loosening the test would make it press buttons in
// other dialogs.
bool IsMessageBox(HWND w) {
    if (!IsDialogWindow(w) || !IsTopLevel(w) || IsFileDialog(w)) return false;
    if (!GetDlgItem(w, kBoxText)) return false;
    // The standard button ids run from IDOK (1) to IDCONTINUE (11); a box with only Yes and No is
    // found through 6 and 7.
    for (int id = IDOK; id <= IDCONTINUE; ++id)
        if (HWND b = GetDlgItem(w, id); b && ClassOf(b) == "Button") return true;
    return false;
}

// Returns the first direct child of the dialog class, which is where a template's own controls
// live; Find searches it before the dialog.
HWND ChildDialogOf(HWND dlg) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsDialogWindow(c)) return c;
    return nullptr;
}

// The modern dialog (IFileDialog): Wine's item dialog holds its file list in an explorer browser
// control and its custom controls in a pane of their own, both direct children.
bool IsItemDialog(HWND dlg) {
    return FindWindowExA(dlg, nullptr, "ExplorerBrowserControl", nullptr) ||
           FindWindowExA(dlg, nullptr, "idlg_container_pane", nullptr);
}

// Any one of the three signs is enough. LookForDialog asks this only after IsItemDialog has said
// no, and treats a file dialog with none of the signs as the old style.
bool IsExplorerDialog(HWND dlg) {
    return ChildDialogOf(dlg) || GetDlgItem(dlg, kNameCombo) ||
           FindWindowExA(dlg, nullptr, "SHELLDLL_DefView", nullptr);
}

struct ThreadWindows {
    std::vector<HWND> windows;
    static BOOL CALLBACK Collect(HWND w, LPARAM lp) {
        reinterpret_cast<ThreadWindows*>(lp)->windows.push_back(w);
        return TRUE;
    }
};

// Collects the handles first and lets the caller act afterwards, so windows that close during the
// caller's loop do not disturb the enumeration. A handle in the list can be stale by the time it
// is used.
std::vector<HWND> TopLevelWindows(DWORD thread) {
    ThreadWindows tw;
    EnumThreadWindows(thread, &ThreadWindows::Collect, reinterpret_cast<LPARAM>(&tw));
    return tw.windows;
}

// Sent straight to the window procedure, past the message loop: the key has been handled on
// return, but no WM_CHAR is made from it and the dialog manager never sees it. Press posts its
// keys for that reason.
void PressKey(HWND w, UINT vk) {
    SendMessageA(w, WM_KEYDOWN, vk, KeyLParam(vk, false));
    SendMessageA(w, WM_KEYUP, vk, KeyLParam(vk, true));
}

// Makes a text fit for one line of a log or failure message: control characters become hex
// escapes, a tab giving \x09, and anything beyond 40 bytes is replaced by three dots.
std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s.substr(0, 40)) {
        // Without the unsigned cast, bytes from 0x80 up could be negative, and would then be taken
        // for control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            q += "\\x";
            q += hex[u >> 4];
            q += hex[u & 15];
        } else {
            q += c;
        }
    }
    if (s.size() > 40) q += "...";
    return q + "\"";
}

std::string Id(int id) { return std::to_string(id); }

// The wide counterpart of WindowText, for texts that the active code page cannot hold.
std::wstring WideWindowText(HWND w) {
    if (!w) return std::wstring();
    int n = GetWindowTextLengthW(w);
    std::wstring s(static_cast<size_t>(std::max(n, 0)) + 1, L'\0');
    int got = GetWindowTextW(w, &s[0], static_cast<int>(s.size()));
    s.resize(static_cast<size_t>(std::max(got, 0)));
    return s;
}

// A wide text for a failure message: its characters of the active code page.
std::string Narrow(const std::wstring& w) {
    if (w.empty()) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr,
                            nullptr);
    return s;
}

// The classes that a user sees as one control each; the windows of other classes (a template
// child, the modern dialog's panes and containers) only hold controls.
bool IsControlClass(const std::string& cls) {
    // Compared without regard to case. A control of a class missing here is never listed;
    // CollectControls looks inside it instead, which also changes what counts as the neighbour of
    // a label.
    static const char* const kClasses[] = {"Static",  "Edit",         "Button",       "ComboBox",
                                           "ListBox", WC_COMBOBOXEXA, TRACKBAR_CLASSA};
    for (const char* c : kClasses)
        if (lstrcmpiA(cls.c_str(), c) == 0) return true;
    return false;
}

// The controls under `parent`, in the order of the window tree (the tab order).
void CollectControls(HWND parent, std::vector<HWND>& out) {
    // Stops at a control and does not enter it, so the edit inside a combo box is not listed as a
    // control of its own. Other windows are entered but not listed. Labelled depends on this order
    // to pair a text with the control after it.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (IsControlClass(ClassOf(c)))
            out.push_back(c);
        else
            CollectControls(c, out);
    }
}

// The text as the control shows it, in UTF-8 (exact in any language): a static text or a button
// drops the '&' of a mnemonic ("&&" shows one '&'), unless the static has SS_NOPREFIX.
std::string ShownText(HWND w) {
    // The conversion is done from the wide text, so the result does not depend on the active code
    // page. Label, Labelled and Button compare with it, so their search texts must be UTF-8 as
    // well.
    const std::wstring wide = WideWindowText(w);
    std::string text;
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], n,
                            nullptr, nullptr);
    }
    const std::string cls = ClassOf(w);
    const bool isStatic = lstrcmpiA(cls.c_str(), "Static") == 0;
    if (!isStatic && lstrcmpiA(cls.c_str(), "Button") != 0) return text;
    if (isStatic && (GetWindowLongPtrA(w, GWL_STYLE) & SS_NOPREFIX)) return text;
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the '&' and keeps whatever follows it: "&Save && Exit" becomes "Save & Exit". An
        // '&' at the very end has nothing after it and stays. Working on bytes is sound because no
        // multi-byte UTF-8 sequence contains the byte of '&'.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

bool IsClass(HWND w, const char* cls) { return w && lstrcmpiA(ClassOf(w).c_str(), cls) == 0; }

// An index outside the list makes the control answer CB_ERR, which comes back as an empty string,
// the same as an item without text.
std::string ComboItemText(HWND w, int index) {
    if (!w) return std::string();
    LRESULT n = SendMessageA(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == CB_ERR || n < 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    LRESULT got =
        SendMessageA(w, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&s[0]));
    s.resize(got == CB_ERR || got < 0 ? 0 : static_cast<size_t>(got));
    return s;
}

// Packs client coordinates the way mouse messages carry them, x in the low word and y in the high
// one. The casts keep the 16-bit pattern of a negative coordinate.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

}  // namespace

Script::Script() = default;

// The timer and hook callbacks reach the script through t_active, so they must be detached before
// the object goes.
Script::~Script() { Stop(); }

// ---- queueing ----

Script& Script::Add(std::string what, std::function<bool(Script&)> run) {
    // A step returns true once it is done; on false without a failure Tick runs the same step
    // again on the next tick, which is how Wait waits. The text in what names the step in traces
    // and failure reasons.
    steps_.push_back(Step{std::move(what), std::move(run)});
    return *this;
}

// The step runs long after this call returns, so the lambda holds copies of the arguments. A false
// from Usable or TypeKeys comes with a recorded failure, which ends the script instead of
// repeating the step.
Script& Script::Type(int id, const std::string& chars) {
    std::string what = "Type(" + Id(id) + ", " + Quote(chars) + ")";
    return Add(what, [id, chars, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        return w && s.TypeKeys(w, chars, false, what);
    });
}

// Differs from Type in selecting the old content first, so the first character typed overwrites
// it. An empty text clears the field.
Script& Script::Replace(int id, const std::string& chars) {
    std::string what = "Replace(" + Id(id) + ", " + Quote(chars) + ")";
    return Add(what, [id, chars, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        return w && s.TypeKeys(w, chars, true, what);
    });
}

// Puts the whole text in with one edit message, so the control gets no WM_CHAR and a filter on
// typed characters is not exercised. The step's name gives only the size, as pasted texts can be
// long.
Script& Script::Paste(int id, const std::string& text) {
    std::string what = "Paste(" + Id(id) + ", " + std::to_string(text.size()) + " bytes)";
    return Add(what, [id, text, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        if (!w) return false;
        HWND target = EditOf(w);
        if (!target) {
            s.Fail(what + ": the control has no edit");
            return false;
        }
        SetFocus(target);
        SendMessageA(target, EM_SETSEL, 0, -1);
        // The text is passed as a C string, so it ends at its first null byte.
        SendMessageA(target, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return true;
    });
}

// Sends the key directly to the control, or to its edit if it has one. It suits keys that the
// control handles itself, such as arrows; for Tab or Enter, which the dialog manager handles, use
// Press.
Script& Script::Key(int id, UINT vk) {
    std::string what = "Key(" + Id(id) + ", " + std::to_string(vk) + ")";
    return Add(what, [id, vk, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        if (!w) return false;
        HWND target = EditOf(w);
        if (!target) target = w;
        SetFocus(target);
        PressKey(target, vk);
        return true;
    });
}

// Posts the key to whatever has the focus, so it passes through the dialog's message loop and can
// move the focus or press the default button. With shift it queues two steps, which also count as
// two in the step numbers of failure messages.
Script& Script::Press(UINT vk, bool shift) {
    std::string what = "Press(" + std::to_string(vk) + (shift ? ", shift)" : ")");
    Add(what, [vk, shift, what](Script& s) {
        HWND focus = GetFocus();
        if (!focus) {
            s.Fail(what + ": nothing has the focus");
            return false;
        }
        if (shift) {
            // The dialog manager reads the Shift key from the thread's key state.
            BYTE keys[256];
            GetKeyboardState(keys);
            // The high bit of a key's state byte means that it is down. Both the general and the
            // left Shift key are set, and the next step clears both.
            keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
            SetKeyboardState(keys);
        }
        PostMessageA(focus, WM_KEYDOWN, vk, KeyLParam(vk, false));
        PostMessageA(focus, WM_KEYUP, vk, KeyLParam(vk, true));
        return true;
    });
    // Letting go of Shift in the same step would come too early: the posted key has not been read
    // from the queue yet.
    if (!shift) return *this;
    // The queued keys are handled before the driver's next tick; then Shift is let go.
    return Add(what + ": Shift let go", [](Script&) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
        SetKeyboardState(keys);
        return true;
    });
}

// Posts Alt plus a letter as system key messages, so the dialog itself finds the control with that
// mnemonic. Which control reacts is not checked here.
Script& Script::Mnemonic(char letter) {
    std::string what = std::string("Mnemonic('") + letter + "')";
    return Add(what, [letter, what](Script& s) {
        HWND focus = GetFocus();
        if (!focus) {
            s.Fail(what + ": nothing has the focus");
            return false;
        }
        // The virtual key of a letter is its upper-case ASCII code. The cast to unsigned char
        // keeps toupper within its allowed range.
        const UINT vk = static_cast<UINT>(toupper(static_cast<unsigned char>(letter)));
        const LPARAM alt = static_cast<LPARAM>(1) << 29;  // the context code: Alt is down
        // The dialog's loop makes the WM_SYSCHAR of the key (TranslateMessage), as of a keyboard's.
        PostMessageA(focus, WM_SYSKEYDOWN, vk, KeyLParam(vk, false) | alt);
        PostMessageA(focus, WM_SYSKEYUP, vk, KeyLParam(vk, true) | alt);
        return true;
    });
}

// BM_CLICK is sent, so it returns only after the button's handler has. If the handler opens a
// message box, the step stays inside this call until the box is closed, and OnCbt answers the box
// meanwhile.
Script& Script::Click(int id) {
    std::string what = "Click(" + Id(id) + ")";
    return Add(what, [id, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        if (!w) return false;
        SendMessageA(w, BM_CLICK, 0, 0);
        return true;
    });
}

// A negative fromPos skips the check of the starting position. The target is clamped to the
// slider's range, and the drag ends at the nearest position that the pixels allow.
Script& Script::DragSlider(int id, int fromPos, int toPos) {
    std::string what = "DragSlider(" + Id(id) + ", " + std::to_string(fromPos) + ", " +
                       std::to_string(toPos) + ")";
    return Add(what, [id, fromPos, toPos, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        return w && s.DoDrag(w, fromPos, toPos);
    });
}

Script& Script::ClickSlider(int id, bool right) {
    std::string what = "ClickSlider(" + Id(id) + (right ? ", right)" : ", left)");
    return Add(what, [id, right, what](Script& s) {
        HWND w = s.Usable(id, what.c_str());
        return w && s.DoPageClick(w, right);
    });
}

// The index counts from 0, whereas the filter index in the file dialog structure counts from 1.
Script& Script::ChooseType(int index) {
    std::string what = "ChooseType(" + std::to_string(index) + ")";
    return Add(what, [index, what](Script& s) {
        HWND list = GetDlgItem(s.dialog_, kTypeList);
        // The list normally belongs to the dialog itself; Find also covers one that sits in the
        // child dialog.
        if (!list) list = s.Find(kTypeList);
        if (!list) {
            s.Fail(what + ": the dialog has no file-type list");
            return false;
        }
        if (!s.UsableWindow(list, "the file-type list", what.c_str())) return false;
        LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
        if (index < 0 || index >= count) {
            s.Fail(what + ": the file-type list has " + std::to_string(count) + " entries");
            return false;
        }
        SetFocus(list);
        // Setting the selection by message notifies nobody, so the parent is sent the
        // notifications that a user's choice would cause. Without them the dialog would keep its
        // old filter.
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        HWND parent = GetParent(list);
        WORD ctl = static_cast<WORD>(GetDlgCtrlID(list));
        LPARAM lp = reinterpret_cast<LPARAM>(list);
        if (s.style_ == Style::Explorer)
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl, CBN_SELENDOK), lp);
        // The old style and the modern dialog act on CBN_SELCHANGE.
        if (IsWindow(list)) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl, CBN_SELCHANGE), lp);
        return true;
    });
}

// Replaces the whole name by typing, so the field's text limit and its notifications act as they
// do for a user. The field is looked up when the step runs, since the dialog and its style are
// unknown while steps are being queued.
Script& Script::SetFileName(const std::string& name) {
    std::string what = "SetFileName(" + Quote(name) + ")";
    return Add(what, [name, what](Script& s) {
        HWND field = s.FileNameField();
        if (!field) {
            s.Fail(what + ": the dialog has no file name field");
            return false;
        }
        return s.UsableWindow(field, "the file name field", what.c_str()) &&
               s.TypeKeys(field, name, true, what);
    });
}

// For names outside the active code page: the characters go to the field as UTF-16, and only the
// step's name is narrowed for messages.
Script& Script::SetFileName(const std::wstring& name) {
    std::string what = "SetFileName(L" + Quote(Narrow(name)) + ")";
    return Add(what, [name, what](Script& s) {
        HWND field = s.FileNameField();
        if (!field) {
            s.Fail(what + ": the dialog has no file name field");
            return false;
        }
        return s.UsableWindow(field, "the file name field", what.c_str()) &&
               s.TypeKeys(field, name, true, what);
    });
}

namespace {
// The text of an action as a script names it: "abc", or L"abc" for UTF-16.
std::string Shown(const std::string& chars) { return Quote(chars); }
std::string Shown(const std::wstring& chars) { return "L" + Quote(Narrow(chars)); }
}  // namespace

// Serves both string types: Shown and TypeKeys are picked by overload. The edit must be the
// control that comes right after the label in the window tree.
template <class Chars>
Script& Script::TypeByLabel(const char* verb, const std::string& label, const Chars& chars,
                            bool replace) {
    std::string what = std::string(verb) + "(" + Quote(label) + ", " + Shown(chars) + ")";
    return Add(what, [label, chars, replace, what](Script& s) {
        HWND w = s.UsableByLabel(label, "Edit", "edit box", what);
        return w && s.TypeKeys(w, chars, replace, what);
    });
}

Script& Script::TypeInto(const std::string& label, const std::string& chars) {
    return TypeByLabel("TypeInto", label, chars, false);
}

Script& Script::TypeInto(const std::string& label, const std::wstring& chars) {
    return TypeByLabel("TypeInto", label, chars, false);
}

Script& Script::ReplaceIn(const std::string& label, const std::string& chars) {
    return TypeByLabel("ReplaceIn", label, chars, true);
}

Script& Script::ReplaceIn(const std::string& label, const std::wstring& chars) {
    return TypeByLabel("ReplaceIn", label, chars, true);
}

// The text must match the shown one exactly, so it is given without the mnemonic's '&': a button
// titled "&Help" is found as "Help".
Script& Script::ClickButton(const std::string& text) {
    std::string what = "ClickButton(" + Quote(text) + ")";
    return Add(what, [text, what](Script& s) {
        HWND w = s.Button(text);
        if (!w) {
            s.Fail(what + ": no button " + Quote(text));
            return false;
        }
        if (!s.UsableWindow(w, "the button " + Quote(text), what.c_str())) return false;
        SendMessageA(w, BM_CLICK, 0, 0);
        return true;
    });
}

// Picks an item by its exact text, so the script does not depend on the order of the list. The
// label is compared in UTF-8, the items in the active code page.
Script& Script::ChooseItem(const std::string& label, const std::string& itemText) {
    std::string what = "ChooseItem(" + Quote(label) + ", " + Quote(itemText) + ")";
    return Add(what, [label, itemText, what](Script& s) {
        HWND combo = s.UsableByLabel(label, "ComboBox", "combo box", what);
        if (!combo) return false;
        const std::vector<std::string> items = s.ComboItems(combo);
        auto it = std::find(items.begin(), items.end(), itemText);
        if (it == items.end()) {
            std::string have;
            // Lists what the box does hold, so that a failed run shows whether the item is missing
            // or just spelled otherwise.
            for (const std::string& i : items) have += (have.empty() ? "" : ", ") + Quote(i);
            s.Fail(what + ": the combo box has no such item; it has " +
                   (have.empty() ? std::string("none") : have));
            return false;
        }
        SetFocus(combo);
        // The position in the vector is the index in the combo box, because ComboItems reads every
        // entry in order.
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(it - items.begin()), 0);
        HWND parent = GetParent(combo);
        WORD ctl = static_cast<WORD>(GetDlgCtrlID(combo));
        LPARAM lp = reinterpret_cast<LPARAM>(combo);
        // CB_SETCURSEL raises no notification, so both are sent by hand, in the order in which a
        // user's choice brings them.
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl, CBN_SELENDOK), lp);
        if (IsWindow(combo)) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl, CBN_SELCHANGE), lp);
        return true;
    });
}

// Keeps the two pointers, not copies of the texts, so callers must pass strings that outlive the
// script; Confirm and Cancel pass literals. The button is looked up on the dialog alone, so a
// template control with the same id in the child is not pressed by mistake.
Script& Script::PressButton(int id, const char* action, const char* label) {
    return Add(action, [id, action, label](Script& s) {
        HWND button = GetDlgItem(s.dialog_, id);
        if (!button) {
            s.Fail(std::string(action) + ": the dialog has no " + label);
            return false;
        }
        if (!s.UsableWindow(button, std::string("the ") + label, action)) return false;
        SendMessageA(button, BM_CLICK, 0, 0);
        return true;
    });
}

Script& Script::Confirm() { return PressButton(IDOK, "Confirm()", "OK button"); }

Script& Script::Cancel() { return PressButton(IDCANCEL, "Cancel()", "Cancel button"); }

// The answers join the queue when this step runs, not when it is added, so it must stand before
// the step that opens the box. Each box takes one answer from the front; answers left over remain
// for later boxes.
Script& Script::AnswerBoxes(std::vector<int> answers) {
    std::string what = "AnswerBoxes(";
    for (size_t i = 0; i < answers.size(); ++i)
        what += (i ? ", " : "") + std::to_string(answers[i]);
    what += ")";
    return Add(what, [answers](Script& s) {
        s.answers_.insert(s.answers_.end(), answers.begin(), answers.end());
        return true;
    });
}

// The given function runs once, on the dialog's thread, and the step counts as done when it
// returns. To fail the script from inside, call Fail or throw; an empty function is skipped.
Script& Script::Do(std::function<void(Script&)> step) {
    return Add("Do()", [step](Script& s) {
        if (step) step(s);
        return true;
    });
}

Script& Script::Wait(int ms) {
    DWORD span = static_cast<DWORD>(std::max(ms, 0));
    DWORD since = 0;
    bool waiting = false;
    // The lambda is mutable because it keeps its start time between ticks. The span counts from
    // the first tick that reaches the step, and a negative ms ends there at once. The unsigned
    // difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return Add("Wait(" + std::to_string(ms) + ")", [span, since, waiting](Script&) mutable {
        DWORD now = GetTickCount();
        if (!waiting) {
            waiting = true;
            since = now;
        }
        return now - since >= span;
    });
}

// ---- running ----

void Script::Start(int timeoutMs) {
    // A script runs once: a second call does nothing, even after Stop.
    if (started_) return;
    started_ = true;
    // A thread has one active script, because the callbacks find it through t_active. Starting
    // another one stops the first.
    if (t_active && t_active != this) t_active->Stop();
    t_active = this;
    // Call Start on the thread that will open the dialog, and before opening it: the hook, the
    // timer and the window search are all bound to this thread.
    thread_ = GetCurrentThreadId();
    timeoutMs_ = static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    // Until LookForDialog finds the dialog, this is the start of the time allowed for it to
    // appear.
    startTick_ = GetTickCount();
    hook_ = SetWindowsHookExA(WH_CBT, &Script::OnCbt, nullptr, thread_);
    // A timer without a window is served by any message loop of the thread, so the ticks go on
    // inside the dialog's own modal loop while the caller is blocked in it.
    timer_ = SetTimer(nullptr, 0, kTickMs, &Script::OnTimer);
    if (!hook_ || !timer_) Fail("could not start the driver: no timer or no hook");
}

// May be called repeatedly, as each handle is cleared after its release. It leaves open dialogs
// alone; only Abort and Escalate close them.
void Script::Stop() {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    stopped_ = true;
    // Only the active script clears the pointer; otherwise destroying an old script would cut off
    // the one that replaced it.
    if (t_active == this) t_active = nullptr;
}

void CALLBACK Script::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    Script* s = t_active;
    // A message of a timer already killed can still be in the queue, so its id is compared with
    // the current one.
    if (s && s->timer_ == id) s->Tick();
}

LRESULT CALLBACK Script::OnCbt(int code, WPARAM wp, LPARAM lp) {
    Script* s = t_active;
    // A hook must pass negative codes on without acting on them.
    if (s && code >= 0) {
        if (code == HCBT_ACTIVATE)
            s->OnActivate(reinterpret_cast<HWND>(wp));
        else if (code == HCBT_DESTROYWND)
            s->OnDestroy(reinterpret_cast<HWND>(wp));
        else if (code == HCBT_SETFOCUS)
            s->OnFocus(reinterpret_cast<HWND>(wp));
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Does one round of work: checks the time bound, finds the dialog if there is none yet, then runs
// the current step. Message boxes are not handled here but in the hook, which also works while a
// step is blocked.
void Script::Tick() {
    if (stopped_) return;
    CheckTimeout();
    // A step that runs a modal loop of its own (a message box) sees the timer inside it: only the
    // time bound is watched there.
    if (stopped_ || inTick_ || aborting_) return;
    inTick_ = true;
    // Clears the flag on every way out, early returns included. If it stayed set, no further step
    // would ever run.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    // On the tick that finds the dialog the first step runs at once, without waiting for the next
    // one.
    if (!dialog_ && !LookForDialog()) return;
    if (dialogClosed_ || !IsWindow(dialog_)) return;
    if (next_ >= steps_.size())
        return;  // all ran: the dialog is the script's to close or the bound's

    bool done = false;
    // A step can run over many ticks, so the mark keeps it to a single line in the log.
    if (Tracing() && !steps_[next_].traced) {
        steps_[next_].traced = true;
        std::fprintf(stderr, "uidriver: step %u %s\n", static_cast<unsigned>(next_ + 1),
                     steps_[next_].what.c_str());
    }
    // OnDestroy reads this flag: a dialog that closes while a step is running was closed during
    // that step, which then counts as run.
    inStep_ = true;
    // The call comes from a timer callback inside the system's message dispatch, and an exception
    // must not travel through it. It becomes the script's failure reason instead.
    try {
        done = steps_[next_].run(*this);
    } catch (const std::exception& e) {
        Fail("step " + std::to_string(next_ + 1) + " (" + steps_[next_].what +
             ") threw: " + e.what());
    } catch (...) {
        Fail("step " + std::to_string(next_ + 1) + " (" + steps_[next_].what + ") threw");
    }
    inStep_ = false;
    // next_ stays on the failed step, so Finished remains false.
    if (failed_) return;
    if (done) ++next_;
}

// Finds the first visible file dialog of the thread and sets dialog_, style_ and child_ together.
// Returns false until it is ready, so Tick tries again on the next tick.
bool Script::LookForDialog() {
    HWND found = nullptr;
    for (HWND w : TopLevelWindows(thread_)) {
        // Windows exist before they are shown; waiting for visibility keeps steps away from a
        // dialog that is still being built.
        if (IsDialogWindow(w) && IsWindowVisible(w) && IsFileDialog(w)) {
            found = w;
            break;
        }
    }
    if (!found) return false;
    // The order matters, since the first match decides: modern, then Explorer, then old style for
    // what remains.
    if (IsItemDialog(found)) {
        style_ = Style::Modern;
        child_ = found;
    } else if (IsExplorerDialog(found)) {
        HWND child = ChildDialogOf(found);
        // The child may come a little after the dialog, and steps that ran too early would miss
        // the template's controls. The 25th such tick, after about 250 ms, accepts the dialog
        // without one.
        if (!child && ++readyWaitTicks_ < kChildGraceTicks) return false;
        style_ = Style::Explorer;
        child_ = child ? child : found;
    } else {
        style_ = Style::Old;
        child_ = found;
    }
    dialog_ = found;
    startTick_ = GetTickCount();  // the script's time bound starts now
    return true;
}

// Keeps three bounds, one at a time: for the dialog to appear, for the whole script once it is
// there, and, after a failure, for the cancels to take effect. It runs on each tick, also while a
// step is blocked in a modal loop.
void Script::CheckTimeout() {
    if (!started_ || stopped_) return;
    DWORD now = GetTickCount();
    if (aborting_) {
        if (!escalated_ && now - abortTick_ >= kEscalateMs) Escalate();
        return;
    }
    // The caller's timeout applies only once the dialog is found; before that a fixed bound is
    // used.
    const DWORD limit = dialog_ ? timeoutMs_ : static_cast<DWORD>(kAppearBoundMs);
    if (now - startTick_ < limit) return;
    std::string bound = std::to_string(limit) + " ms";
    if (!dialog_)
        Fail("the dialog did not appear within " + bound);
    else if (next_ < steps_.size())
        Fail("step " + std::to_string(next_ + 1) + " (" + steps_[next_].what +
             ") did not finish within " + bound);
    else
        Fail("all steps ran but the dialog was still open after " + bound);
}

// Keeps the first reason only: later failures are mostly results of the cancelling that the first
// one sets off.
void Script::Fail(const std::string& reason) {
    if (!failed_) {
        failed_ = true;
        reason_ = reason;
        if (Tracing()) std::fprintf(stderr, "uidriver: failed: %s\n", reason.c_str());
    }
    Abort();
}

// Cancels what is open on this thread: message boxes and other dialogs first, then the dialog.
void Script::Abort() {
    // Runs once. The flag also makes Tick stop running steps, so only the wait for Escalate is
    // left.
    if (aborting_ || stopped_) return;
    aborting_ = true;
    abortTick_ = GetTickCount();
    for (HWND w : TopLevelWindows(thread_)) {
        // A disabled window is waiting for a modal one above it, so only enabled ones get the
        // cancel. It is posted, not sent, because a step may have called Fail from within a
        // handler of the same windows.
        if (w != dialog_ && IsDialogWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w))
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    HWND target = dialog_;
    // The failure may come before LookForDialog has accepted a dialog, for instance while it is
    // still hidden. A file dialog that exists already is then cancelled too.
    if (!target) {
        for (HWND w : TopLevelWindows(thread_))
            if (IsDialogWindow(w) && IsFileDialog(w)) target = w;
    }
    if (target && IsWindow(target) && !dialogClosed_)
        PostMessageA(target, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(target, IDCANCEL)));
}

// The cancel did not close everything: end every dialog of this thread, then stop ticking.
void Script::Escalate() {
    escalated_ = true;
    // The file dialog's result must read as cancelled (GetSaveFileName returns its dialog result).
    for (HWND w : TopLevelWindows(thread_))
        if (IsDialogWindow(w)) EndDialog(w, w == dialog_ || IsFileDialog(w) ? 0 : IDCANCEL);
    // Nothing is left to watch; the hook stays in place until Stop.
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
}

// Called by the hook when a window of the thread is about to become active. It records a new
// message box and posts its answer, so boxes are dealt with even while a step waits inside the
// call that opened them.
void Script::OnActivate(HWND w) {
    if (!w || w == dialog_ || stopped_) return;
    // A box can be activated more than once, but must be recorded and answered only once.
    // OnDestroy removes the handle again, since the system may give the same value to a later box.
    if (std::find(answered_.begin(), answered_.end(), w) != answered_.end()) return;
    if (!IsMessageBox(w)) return;
    answered_.push_back(w);

    MessageBoxRecord r;
    r.text = WindowText(GetDlgItem(w, kBoxText));
    r.caption = WindowText(w);
    r.wideText = WideWindowText(GetDlgItem(w, kBoxText));
    r.wideCaption = WideWindowText(w);
    r.hasOk = GetDlgItem(w, IDOK) != nullptr;
    r.hasCancel = GetDlgItem(w, IDCANCEL) != nullptr;
    HWND icon = GetDlgItem(w, kBoxIcon);
    r.icon = icon ? reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)) : nullptr;
    r.hasIcon = r.icon != nullptr;
    // The focus may have reached the default button before this activation, when the box had no
    // record yet; otherwise OnFocus fills the field in later.
    if (IsPushButton(focusing_) && GetParent(focusing_) == w)
        r.defaultButton = GetDlgCtrlID(focusing_);
    r.owner = GetWindow(w, GW_OWNER);
    // Tells whether the file dialog could still be used behind the box; a box owned by the dialog
    // normally disables it.
    r.dialogEnabled = dialog_ && IsWindowEnabled(dialog_);

    // A box for which no answer was queued is cancelled, so the run goes on, but it is marked as
    // unexpected for the test to see.
    int answer = IDCANCEL;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.erase(answers_.begin());
    } else {
        r.unexpected = true;
    }
    // The wanted button does not exist on this box.
    if (!GetDlgItem(w, answer)) {
        if (answer == IDCANCEL && r.hasOk && !r.hasCancel) {
            answer = IDOK;  // Escape on a box with only OK answers OK
        } else {
            r.unexpected = true;
            answer = r.hasCancel ? IDCANCEL : IDOK;
            // Takes the first standard button present when neither OK nor Cancel is. IDOK queued
            // for a Yes/No box: the ids are tried from 1 up, 6 exists, so Yes is pressed and the
            // record is marked unexpected.
            for (int id = IDOK; !GetDlgItem(w, answer) && id <= IDCONTINUE; ++id) answer = id;
        }
    }
    r.answer = answer;
    if (Tracing())
        std::fprintf(stderr, "uidriver: message box \"%s\" / \"%s\" answered %d%s\n",
                     r.text.c_str(), r.caption.c_str(), answer,
                     r.unexpected ? " (unexpected)" : "");
    // boxes_ and boxWindows_ grow together: the same index means the same box in both, and OnFocus
    // relies on it.
    boxes_.push_back(r);
    boxWindows_.push_back(w);
    // Posted, so that the box finishes its activation and enters its loop before the answer
    // arrives.
    PostMessageA(w, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(w, answer)));
}

// A message box puts the focus on its default button when it starts, which activates it: the
// push button that is to get the focus then, or the first one of a recorded box that gets it
// later, is the one Enter presses.
void Script::OnFocus(HWND w) {
    // Remembered for any window, because OnActivate may need it for a box that is only recorded
    // afterwards.
    focusing_ = w;
    if (!IsPushButton(w)) return;
    // Searched from the newest, as an older record may carry the same handle value from a box long
    // closed. A default button already set is not replaced, so later moves of the focus do not
    // count.
    for (size_t i = boxWindows_.size(); i-- > 0;) {
        if (boxWindows_[i] == GetParent(w) && boxes_[i].defaultButton == 0) {
            boxes_[i].defaultButton = GetDlgCtrlID(w);
            return;
        }
    }
}

void Script::OnDestroy(HWND w) {
    answered_.erase(std::remove(answered_.begin(), answered_.end(), w), answered_.end());
    if (!w || w != dialog_ || dialogClosed_) return;
    dialogClosed_ = true;
    // With three steps, a dialog that closes while the third runs (next_ is 2) gives 3, and all
    // counts as run. If it closes between ticks instead, the value is 2, and step 3 is reported as
    // not run.
    size_t ran = next_ + (inStep_ ? 1 : 0);
    if (!failed_ && ran < steps_.size()) {
        failed_ = true;
        reason_ = "the dialog closed before step " + std::to_string(ran + 1) + " (" +
                  steps_[ran].what + ") ran";
    }
    // Without ticks the time bound ends as well: work that the caller does after the dialog closes
    // cannot time the script out.
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
}

// ---- acting on controls ----

bool Script::UsableWindow(HWND w, const std::string& name, const char* action) {
    if (!IsVisible(w)) {
        Fail(std::string(action) + ": " + name + " is hidden");
        return false;
    }
    if (!IsEnabled(w)) {
        Fail(std::string(action) + ": " + name + " is disabled");
        return false;
    }
    return true;
}

HWND Script::Usable(int id, const char* action) {
    HWND w = Find(id);
    if (!w) {
        Fail(std::string(action) + ": no control " + Id(id));
        return nullptr;
    }
    return UsableWindow(w, "control " + Id(id), action) ? w : nullptr;
}

// The label is looked up separately first, so that a missing text and a text followed by the wrong
// kind of control give different failure reasons.
HWND Script::UsableByLabel(const std::string& label, const char* cls, const char* kind,
                           const std::string& action) {
    if (!Label(label)) {
        Fail(action + ": no text " + Quote(label));
        return nullptr;
    }
    HWND w = Labelled(label, cls);
    if (!w) {
        Fail(action + ": no " + kind + " right after the text " + Quote(label));
        return nullptr;
    }
    return UsableWindow(w, std::string("the ") + kind + " " + Quote(label), action.c_str())
               ? w
               : nullptr;
}

// Prepares typing: finds the edit, gives it the focus and, for a replacement, selects the old
// content. Without replace, a control that has no edit receives the characters itself.
HWND Script::KeyTarget(HWND field, bool replace, bool empty, const std::string& what) {
    HWND target = EditOf(field);
    if (!target) {
        if (replace) {
            Fail(what + ": the control has no edit");
            return nullptr;
        }
        target = field;
    }
    SetFocus(target);
    if (replace) {
        SendMessageA(target, EM_SETSEL, 0, -1);
        // With no character to overwrite the selection, only a key can remove the old text.
        if (empty) PressKey(target, VK_DELETE);
    }
    return target;
}

// Sends one WM_CHAR per character, so limits, filters and change notifications of the control act
// on each. It stops quietly when a character causes the window to go away.
bool Script::TypeKeys(HWND field, const std::string& chars, bool replace, const std::string& what) {
    HWND target = KeyTarget(field, replace, chars.empty(), what);
    if (!target) return false;
    const bool utf8 = GetACP() == CP_UTF8;
    for (size_t i = 0; i < chars.size() && IsWindow(target); ++i) {
        unsigned char c = static_cast<unsigned char>(chars[i]);
        // A character of several bytes goes as one character, as a keyboard or an input method
        // gives it: the platform turns each ANSI WM_CHAR into a character of its own and would
        // split it. In a double-byte code page it is a lead byte and the byte after it; in UTF-8
        // the sequence its first byte announces (two to four bytes).
        size_t bytes = 1;
        if (utf8)
            bytes = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        else if (IsDBCSLeadByte(c))
            bytes = 2;
        // A sequence cut off by the end of the text is not joined; its bytes go one by one below.
        if (bytes > 1 && i + bytes <= chars.size()) {
            // Two units are enough: a four-byte UTF-8 character becomes a surrogate pair, and the
            // shorter ones become a single unit.
            WCHAR wide[2];
            int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &chars[i],
                                        static_cast<int>(bytes), wide, 2);
            if (n > 0) {
                for (int k = 0; k < n; ++k) SendMessageW(target, WM_CHAR, wide[k], 1);
                // The loop adds the last one itself. For the three bytes E2 82 AC, i moves on by 2
                // here and by 1 in the loop header.
                i += bytes - 1;
                continue;
            }
        }
        SendMessageA(target, WM_CHAR, c, 1);
    }
    return true;
}

// UTF-16 units as an input method gives them, each a WM_CHAR of the Unicode window procedure.
bool Script::TypeKeys(HWND field, const std::wstring& chars, bool replace,
                      const std::string& what) {
    // Same preparation as for narrow text. A character outside the basic plane arrives as its two
    // surrogates, one message each.
    HWND target = KeyTarget(field, replace, chars.empty(), what);
    if (!target) return false;
    for (size_t i = 0; i < chars.size() && IsWindow(target); ++i)
        SendMessageW(target, WM_CHAR, static_cast<WPARAM>(chars[i]), 1);
    return true;
}

// Drags the thumb with mouse messages, as a user would, so the slider sends its tracking
// notifications; setting the position by message would not. It jumps close by estimate and then
// corrects pixel by pixel.
bool Script::DoDrag(HWND tb, int fromPos, int toPos) {
    const bool vertical = (GetWindowLongPtrA(tb, GWL_STYLE) & TBS_VERT) != 0;
    int pos = static_cast<int>(SendMessageA(tb, TBM_GETPOS, 0, 0));
    if (fromPos >= 0 && pos != fromPos) {
        Fail("DragSlider: the thumb is at " + std::to_string(pos) + ", not at " +
             std::to_string(fromPos));
        return false;
    }
    int lo = static_cast<int>(SendMessageA(tb, TBM_GETRANGEMIN, 0, 0));
    int hi = static_cast<int>(SendMessageA(tb, TBM_GETRANGEMAX, 0, 0));
    // A target outside the range could never be reached, so the nearest end is used.
    toPos = std::min(std::max(toPos, lo), hi);

    RECT thumb{}, client{}, channel{};
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    GetClientRect(tb, &client);
    const int across = vertical ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
    const int start = vertical ? (thumb.top + thumb.bottom) / 2 : (thumb.left + thumb.right) / 2;
    const int first = vertical ? client.top : client.left;
    const int last = (vertical ? client.bottom : client.right) - 1;
    // From here on only the coordinate along the slider changes; at puts it into x or y according
    // to the orientation.
    auto at = [&](int along) { return vertical ? Point(across, along) : Point(along, across); };
    auto move = [&](int along) {
        // The message is sent, so the position read right after it already reflects this move.
        SendMessageA(tb, WM_MOUSEMOVE, MK_LBUTTON, at(along));
        return static_cast<int>(SendMessageA(tb, TBM_GETPOS, 0, 0));
    };

    SetFocus(tb);
    // Pressing in the middle of the thumb starts a drag; beside the thumb it would be a page
    // click.
    SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, at(start));

    // A first guess from the channel's length, reached in a few moves as a hand would go.
    int thumbLen = vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    int channelLen = vertical ? client.bottom - client.top : channel.right - channel.left;
    // The thumb's centre can travel the channel's length less one thumb. The lower bound of 1,
    // here and for the range, avoids a division by zero.
    int usable = std::max(channelLen - thumbLen, 1);
    int range = std::max(hi - lo, 1);
    // With a range of 0 to 100, a channel of 200 and a thumb of 10 pixels, going from 75 to 50
    // means -25 * 190 / 100 = -47 pixels. The wide type keeps the product from overflowing on
    // large ranges.
    int guess = start + static_cast<int>((static_cast<long long>(toPos) - pos) * usable / range);
    guess = std::min(std::max(guess, first), last);
    int x = start;
    for (int i = 1; i <= 3; ++i) {
        // For a distance of -47 the offsets are -15, -31 and -47, so the last move lands exactly
        // on the guess.
        x = start + (guess - start) * i / 3;
        pos = move(x);
    }
    // Then pixel by pixel toward the target, keeping the nearest place seen.
    int bestX = x, bestDist = std::abs(pos - toPos);
    if (pos != toPos) {
        int dir = pos < toPos ? 1 : -1;
        // Never takes more steps than the client area has pixels, so the loop ends even if the
        // position does not change.
        for (int n = 0; n <= last - first && pos != toPos; ++n) {
            int nx = x + dir;
            if (nx < first || nx > last) break;
            x = nx;
            int np = move(x);
            if (std::abs(np - toPos) < bestDist) {
                bestDist = std::abs(np - toPos);
                bestX = x;
            }
            // One pixel can be worth several positions, so the target may be jumped over. Going
            // from 49 to 51 with 50 wanted ends here; both are one off, and the place seen first
            // is kept.
            bool crossed = dir > 0 ? np > toPos : np < toPos;
            pos = np;
            if (crossed) break;
        }
        if (x != bestX) {
            x = bestX;
            move(x);
        }
    }
    // Ends the drag at the chosen place; until the button is released the slider stays in tracking
    // mode.
    SendMessageA(tb, WM_LBUTTONUP, 0, at(x));
    return true;
}

// Clicks the channel midway between the thumb and one end, which a trackbar takes as a page step.
// For a vertical slider, right means toward the bottom.
bool Script::DoPageClick(HWND tb, bool right) {
    const bool vertical = (GetWindowLongPtrA(tb, GWL_STYLE) & TBS_VERT) != 0;
    RECT thumb{}, client{}, channel{};
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    GetClientRect(tb, &client);
    int across = vertical ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
    int lowEnd = vertical ? client.top : channel.left;
    int highEnd = vertical ? client.bottom : channel.right;
    int thumbLow = vertical ? thumb.top : thumb.left;
    int thumbHigh = vertical ? thumb.bottom : thumb.right;
    int along;
    if (right) {
        along = (thumbHigh + highEnd) / 2;
        // With the thumb ending at 60 and the channel at 200 the click goes to 130. With 199 and
        // 200 the middle is 199, which is not beyond the thumb, so the step fails rather than
        // click the wrong spot.
        if (along <= thumbHigh || along >= highEnd) {
            Fail("ClickSlider: no room beside the thumb on its right");
            return false;
        }
    } else {
        // For a channel from 10 and a thumb from 50 this gives 29. A thumb already at 10 gives 9,
        // which lies outside the channel and fails.
        along = (lowEnd + thumbLow - 1) / 2;
        if (along < lowEnd || along >= thumbLow) {
            Fail("ClickSlider: no room beside the thumb on its left");
            return false;
        }
    }
    LPARAM pt = vertical ? Point(across, along) : Point(along, across);
    SetFocus(tb);
    SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, pt);
    SendMessageA(tb, WM_LBUTTONUP, 0, pt);
    return true;
}

// ---- results and readers ----

bool Script::Failed() const {
    if (failed_) return true;
    if (!started_ || next_ >= steps_.size()) return false;
    return !dialog_ || dialogClosed_ || !IsWindow(dialog_);
}

// Rebuilds a reason for the cases that Failed derives without a recorded one, so a failed script
// always has a text.
std::string Script::FailReason() const {
    if (failed_) return reason_;
    if (!Failed()) return std::string();
    if (!dialog_) return "the dialog did not appear";
    return "the dialog closed before step " + std::to_string(next_ + 1) + " (" +
           steps_[next_].what + ") ran";
}

// Stays false while the last step is still running, as the count goes up after it. A script
// without steps is finished from the start.
bool Script::Finished() const { return next_ >= steps_.size(); }

const std::vector<MessageBoxRecord>& Script::Boxes() const { return boxes_; }

int Script::UnexpectedBoxes() const {
    return static_cast<int>(std::count_if(boxes_.begin(), boxes_.end(),
                                          [](const MessageBoxRecord& r) { return r.unexpected; }));
}

HWND Script::Dialog() const { return dialog_; }

HWND Script::Child() const { return child_ ? child_ : dialog_; }

Style Script::GetStyle() const { return style_; }

// The child comes first, so a template control wins over a dialog control with the same id. Before
// the dialog is found the result is null, which the readers turn into -1, false or an empty
// string.
HWND Script::Find(int id) const {
    if (!dialog_) return nullptr;
    if (child_ && child_ != dialog_)
        if (HWND w = GetDlgItem(child_, id)) return w;
    return GetDlgItem(dialog_, id);
}

bool Script::Exists(int id) const { return Find(id) != nullptr; }

// Unlike the other readers by id this one can fail the script. It looks at the control's own state
// only, whereas the overload for a window also counts its parents.
bool Script::IsEnabled(int id) {
    HWND w = Find(id);
    if (!w) {
        // "Disabled" is a state of a control: a template that lost the control fails the check.
        Fail("IsEnabled: no control " + Id(id));
        return false;
    }
    return IsWindowEnabled(w) != FALSE;
}

bool Script::IsVisible(int id) const {
    HWND w = Find(id);
    // Reads the control's own style bit, so a control shown inside a hidden parent still counts as
    // visible; the overload for a window would say no.
    return w && (GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) != 0;
}

// -1 means that there is no such control, so it cannot be mistaken for an unchecked box, which
// gives 0.
int Script::Checked(int id) const {
    HWND w = Find(id);
    return w ? static_cast<int>(SendMessageA(w, BM_GETCHECK, 0, 0)) : -1;
}

std::string Script::Text(int id) const {
    HWND w = Find(id);
    if (HWND e = EditOf(w)) return WindowText(e);
    return WindowText(w);
}

int Script::SliderPos(int id) const {
    HWND w = Find(id);
    return w ? static_cast<int>(SendMessageA(w, TBM_GETPOS, 0, 0)) : -1;
}

int Script::ComboSel(int id) const {
    HWND w = Find(id);
    // -1 stands both for a missing control and for a combo box with nothing selected.
    return w ? static_cast<int>(SendMessageA(w, CB_GETCURSEL, 0, 0)) : -1;
}

std::string Script::ComboText(int id, int index) const { return ComboItemText(Find(id), index); }

int Script::TextLimit(int id) const {
    HWND e = EditOf(Find(id));
    return e ? static_cast<int>(SendMessageA(e, EM_GETLIMITTEXT, 0, 0)) : -1;
}

HWND Script::FileNameField() const {
    if (!dialog_) return nullptr;
    if (style_ == Style::Explorer)
        if (HWND w = GetDlgItem(dialog_, kNameCombo)) return w;
    return GetDlgItem(dialog_, kNameEdit);
}

// Lists the tab stops in the order in which Tab, or Shift+Tab, visits them, starting after from.
// If the cycle comes back round, from is the last entry. The focus itself does not move.
std::vector<HWND> Script::TabCycle(HWND from, bool backward) const {
    std::vector<HWND> cycle;
    if (!dialog_ || !from || !IsChild(dialog_, from)) return cycle;
    for (HWND w = GetNextDlgTabItem(dialog_, from, backward ? TRUE : FALSE); w;
         w = GetNextDlgTabItem(dialog_, w, backward ? TRUE : FALSE)) {
        // The walk can enter a loop that never returns to from, for instance when from is no tab
        // stop itself; a window seen before ends it then.
        const bool again = std::find(cycle.begin(), cycle.end(), w) != cycle.end();
        if (!again) cycle.push_back(w);
        if (again || w == from) break;
    }
    return cycle;
}

// ---- lookups by text ----

HWND Script::Label(const std::string& text) const {
    if (!dialog_) return nullptr;
    std::vector<HWND> controls;
    CollectControls(dialog_, controls);
    for (HWND c : controls)
        if (IsClass(c, "Static") && ShownText(c) == text) return c;
    return nullptr;
}

HWND Script::Labelled(const std::string& label, const char* cls) const {
    if (!dialog_) return nullptr;
    std::vector<HWND> controls;
    CollectControls(dialog_, controls);
    // The last control has nothing after it, so it is never tried as a label. The sum on the left
    // keeps the test correct for an empty list, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < controls.size(); ++i) {
        // The first label that matches decides: if the control after it is of another class, the
        // result is null and later labels with the same text are not tried.
        if (IsClass(controls[i], "Static") && ShownText(controls[i]) == label)
            return IsClass(controls[i + 1], cls) ? controls[i + 1] : nullptr;
    }
    return nullptr;
}

HWND Script::EditBox(const std::string& label) const { return Labelled(label, "Edit"); }

HWND Script::ComboBox(const std::string& label) const { return Labelled(label, "ComboBox"); }

HWND Script::Button(const std::string& text) const {
    if (!dialog_) return nullptr;
    std::vector<HWND> controls;
    CollectControls(dialog_, controls);
    for (HWND c : controls)
        if (IsClass(c, "Button") && ShownText(c) == text) return c;
    return nullptr;
}

// A control takes no input when any window above it is disabled, so the parents are checked up to
// and including the dialog.
bool Script::IsEnabled(HWND w) const {
    if (!w || !IsWindow(w)) return false;
    for (HWND p = w; p; p = GetParent(p)) {
        if (!IsWindowEnabled(p)) return false;
        // Beyond a window that is no child GetParent gives the owner, whose state does not matter
        // here.
        if (p == dialog_ || !(GetWindowLongPtrA(p, GWL_STYLE) & WS_CHILD)) break;
    }
    return true;
}

bool Script::IsVisible(HWND w) const { return w && IsWindowVisible(w); }

int Script::Checked(HWND w) const {
    return w ? static_cast<int>(SendMessageA(w, BM_GETCHECK, 0, 0)) : -1;
}

// For a combo box this is the content of its edit field; a control without an edit gives its
// window text.
std::string Script::Text(HWND w) const {
    if (HWND e = EditOf(w)) return WindowText(e);
    return WindowText(w);
}

std::wstring Script::WideText(HWND w) const {
    if (HWND e = EditOf(w)) return WideWindowText(e);
    return WideWindowText(w);
}

std::vector<std::string> Script::ComboItems(HWND w) const {
    std::vector<std::string> items;
    if (!w) return items;
    LRESULT n = SendMessageA(w, CB_GETCOUNT, 0, 0);
    // A window that answers with CB_ERR gives -1, so the loop does not run and the list stays
    // empty.
    for (LRESULT i = 0; i < n; ++i) items.push_back(ComboItemText(w, static_cast<int>(i)));
    return items;
}

std::string Script::ComboSelText(HWND w) const {
    if (!w) return std::string();
    LRESULT sel = SendMessageA(w, CB_GETCURSEL, 0, 0);
    // No selection gives an empty string, just as a selected item without text does.
    return sel < 0 ? std::string() : ComboItemText(w, static_cast<int>(sel));
}

}  // namespace uidriver
