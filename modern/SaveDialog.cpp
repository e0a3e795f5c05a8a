// The modern save dialog with the image attributes. One SaveDialog object per call: it creates
// the platform's dialog, adds the controls, listens to the dialog's events and applies the
// file-type rule (or the fixed-size rule) after each, follows the typing in the size edits with a
// timer (edit boxes send no event), checks the name at OnFileOk and keeps what the controls show
// when the name is accepted.
// The shell's item functions (SHCreateItemFromParsingName) are declared from Internet Explorer 7's
// level on; the rest of the build keeps the older one.
// The platform's own windows (its name field, its type list) are touched only where they are what
// the DLL expects of them; everything else goes through the dialog's documented interfaces.
#undef _WIN32_IE
#define _WIN32_IE 0x0700

#include "SaveDialog.h"

#include <commctrl.h>
#include <shobjidl.h>

#include <climits>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "FileDialogSink.h"
#include "ImageSaveRules.h"
#include "ImageSaveRulesW.h"
#include "ImageSaveWCounters.h"
#include "ImageSaveWFaults.h"
#include "ImageSaveWIds.h"
#include "ImageSaveWTexts.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text of Windows as char16_t");

namespace imagesavew {

using imagesave::CleanPathW;
using imagesave::DecimalW;
using imagesave::EditFileNameW;
using imagesave::FieldEditW;
using imagesave::FileNameStartW;
using imagesave::FindTypeOfNameW;
using imagesave::IsWildcardPatternW;
using imagesave::ParseWholeNumberW;
using imagesave::PatternExtensionW;
using imagesave::TypedExtensionSwitchW;
using imagesave::WithoutAppendedExtensionW;

namespace {

const char16_t* U16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

constexpr int kDepths[4] = {8, 16, 24, 32};
constexpr UINT kDepthTexts[4] = {IDS_W_DEPTH8, IDS_W_DEPTH16, IDS_W_DEPTH24, IDS_W_DEPTH32};
constexpr UINT kTimerMs = 50;
constexpr int kTypeListId = 1136;  // the modern dialog's type list on Wine
constexpr int kNameFieldId = 1152;  // its name field, a plain edit

// Whether the platform has the extension (from its '.') registered: the key
// HKEY_CLASSES_ROOT\.x exists. Asked anew each time.
bool IsRegisteredExtension(const char16_t* dotExtension, void*) {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, W(dotExtension), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

int DepthIndex(int depth) {
    for (int i = 0; i < 4; ++i) {
        if (kDepths[i] == depth) return i;
    }
    return -1;
}

bool IsClass(HWND w, const wchar_t* name) {
    wchar_t cls[16] = L"";
    return w != NULL && GetClassNameW(w, cls, 16) != 0 && lstrcmpiW(cls, name) == 0;
}

std::wstring WindowText(HWND w) {
    const int n = GetWindowTextLengthW(w);
    if (n <= 0) return std::wstring();
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(w, &text[0], n + 1)));
    return text;
}

// A text of the string table with %1, %2, ... replaced by the arguments, in one pass (an
// argument's own text is never read for marks).
std::wstring WithArguments(const std::wstring& text,
                           std::initializer_list<const wchar_t*> arguments) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n =
            i + 1 < text.size() && text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9'
                ? static_cast<std::size_t>(text[i + 1] - L'0')
                : 0;
        if (n >= 1 && n <= arguments.size()) {
            out += arguments.begin()[n - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Holds one reference to a COM object and releases it when it goes.
template <class T>
class Held {
public:
    Held() = default;
    explicit Held(T* adopted) : p_(adopted) {}
    ~Held() {
        if (p_ != nullptr) p_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // For a call that hands out a reference.
    void** Out() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// Runs its function when it goes.
template <class F>
class AtExit {
public:
    explicit AtExit(F f) : f_(f) {}
    ~AtExit() { f_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F f_;
};

class SaveDialog;

// The dialogs of this thread that watch their edits, by their thread timer, innermost last (a
// host may open one from within another's event).
struct Watched {
    UINT_PTR timer;
    SaveDialog* dialog;
    Watched* outer;
};
thread_local Watched* t_watched = nullptr;

class SaveDialog final : public FileDialogSink {
public:
    explicit SaveDialog(const IMAGESAVE_OPTIONS& o) : o_(o), language_(TextLanguage(o.wLanguage)) {
        for (UINT i = 0; i < o.nFilters; ++i) patterns_.push_back(U16(o.pFilters[i].pszSpec));
        for (UINT i = 0; i < o.nFormats; ++i) formats_.push_back(Description(o.pFormats[i]));
        depth_ = o.nBitDepth;
        compressed_ = o.bCompressed != FALSE;
        CountSink(+1);
    }

    HRESULT Run(IMAGESAVE_RESULT* result);

    // IUnknown
    STDMETHODIMP_(ULONG) AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&refs_));
    }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IFileDialogEvents
    STDMETHODIMP OnFileOk(IFileDialog*) override;
    STDMETHODIMP OnFolderChange(IFileDialog*) override {
        try {
            LimitNameField();
        } catch (...) {}
        return S_OK;
    }
    STDMETHODIMP OnTypeChange(IFileDialog*) override;

    // IFileDialogControlEvents
    STDMETHODIMP OnItemSelected(IFileDialogCustomize*, DWORD control, DWORD item) override;
    STDMETHODIMP OnCheckButtonToggled(IFileDialogCustomize*, DWORD control, BOOL checked) override;

    void OnTimer();

private:
    ~SaveDialog() { CountSink(-1); }

    HRESULT AddControls();
    void ApplyRule();
    void State(DWORD id, bool shown, bool enabled) {
        CountControlWrite();
        cust_->SetControlState(
            id, shown ? (enabled ? CDCS_ENABLEDVISIBLE : CDCS_VISIBLE) : CDCS_INACTIVE);
    }
    int Code() const { return o_.pFilters[type_].nFileType; }
    // The host's description of the chosen type's code (the first one), nullptr for none.
    const imagesave::FormatDescription* Format() const {
        return imagesave::FindFormat(formats_.data(), formats_.size(), Code());
    }
    bool ChecksSize() const {
        const imagesave::FormatDescription* format = Format();
        return format != nullptr ? imagesave::ChecksSizeLimits(*format)
                                 : imagesave::ChecksSizeLimits(Code());
    }
    bool Fixed() const { return (o_.dwFlags & IMAGESAVE_FIXED_SIZE) != 0; }
    bool HasTransparent() const { return (o_.dwFlags & IMAGESAVE_HIDE_TRANSPARENT) == 0; }
    std::u16string EditText(DWORD id);
    std::u16string FileName();
    void SetDefaultExtension();
    HWND Window();
    void Watch();
    void Unwatch();
    std::wstring LoadText(UINT id) const { return imagesavew::LoadText(language_, id); }
    int Message(UINT text, UINT caption, UINT type);
    int Ask(const std::wstring& text, UINT caption, UINT type);
    std::wstring LargeImageWarning() const;
    void SetName(const std::u16string& name) {
        CountControlWrite();
        dlg_->SetFileName(W(name.c_str()));
        lastName_ = name;
    }
    bool ReadField(DWORD id, bool checked, int min, int max, int fallback, UINT error, int* value);
    // What counts as an extension: the host's patterns and the platform's registrations.
    imagesave::KnownExtensionsW Known() const {
        return imagesave::KnownExtensionsW{patterns_.data(), static_cast<int>(patterns_.size()),
                                           &IsRegisteredExtension, nullptr};
    }
    HRESULT AcceptedPath(std::u16string* path);
    HWND NameField();
    bool IsTypeList(HWND list);
    void ShowTypeInList(UINT index);
    void LimitNameField();

    LONG refs_ = 1;
    const IMAGESAVE_OPTIONS& o_;
    LANGID language_;  // of the texts shown
    std::vector<const char16_t*> patterns_;
    std::vector<imagesave::FormatDescription> formats_;
    IFileSaveDialog* dlg_ = nullptr;
    IFileDialogCustomize* cust_ = nullptr;
    HWND hwnd_ = NULL;  // the dialog's window, from its first event on
    Watched watched_{};
    bool watching_ = false;
    bool shown_ = false;  // OnTypeChange came at Show

    UINT type_ = 0;  // the chosen entry, 0-based
    int depth_;
    bool compressed_;
    bool sizeEnabled_ = false;
    bool percentShown_ = false;
    bool laidOut_ = false;  // the dialog has shown and placed its controls (the first OnTypeChange)
    std::u16string lastWidth_, lastHeight_;  // the size texts as last seen by the timer
    std::u16string lastName_;                // the name as last seen (timer, events, own writes)

    bool accepted_ = false;
    std::u16string path_;
    int width_ = 0, height_ = 0, percent_ = 0;
    bool transparent_ = false;
};

std::u16string SaveDialog::EditText(DWORD id) {
    WCHAR* text = NULL;
    std::u16string s;
    CountRead();
    if (SUCCEEDED(cust_->GetEditBoxText(id, &text)) && text != NULL) s = U16(text);
    CoTaskMemFree(text);
    return s;
}

std::u16string SaveDialog::FileName() {
    WCHAR* text = NULL;
    std::u16string s;
    CountRead();
    if (SUCCEEDED(dlg_->GetFileName(&text)) && text != NULL) s = U16(text);
    CoTaskMemFree(text);
    return s;
}

// The chosen type's first extension as the default, so that a name typed without one gets it;
// a wildcard type keeps the host's.
void SaveDialog::SetDefaultExtension() {
    const char16_t* pattern = patterns_[type_];
    std::u16string ext = PatternExtensionW(pattern);
    if (!ext.empty() && ext[0] == u'.') ext.erase(0, 1);
    if (IsWildcardPatternW(pattern) || ext.empty() || ext.find(u'.') != std::u16string::npos) {
        if (o_.pszDefaultExtension != NULL) dlg_->SetDefaultExtension(o_.pszDefaultExtension);
        return;
    }
    dlg_->SetDefaultExtension(W(ext.c_str()));
}

HRESULT SaveDialog::AddControls() {
    IFileDialogCustomize* c = cust_;
    // A heading, then each labelled control in a visual group of its own whose text is its label:
    // a visual group's text is the platform's label of the controls in it (their name for a screen
    // reader, their mnemonic).
    HRESULT hr = c->AddText(IDC_W_GROUP, LoadText(IDS_W_GROUP).c_str());
    const auto labelled = [&](DWORD group, UINT label, const auto& add) {
        if (SUCCEEDED(hr)) hr = c->StartVisualGroup(group, LoadText(label).c_str());
        if (SUCCEEDED(hr)) hr = add();
        if (SUCCEEDED(hr)) hr = c->EndVisualGroup();
    };
    labelled(IDC_W_WIDTH_LABEL, IDS_W_WIDTH,
             [&] { return c->AddEditBox(IDC_W_WIDTH, W(DecimalW(o_.nWidth).c_str())); });
    labelled(IDC_W_HEIGHT_LABEL, IDS_W_HEIGHT,
             [&] { return c->AddEditBox(IDC_W_HEIGHT, W(DecimalW(o_.nHeight).c_str())); });
    labelled(IDC_W_DEPTH_LABEL, IDS_W_DEPTH, [&] {
        HRESULT added = c->AddComboBox(IDC_W_DEPTH);
        for (int i = 0; i < 4 && SUCCEEDED(added); ++i) {
            added = c->AddControlItem(IDC_W_DEPTH, static_cast<DWORD>(kDepths[i]),
                                      LoadText(kDepthTexts[i]).c_str());
        }
        if (SUCCEEDED(added)) {
            added = c->SetSelectedControlItem(IDC_W_DEPTH, static_cast<DWORD>(depth_));
        }
        return added;
    });
    if (SUCCEEDED(hr)) {
        hr = c->AddCheckButton(IDC_W_COMPRESSED, LoadText(IDS_W_COMPRESSED).c_str(),
                               compressed_ ? TRUE : FALSE);
    }
    labelled(IDC_W_COMPRESS_LABEL, IDS_W_COMPRESS_TO, [&] {
        HRESULT added = c->AddEditBox(IDC_W_PERCENT, W(DecimalW(o_.nCompressPercent).c_str()));
        if (SUCCEEDED(added))
            added = c->AddText(IDC_W_PERCENT_LABEL, LoadText(IDS_W_PERCENT).c_str());
        return added;
    });
    if (SUCCEEDED(hr) && HasTransparent()) {
        hr = c->AddCheckButton(IDC_W_TRANSPARENT, LoadText(IDS_W_TRANSPARENT).c_str(),
                               o_.bTransparent ? TRUE : FALSE);
    }
    lastWidth_ = DecimalW(o_.nWidth);
    lastHeight_ = DecimalW(o_.nHeight);
    return hr;
}

// The rule of the chosen type over the depth and Compressed as they are now: which controls are
// enabled, which depths the combo box offers and which one it shows, whether the percentage shows.
// A type whose code the host describes follows its description, and with a fixed size its size
// is never editable; the others follow the built-in table, or the fixed-size rule.
void SaveDialog::ApplyRule() {
    IMAGESAVEW_COUNT_RULE_RUN();
    const int code = Code();
    const imagesave::FormatDescription* format = Format();
    const bool active = format != nullptr ? (format->depths & imagesave::kEveryDepthBit) != 0
                                          : imagesave::IsActive(true, code);
    imagesave::CheckStates before{};
    const int at = DepthIndex(depth_);
    if (at >= 0) before.checked[at] = true;
    before.checked[imagesave::kCompressed] = compressed_;
    imagesave::RuleResult rule;
    if (format != nullptr) {
        rule = imagesave::FormatRule(*format, before);
    } else {
        rule = Fixed() ? imagesave::FixedSizeRule(true, code, before)
                       : imagesave::FileTypeRule(true, code, before);
    }

    sizeEnabled_ = rule.sizeEnabled && !Fixed();
    for (DWORD id : {IDC_W_WIDTH_LABEL, IDC_W_WIDTH, IDC_W_HEIGHT_LABEL, IDC_W_HEIGHT}) {
        State(id, true, sizeEnabled_);
    }

    // Offered depths: the enabled ones of an active type (an item that is not visible and enabled
    // leaves the list); an inactive type shows its depth in a disabled box with every item.
    for (int i = 0; i < 4; ++i) {
        const bool offered = !active || rule.enabled[i];
        CountControlWrite();
        cust_->SetControlItemState(IDC_W_DEPTH, static_cast<DWORD>(kDepths[i]),
                                   offered ? CDCS_ENABLEDVISIBLE : CDCS_INACTIVE);
    }
    if (active) {
        for (int i = 3; i >= 0; --i) {
            if (rule.checked[i]) {
                depth_ = kDepths[i];
                break;
            }
        }
    }
    CountControlWrite();
    cust_->SetSelectedControlItem(IDC_W_DEPTH, static_cast<DWORD>(depth_));
    State(IDC_W_DEPTH_LABEL, true, active);
    State(IDC_W_DEPTH, true, active);

    compressed_ = rule.checked[imagesave::kCompressed];
    CountControlWrite();
    cust_->SetCheckButtonState(IDC_W_COMPRESSED, compressed_ ? TRUE : FALSE);
    State(IDC_W_COMPRESSED, true, rule.enabled[imagesave::kCompressed]);

    percentShown_ = rule.percentGroupOn;
    // Until the dialog has placed its controls the percentage stays shown (disabled when not
    // allowed): Wine 8 places the controls once, as it shows, and gives no place to a visual
    // group hidden then, which later shows over the first controls.
    for (DWORD id : {IDC_W_COMPRESS_LABEL, IDC_W_PERCENT, IDC_W_PERCENT_LABEL}) {
        State(id, percentShown_ || !laidOut_, percentShown_);
    }
    if (HasTransparent()) {
        if (rule.clearTransparent) {
            CountControlWrite();
            cust_->SetCheckButtonState(IDC_W_TRANSPARENT, FALSE);
        }
        State(IDC_W_TRANSPARENT, true, rule.transparentEnabled);
    }
}

// The watch timer is a thread timer of the DLL's own (no window of the platform's, an id the
// system gives), found by its id in this thread's watch list. It runs inside the platform's modal
// loop: nothing may leave it as an exception.
void CALLBACK WatchTimer(HWND, UINT, UINT_PTR id, DWORD) {
    try {
        for (Watched* w = t_watched; w != nullptr; w = w->outer) {
            if (w->timer == id) {
                w->dialog->OnTimer();
                return;
            }
        }
    } catch (...) {}
}

void SaveDialog::Watch() {
    if (watching_) return;
    const UINT_PTR timer = SetTimer(NULL, 0, kTimerMs, WatchTimer);
    if (timer == 0) return;
    watched_ = Watched{timer, this, t_watched};
    t_watched = &watched_;
    watching_ = true;
}

void SaveDialog::Unwatch() {
    if (!watching_) return;
    KillTimer(NULL, watched_.timer);
    for (Watched** w = &t_watched; *w != nullptr; w = &(*w)->outer) {
        if (*w == &watched_) {
            *w = watched_.outer;
            break;
        }
    }
    watching_ = false;
}

// The dialog's window (IOleWindow), once it has one.
HWND SaveDialog::Window() {
    if (hwnd_ != NULL) return hwnd_;
    Held<IOleWindow> window;
    if (SUCCEEDED(dlg_->QueryInterface(IID_IOleWindow, window.Out())) && window.get() != nullptr) {
        HWND h = NULL;
        if (SUCCEEDED(window->GetWindow(&h))) hwnd_ = h;
    }
    return hwnd_;
}

// The timer also keeps the name as last seen, for the type change, which the dialog reports only
// after it has edited the name itself.
// The aspect link: a size text that changed to a whole number of at least 1 gives the other size
// its exact integer partner (when that is at least 1). The write is remembered as seen, so it
// never flows back. One size is linked per look.
void SaveDialog::OnTimer() {
    IMAGESAVEW_COUNT_TIMER_RUN();
    lastName_ = FileName();
    const std::u16string width = EditText(IDC_W_WIDTH);
    const std::u16string height = EditText(IDC_W_HEIGHT);
    const bool widthTyped = width != lastWidth_;
    const bool heightTyped = height != lastHeight_;
    lastWidth_ = width;
    lastHeight_ = height;
    // Both changed since the last look (a fast Tab and typing, an automation tool): which one the
    // user meant is not known, so neither is linked.
    if (!sizeEnabled_ || o_.nAspectWidth == 0 || widthTyped == heightTyped) return;

    int value = 0;
    const std::u16string& typed = widthTyped ? width : height;
    if (!ParseWholeNumberW(typed.c_str(), 1, INT_MAX, &value)) return;
    const int partner = widthTyped
                            ? imagesave::AspectPartner(o_.nAspectHeight, o_.nAspectWidth, value)
                            : imagesave::AspectPartner(o_.nAspectWidth, o_.nAspectHeight, value);
    if (partner < 1) return;
    const std::u16string text = DecimalW(partner);
    const DWORD partnerId = widthTyped ? IDC_W_HEIGHT : IDC_W_WIDTH;
    std::u16string& seen = widthTyped ? lastHeight_ : lastWidth_;
    if (text == seen) return;
    CountControlWrite();
    cust_->SetEditBoxText(partnerId, W(text.c_str()));
    seen = EditText(partnerId);
}

// Whether `now` is what the dialog's own edit of a type change made of `before`: `before` up to
// its file name's last '.' (all of it without one), then nothing or a '.' and more. The dialog
// replaces what follows that '.', appends its extension, or takes the text after it off.
bool EditedByTheDialog(const std::u16string& now, const std::u16string& before) {
    const char16_t* dot = imagesave::FileNameDotW(before.c_str());
    const std::size_t stem =
        dot == nullptr ? before.size() : static_cast<std::size_t>(dot - before.c_str());
    return now.size() >= stem && now.compare(0, stem, before, 0, stem) == 0 &&
           (now.size() == stem || now[stem] == u'.');
}

STDMETHODIMP SaveDialog::OnTypeChange(IFileDialog*) {
    CountHandlerRun();
    laidOut_ = true;
    try {
        const bool first = !shown_;
        shown_ = true;
        if (first) {
            LimitNameField();
            lastName_ = FileName();
        }
        UINT index = 0;
        const UINT before = type_;
        if (SUCCEEDED(dlg_->GetFileTypeIndex(&index)) && index >= 1 && index <= o_.nFilters) {
            type_ = index - 1;
        }
        ApplyRule();
        SetDefaultExtension();
        // After a change of the type (not at Show, which leaves the host's name as it came) the
        // name gets the type's extension as the classes give it, from the name before the change:
        // the dialog may have edited it its own way already (Wine 8 replaces the old type's
        // extension by the first extension of a list, appends it to any other name, and takes the
        // extension off for a wildcard type). A name the dialog's edit cannot have made of the
        // one before was typed since the last look and gets the rule as it is.
        if (type_ == before) return S_OK;
        const std::u16string now = FileName();
        const std::u16string from = EditedByTheDialog(now, lastName_) ? lastName_ : now;
        std::u16string name = from;
        std::u16string edited;
        if (EditFileNameW(from.c_str(), patterns_[type_], Known(), &edited) == FieldEditW::Set) {
            name = edited;
        }
        if (name != now) {
            SetName(name);
        } else {
            lastName_ = now;
        }
    } catch (...) {}
    return S_OK;
}

STDMETHODIMP SaveDialog::OnItemSelected(IFileDialogCustomize*, DWORD control, DWORD item) {
    try {
        if (control == IDC_W_DEPTH && DepthIndex(static_cast<int>(item)) >= 0) {
            CountHandlerRun();
            depth_ = static_cast<int>(item);
            ApplyRule();
        }
    } catch (...) {}
    return S_OK;
}

STDMETHODIMP SaveDialog::OnCheckButtonToggled(IFileDialogCustomize*, DWORD control, BOOL checked) {
    try {
        if (control == IDC_W_COMPRESSED) {
            CountHandlerRun();
            compressed_ = checked != FALSE;
            ApplyRule();
        }
    } catch (...) {}
    return S_OK;
}

// The host's text of the large-image warning, else the DLL's own.
std::wstring SaveDialog::LargeImageWarning() const {
    if (o_.pszLargeImageWarning != NULL && o_.pszLargeImageWarning[0] != L'\0') {
        return o_.pszLargeImageWarning;
    }
    return LoadText(IDS_W_LARGE_IMAGE_WARNING);
}

int SaveDialog::Message(UINT text, UINT caption, UINT type) {
    return Ask(LoadText(text), caption, type);
}

// A message owned by the dialog's window; its icon, if any, and buttons as `type` says.
int SaveDialog::Ask(const std::wstring& text, UINT caption, UINT type) {
    return MessageBoxW(Window(), text.c_str(), LoadText(caption).c_str(), type);
}

// A field's value at confirmation. A field the user can change (`checked`) must hold a whole
// number in [min, max], or the message `error` comes and false is returned; any other field gives
// its text when that is such a number, else the host's value.
bool SaveDialog::ReadField(DWORD id, bool checked, int min, int max, int fallback, UINT error,
                           int* value) {
    const std::u16string text = EditText(id);
    if (ParseWholeNumberW(text.c_str(), min, max, value)) return true;
    if (!checked) {
        *value = fallback;
        return true;
    }
    Message(error, IDS_W_SAVE_ERROR, MB_OK);
    return false;
}

// The path the dialog resolved for the name: its result item as a file system path.
HRESULT SaveDialog::AcceptedPath(std::u16string* path) {
    Held<IShellItem> item;
    HRESULT hr = dlg_->GetResult(reinterpret_cast<IShellItem**>(item.Out()));
    if (SUCCEEDED(hr) && item.get() == nullptr) hr = E_UNEXPECTED;
    if (SUCCEEDED(hr)) {
        WCHAR* text = NULL;
        hr = item->GetDisplayName(SIGDN_FILESYSPATH, &text);
        if (SUCCEEDED(hr) && (text == NULL || *text == L'\0')) hr = E_UNEXPECTED;
        if (SUCCEEDED(hr)) *path = U16(text);
        CoTaskMemFree(text);
    }
    return hr;
}

// The platform's name field where the window of its id is what the DLL expects: an edit, or the
// edit of a combo box, whose text is the dialog's file name. NULL where it is not.
HWND SaveDialog::NameField() {
    HWND w = Window() != NULL ? GetDlgItem(hwnd_, kNameFieldId) : NULL;
    HWND edit = NULL;
    if (IsClass(w, L"Edit")) {
        edit = w;
    } else if (IsClass(w, L"ComboBoxEx32")) {
        edit = reinterpret_cast<HWND>(SendMessageW(w, CBEM_GETEDITCONTROL, 0, 0));
    } else if (IsClass(w, L"ComboBox")) {
        COMBOBOXINFO info;
        ZeroMemory(&info, sizeof info);
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(w, &info)) edit = info.hwndItem;
    }
    if (!IsClass(edit, L"Edit")) return NULL;
    return U16(WindowText(edit).c_str()) == FileName() ? edit : NULL;
}

// Whether the window is the platform's type list as the DLL expects it: a combo box that holds
// the host's entries, in their order.
bool SaveDialog::IsTypeList(HWND list) {
    if (!IsClass(list, L"ComboBox")) return false;
    if (SendMessageW(list, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(o_.nFilters)) return false;
    for (UINT i = 0; i < o_.nFilters; ++i) {
        const LRESULT n = SendMessageW(list, CB_GETLBTEXTLEN, i, 0);
        if (n < 0 || static_cast<std::size_t>(n) != std::wcslen(o_.pFilters[i].pszName)) {
            return false;
        }
        std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        if (lstrcmpW(text.c_str(), o_.pFilters[i].pszName) != 0) return false;
    }
    return true;
}

// Wine 8 takes SetFileTypeIndex while the dialog is shown (GetFileTypeIndex, the events and the
// result follow it) but leaves its type list showing the entry before: the list is set to show
// the entry too, without a notification, where it does not already.
// No typed or pasted name may reach Wine's failure on a long path (its dialog crashes inside
// comdlg32 from a path of about 269 characters, and hangs on longer ones): the name field takes no
// more than a path handed back can hold after the current folder. What does not fit is not taken,
// so the user sees the name that will be tried; a text already longer (the host's) is cut, its
// extension kept. Set when the dialog is shown and after every folder change. Where the name
// field is not what the DLL expects, its limit is the platform's own (the path's length is checked
// at OnFileOk all the same).
void SaveDialog::LimitNameField() {
    HWND edit = NameField();
    std::u16string folder;
    IShellItem* item = NULL;
    if (SUCCEEDED(dlg_->GetFolder(&item)) && item != NULL) {
        WCHAR* text = NULL;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &text)) && text != NULL) {
            folder = U16(text);
        }
        CoTaskMemFree(text);
        item->Release();
    }
    const std::size_t limit = imagesave::NameFieldLimitW(MAX_PATH, folder.c_str());
    if (edit != NULL) SendMessageW(edit, EM_LIMITTEXT, limit, 0);
    const std::u16string name = FileName();
    if (name.size() > limit) SetName(imagesave::FitNameFieldW(name, limit));
}

void SaveDialog::ShowTypeInList(UINT index) {
    HWND list = Window() != NULL ? GetDlgItem(hwnd_, kTypeListId) : NULL;
    if (!IsTypeList(list)) return;
    if (SendMessageW(list, CB_GETCURSEL, 0, 0) != static_cast<LRESULT>(index)) {
        SendMessageW(list, CB_SETCURSEL, index, 0);
    }
}

STDMETHODIMP SaveDialog::OnFileOk(IFileDialog*) {
    CountHandlerRun();
    try {
        // A file name of blanks only keeps the dialog open, without a message (the dialog may
        // have made a name of the type's extension of it).
        const std::u16string name = FileName();
        if (*FileNameStartW(CleanPathW(name.c_str()).c_str()) == u'\0') return S_FALSE;

        // A typed extension that names another listed type switches to it: the user sees that
        // type and its options, and the next confirmation saves. The name is looked at as the
        // clean-up will leave it ("photo.jpg  " names JPEG).
        const int other =
            TypedExtensionSwitchW(patterns_.data(), static_cast<int>(o_.nFilters),
                                  static_cast<int>(type_), CleanPathW(name.c_str()).c_str());
        if (other >= 0) {
            CountControlWrite();
            const UINT wanted = static_cast<UINT>(other) + 1;
            UINT taken = 0;
            if (FAILED(dlg_->SetFileTypeIndex(wanted)) || FAILED(dlg_->GetFileTypeIndex(&taken)) ||
                taken != wanted) {
                // The platform kept its type: the user chooses the type or changes the name, and
                // nothing is handed back under a type the dialog does not show.
                const std::u16string typed = CleanPathW(name.c_str());
                Ask(WithArguments(LoadText(IDS_W_TYPE_NOT_TAKEN),
                                  {W(FileNameStartW(typed.c_str())), o_.pFilters[other].pszName}),
                    IDS_W_SAVE_ERROR, MB_OK);
                return S_FALSE;
            }
            ShowTypeInList(static_cast<UINT>(other));
            type_ = static_cast<UINT>(other);
            ApplyRule();
            SetDefaultExtension();
            if (FileName() != name) SetName(name);
            return S_FALSE;
        }

        int width = 0, height = 0, percent = 0;
        if (!ReadField(IDC_W_WIDTH, sizeEnabled_, 1, INT_MAX, o_.nWidth, IDS_W_WIDTH_INVALID,
                       &width) ||
            !ReadField(IDC_W_HEIGHT, sizeEnabled_, 1, INT_MAX, o_.nHeight, IDS_W_HEIGHT_INVALID,
                       &height) ||
            !ReadField(IDC_W_PERCENT, percentShown_, 0, 100, o_.nCompressPercent,
                       IDS_W_PERCENT_INVALID, &percent)) {
            return S_FALSE;
        }

        if (ChecksSize() &&
            imagesave::IsLargeImage(width, height, static_cast<unsigned>(o_.nMaxWidth),
                                    static_cast<unsigned>(o_.nMaxHeight)) &&
            Ask(LargeImageWarning(), IDS_W_RESOURCE_WARNING, MB_OKCANCEL) == IDCANCEL) {
            return S_FALSE;
        }

        // The path the dialog resolved, without an extension it appended to a name that has
        // one, then cleaned; a name without an extension has the type's.
        std::u16string path;
        if (FAILED(AcceptedPath(&path))) {
            Ask(WithArguments(LoadText(IDS_W_NO_PATH), {W(name.c_str())}), IDS_W_SAVE_ERROR, MB_OK);
            return S_FALSE;
        }
        // Nothing is handed back cut or longer than a path may be: a path the dialog could not
        // resolve whole, or one beyond 259 characters, gets the classes' message, and the dialog
        // stays open.
        if (path.size() > MAX_PATH - 1 ||
            imagesave::ResolvedPathCutW(path, name.c_str(), MAX_PATH - 1)) {
            Message(IDS_W_FILENAME_TOO_LONG, IDS_W_FILENAME_ERROR, MB_OK);
            return S_FALSE;
        }
        const std::u16string kept = WithoutAppendedExtensionW(path, name.c_str(), Known());
        // Where the dialog gave it none (Wine's cut of a long path takes an appended extension
        // off again), the DLL appends it; a path that then no longer fits is refused as one too
        // long.
        const std::u16string cleaned = CleanPathWithExtensionW(kept, patterns_[type_], Known());
        const char16_t* cleanedName = FileNameStartW(cleaned.c_str());
        if (*cleanedName == u'\0') return S_FALSE;  // a name of blanks only
        if (cleaned.size() > MAX_PATH - 1) {
            Message(IDS_W_FILENAME_TOO_LONG, IDS_W_FILENAME_ERROR, MB_OK);
            return S_FALSE;
        }
        if (cleaned != path && (o_.dwFlags & IMAGESAVE_OVERWRITE_PROMPT) != 0) {
            const DWORD attributes = GetFileAttributesW(W(cleaned.c_str()));
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                if (kept == path && cleaned == CleanPathW(kept.c_str())) {
                    // The platform's own question comes at the next confirmation, about the
                    // cleaned name.
                    SetName(CleanPathW(name.c_str()));
                    return S_FALSE;
                }
                // The dialog asked (if at all) about another file, the name with or without the
                // extension it appends: the question about this one is the DLL's, with the
                // warning icon and No the default button, so that Enter never replaces a file.
                if (Ask(WithArguments(LoadText(IDS_W_REPLACE_FILE), {W(cleanedName)}),
                        IDS_W_CONFIRM_SAVE_AS,
                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
                    return S_FALSE;
                }
            }
        }

        BOOL transparent = o_.bTransparent;
        if (HasTransparent()) cust_->GetCheckButtonState(IDC_W_TRANSPARENT, &transparent);
        BOOL compressed = compressed_ ? TRUE : FALSE;
        cust_->GetCheckButtonState(IDC_W_COMPRESSED, &compressed);
        DWORD depth = static_cast<DWORD>(depth_);
        if (SUCCEEDED(cust_->GetSelectedControlItem(IDC_W_DEPTH, &depth)) &&
            DepthIndex(static_cast<int>(depth)) >= 0) {
            depth_ = static_cast<int>(depth);
        }
        compressed_ = compressed != FALSE;
        transparent_ = transparent != FALSE;
        width_ = width;
        height_ = height;
        percent_ = percent;
        path_ = cleaned;
        accepted_ = true;
        return S_OK;
    } catch (...) {
        return S_FALSE;
    }
}

// Every reference Run takes is held by an owner, so that an exception (an allocation, a string
// load) or an early return releases it; dlg_ and cust_ borrow them while the dialog runs. The
// sink's subscription and the watch timer end with the run too.
HRESULT SaveDialog::Run(IMAGESAVE_RESULT* result) {
    Held<IFileSaveDialog> dialog;
    Held<IFileDialogCustomize> customize;
    AtExit forget([this] {
        dlg_ = nullptr;
        cust_ = nullptr;
    });
    HRESULT hr = CoCreateInstance(CLSID_FileSaveDialog, NULL, CLSCTX_INPROC_SERVER,
                                  IID_IFileSaveDialog, dialog.Out());
    if (FAILED(hr)) return hr;
    if (dialog.get() == nullptr) return E_UNEXPECTED;
    dlg_ = dialog.get();
    hr = dlg_->QueryInterface(IID_IFileDialogCustomize, customize.Out());
    cust_ = customize.get();
    if (SUCCEEDED(hr) && cust_ == nullptr) hr = E_NOINTERFACE;

    // The initial type: the host's index, else the one the initial name's extension names.
    if (o_.nFilterIndex >= 1) {
        type_ = o_.nFilterIndex - 1;
    } else if (o_.pszFileName != NULL) {
        const int named =
            FindTypeOfNameW(patterns_.data(), static_cast<int>(o_.nFilters), U16(o_.pszFileName));
        type_ = named >= 0 ? static_cast<UINT>(named) : 0;
    }

    std::vector<COMDLG_FILTERSPEC> specs;
    for (UINT i = 0; i < o_.nFilters; ++i) {
        specs.push_back(COMDLG_FILTERSPEC{o_.pFilters[i].pszName, o_.pFilters[i].pszSpec});
    }
    // The host's own memory of the platform (last folder, size, type) for this purpose: set first,
    // before the state the platform restores for it. A platform that keeps none still shows the
    // dialog.
    if (SUCCEEDED(hr) && !IsEqualGUID(o_.guidClient, GUID_NULL)) dlg_->SetClientGuid(o_.guidClient);
    FILEOPENDIALOGOPTIONS flags = 0;
    if (SUCCEEDED(hr)) hr = dlg_->GetOptions(&flags);
    if (SUCCEEDED(hr)) {
        flags |= FOS_FORCEFILESYSTEM;
        if ((o_.dwFlags & IMAGESAVE_OVERWRITE_PROMPT) != 0) {
            flags |= FOS_OVERWRITEPROMPT;
        } else {
            flags &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT);
        }
        hr = dlg_->SetOptions(flags);
    }
    if (SUCCEEDED(hr)) hr = dlg_->SetFileTypes(o_.nFilters, specs.data());
    if (SUCCEEDED(hr)) hr = dlg_->SetFileTypeIndex(type_ + 1);
    if (SUCCEEDED(hr) && o_.pszTitle != NULL) hr = dlg_->SetTitle(o_.pszTitle);
    if (SUCCEEDED(hr) && o_.pszFileName != NULL) hr = dlg_->SetFileName(o_.pszFileName);
    if (SUCCEEDED(hr) && o_.pszDefaultExtension != NULL) {
        hr = dlg_->SetDefaultExtension(o_.pszDefaultExtension);
    }
    if (SUCCEEDED(hr) && o_.pszFolder != NULL) {
        // A folder that does not exist (or is no folder) leaves the dialog's own choice. The
        // host's folder wins over the one the platform remembers, or with
        // IMAGESAVE_DEFAULT_FOLDER is used only where it remembers none.
        IShellItem* folder = NULL;
        if (SUCCEEDED(SHCreateItemFromParsingName(o_.pszFolder, NULL, IID_IShellItem,
                                                  reinterpret_cast<void**>(&folder)))) {
            SFGAOF attributes = 0;
            if (SUCCEEDED(folder->GetAttributes(SFGAO_FOLDER, &attributes)) &&
                (attributes & SFGAO_FOLDER) != 0) {
                if ((o_.dwFlags & IMAGESAVE_DEFAULT_FOLDER) != 0) {
                    dlg_->SetDefaultFolder(folder);
                } else {
                    dlg_->SetFolder(folder);
                }
            }
            folder->Release();
        }
    }
    if (SUCCEEDED(hr)) hr = AddControls();
    if (SUCCEEDED(hr)) ApplyRule();

    DWORD cookie = 0;
    bool advised = false;
    AtExit unadvise([&] {
        if (advised) dialog->Unadvise(cookie);
    });
    AtExit unwatch([this] { Unwatch(); });
    if (SUCCEEDED(hr)) {
        hr = dlg_->Advise(static_cast<IFileDialogEvents*>(this), &cookie);
        advised = SUCCEEDED(hr);
    }
    if (SUCCEEDED(hr)) {
        Watch();  // without a timer the sizes are not linked, and nothing else is lost
        hr = dlg_->Show(o_.hwndOwner);
    }

    if (SUCCEEDED(hr) && !accepted_) hr = HRESULT_FROM_WIN32(ERROR_CANCELLED);
    if (SUCCEEDED(hr)) {
        const std::size_t bytes = (path_.size() + 1) * sizeof(char16_t);
        result->pszPath = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (result->pszPath == NULL) {
            hr = E_OUTOFMEMORY;
        } else {
            CopyMemory(result->pszPath, path_.c_str(), bytes);
            result->nFilterIndex = type_ + 1;
            result->nFileType = Code();
            result->nWidth = width_;
            result->nHeight = height_;
            result->nBitDepth = depth_;
            result->bCompressed = compressed_ ? TRUE : FALSE;
            result->nCompressPercent = percent_;
            result->bTransparent = transparent_ ? TRUE : FALSE;
        }
    }
    return hr;
}

}  // namespace

#ifdef IMAGESAVEW_BENCH_COUNTERS
ImageSaveWCounters& Counters() {
    static ImageSaveWCounters counters = {};
    return counters;
}
#endif

HRESULT RunSaveDialog(const IMAGESAVE_OPTIONS& options, IMAGESAVE_RESULT* result) noexcept {
    try {
        Held<SaveDialog> dialog(new SaveDialog(options));
        return dialog->Run(result);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace imagesavew

#ifdef IMAGESAVEW_BENCH_COUNTERS
extern "C" __declspec(dllexport) ImageSaveWCounters* __cdecl ImageSaveWBenchCounters(void) {
    return &imagesavew::Counters();
}
#endif
