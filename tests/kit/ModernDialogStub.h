// The modern save dialog as the tests of imagesavew.dll hand it out: a class object of the test's
// own for CLSID_FileSaveDialog (registered on the test's thread with CoRegisterClassObject, where
// CoCreateInstance takes it) that makes the real dialog through comdlg32's DllGetClassObject and
// keeps one reference to each dialog back, so that a test can tell that the DLL released every
// reference it took (the release of that one gives 0).
// With quirks set, each dialog comes wrapped in a stub of another platform than Wine's: it forwards
// every call to the real dialog but for the ones it changes (a type index ignored while shown,
// another window for IOleWindow, a result that fails or gives another path, the default extension
// appended as documented), and it can put the
// platform's overwrite and share-violation questions to the sink the DLL advised.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>

namespace moderntest {

// How the stub differs from the real dialog.
struct DialogQuirks {
    // SetFileTypeIndex after Show answers S_OK and does nothing.
    bool ignoreTypeIndexWhileShown = false;
    // IOleWindow gives this window, not the dialog's.
    HWND window = NULL;
    // GetResult fails with this.
    HRESULT resultError = S_OK;
    // The result item has no file system path.
    bool resultWithoutPath = false;
    // The result item's path, where not empty.
    std::wstring resultPath;
    // The result is the folder and the name, with the default extension appended to a name
    // without one, as the platform's documentation describes it (Wine 8 appends the type's first
    // extension instead, and nothing for a wildcard type).
    bool appendDefaultExtension = false;
};

// A result item of the stub's: its file system path is `path`, or it has none.
class StubItem final : public IShellItem {
public:
    StubItem(std::wstring path, bool withPath) : path_(std::move(path)), withPath_(withPath) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IShellItem) {
            *out = static_cast<IShellItem*>(this);
            AddRef();
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long n = --refs_;
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void** out) override {
        *out = NULL;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem** out) override {
        *out = NULL;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN, LPWSTR* out) override {
        *out = NULL;
        if (!withPath_) return E_INVALIDARG;  // what an item outside the file system answers
        const size_t bytes = (path_.size() + 1) * sizeof(wchar_t);
        *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (*out == NULL) return E_OUTOFMEMORY;
        CopyMemory(*out, path_.c_str(), bytes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF* out) override {
        *out = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int* order) override {
        *order = 1;
        return E_NOTIMPL;
    }

private:
    ~StubItem() = default;
    std::wstring path_;
    bool withPath_;
    long refs_ = 1;
};

// The real dialog behind a stub with the quirks.
class StubDialog final : public IFileSaveDialog {
public:
    StubDialog(IFileSaveDialog* real, const DialogQuirks& quirks) : real_(real), quirks_(quirks) {
        real_->AddRef();
    }

    // Whether the DLL released the stub (its last reference went).
    bool Released() const { return refs_ == 0; }
    // The answers the DLL's sink gives to the platform's questions, each asked with a response
    // that is none of the defined ones; -1 when no sink is advised.
    int AskOverwrite() {
        if (sink_ == NULL) return -1;
        FDE_OVERWRITE_RESPONSE response = static_cast<FDE_OVERWRITE_RESPONSE>(0x5A5A);
        sink_->OnOverwrite(this, NULL, &response);
        return static_cast<int>(response);
    }
    int AskShareViolation() {
        if (sink_ == NULL) return -1;
        FDE_SHAREVIOLATION_RESPONSE response = static_cast<FDE_SHAREVIOLATION_RESPONSE>(0x5A5A);
        sink_->OnShareViolation(this, NULL, &response);
        return static_cast<int>(response);
    }
    // How many times the DLL asked for the result.
    int ResultCalls() const { return resultCalls_; }

    // IUnknown: the stub's own interfaces, its window where it has one, the rest the real one's.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IModalWindow || iid == IID_IFileDialog ||
            iid == IID_IFileSaveDialog) {
            *out = static_cast<IFileSaveDialog*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == IID_IOleWindow && quirks_.window != NULL) {
            *out = static_cast<IOleWindow*>(&window_);
            AddRef();
            return S_OK;
        }
        return real_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long n = --refs_;
        if (n == 0) {
            real_->Release();
            real_ = NULL;
        }
        return static_cast<ULONG>(n);  // the object itself lives as long as its factory
    }

    // IModalWindow
    HRESULT STDMETHODCALLTYPE Show(HWND owner) override {
        shown_ = true;
        const HRESULT hr = real_->Show(owner);
        shown_ = false;
        return hr;
    }

    // IFileDialog
    HRESULT STDMETHODCALLTYPE SetFileTypes(UINT n, const COMDLG_FILTERSPEC* specs) override {
        return real_->SetFileTypes(n, specs);
    }
    HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT index) override {
        if (shown_ && quirks_.ignoreTypeIndexWhileShown) return S_OK;
        return real_->SetFileTypeIndex(index);
    }
    HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT* index) override {
        return real_->GetFileTypeIndex(index);
    }
    HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents* sink, DWORD* cookie) override {
        const HRESULT hr = real_->Advise(sink, cookie);
        if (SUCCEEDED(hr)) sink_ = sink;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        sink_ = NULL;
        return real_->Unadvise(cookie);
    }
    HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS o) override {
        return real_->SetOptions(o);
    }
    HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* o) override {
        return real_->GetOptions(o);
    }
    HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem* i) override {
        return real_->SetDefaultFolder(i);
    }
    HRESULT STDMETHODCALLTYPE SetFolder(IShellItem* i) override { return real_->SetFolder(i); }
    HRESULT STDMETHODCALLTYPE GetFolder(IShellItem** i) override { return real_->GetFolder(i); }
    HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem** i) override {
        return real_->GetCurrentSelection(i);
    }
    HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR name) override {
        return real_->SetFileName(name);
    }
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR* name) override {
        return real_->GetFileName(name);
    }
    HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR title) override { return real_->SetTitle(title); }
    HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR text) override {
        return real_->SetOkButtonLabel(text);
    }
    HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR text) override {
        return real_->SetFileNameLabel(text);
    }
    HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override {
        ++resultCalls_;
        *item = NULL;
        if (FAILED(quirks_.resultError)) return quirks_.resultError;
        if (quirks_.resultWithoutPath || !quirks_.resultPath.empty()) {
            *item = new StubItem(quirks_.resultPath, !quirks_.resultWithoutPath);
            return S_OK;
        }
        if (quirks_.appendDefaultExtension) {
            *item = new StubItem(WithDefaultExtension(), true);
            return S_OK;
        }
        return real_->GetResult(item);
    }
    HRESULT STDMETHODCALLTYPE AddPlace(IShellItem* i, FDAP where) override {
        return real_->AddPlace(i, where);
    }
    HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR ext) override {
        defaultExtension_ = ext != NULL ? ext : L"";
        return real_->SetDefaultExtension(ext);
    }
    HRESULT STDMETHODCALLTYPE Close(HRESULT hr) override { return real_->Close(hr); }
    HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID guid) override {
        return real_->SetClientGuid(guid);
    }
    HRESULT STDMETHODCALLTYPE ClearClientData() override { return real_->ClearClientData(); }
    HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter* f) override {
        return real_->SetFilter(f);
    }

    // IFileSaveDialog
    HRESULT STDMETHODCALLTYPE SetSaveAsItem(IShellItem* i) override {
        return real_->SetSaveAsItem(i);
    }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyStore* p) override {
        return real_->SetProperties(p);
    }
    HRESULT STDMETHODCALLTYPE SetCollectedProperties(IPropertyDescriptionList* l,
                                                     WINBOOL append) override {
        return real_->SetCollectedProperties(l, append);
    }
    HRESULT STDMETHODCALLTYPE GetProperties(IPropertyStore** p) override {
        return real_->GetProperties(p);
    }
    HRESULT STDMETHODCALLTYPE ApplyProperties(IShellItem* i, IPropertyStore* p, HWND w,
                                              IFileOperationProgressSink* s) override {
        return real_->ApplyProperties(i, p, w, s);
    }

private:
    // The current folder, '\', the name, and '.' and the default extension where the name has no
    // extension.
    std::wstring WithDefaultExtension() {
        std::wstring path;
        IShellItem* folder = NULL;
        if (SUCCEEDED(real_->GetFolder(&folder)) && folder != NULL) {
            LPWSTR text = NULL;
            if (SUCCEEDED(folder->GetDisplayName(SIGDN_FILESYSPATH, &text)) && text != NULL) {
                path = text;
            }
            CoTaskMemFree(text);
            folder->Release();
        }
        LPWSTR name = NULL;
        if (SUCCEEDED(real_->GetFileName(&name)) && name != NULL) {
            const std::wstring n = name;
            path += (path.empty() || path.back() == L'\\' ? L"" : L"\\") + n;
            if (n.find(L'.') == std::wstring::npos && !defaultExtension_.empty()) {
                path += L"." + defaultExtension_;
            }
        }
        CoTaskMemFree(name);
        return path;
    }

    // The stub's window, for IOleWindow.
    class Window : public IOleWindow {
    public:
        explicit Window(StubDialog& owner) : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
            return owner_.QueryInterface(iid, out);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
            *w = owner_.quirks_.window;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    private:
        StubDialog& owner_;
    };

    IFileSaveDialog* real_;
    DialogQuirks quirks_;
    Window window_{*this};
    IFileDialogEvents* sink_ = NULL;
    std::wstring defaultExtension_;
    long refs_ = 1;
    bool shown_ = false;
    int resultCalls_ = 0;
};

class DialogFactory : public IClassFactory {
public:
    HRESULT Load() {
        HMODULE comdlg = LoadLibraryW(L"comdlg32.dll");
        if (comdlg == NULL) return HRESULT_FROM_WIN32(GetLastError());
        typedef HRESULT(WINAPI * GetClassObject)(REFCLSID, REFIID, void**);
        GetClassObject get = reinterpret_cast<GetClassObject>(
            reinterpret_cast<void*>(GetProcAddress(comdlg, "DllGetClassObject")));
        if (get == NULL) return E_NOINTERFACE;
        return get(CLSID_FileSaveDialog, IID_IClassFactory, reinterpret_cast<void**>(&real_));
    }
    ~DialogFactory() {
        delete stub_;
        if (real_ != NULL) real_->Release();
    }
    DialogFactory() = default;
    DialogFactory(const DialogFactory&) = delete;
    DialogFactory& operator=(const DialogFactory&) = delete;

    // The dialogs made from now on come as stubs with these quirks (none: a stub that only
    // forwards, and asks the platform's questions).
    void SetQuirks(const DialogQuirks& quirks) {
        quirks_ = quirks;
        stubbed_ = true;
    }
    // The stub of the dialog last made, while the factory keeps it (NULL when none).
    StubDialog* Stub() const { return stub_; }

    // The reference kept back from the dialog last made, handed to the caller (NULL when none).
    IUnknown* TakeHeld() {
        IUnknown* h = held_;
        held_ = NULL;
        return h;
    }
    int Made() const { return made_; }
    ULONG References() const { return refs_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the test's stack
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = NULL;
        if (outer != NULL) return CLASS_E_NOAGGREGATION;
        if (real_ == NULL || held_ != NULL) return E_UNEXPECTED;  // one dialog at a time
        IUnknown* made = NULL;
        HRESULT hr = real_->CreateInstance(NULL, IID_IUnknown, reinterpret_cast<void**>(&made));
        if (FAILED(hr)) return hr;
        if (stubbed_) {
            IFileSaveDialog* dialog = NULL;
            hr = made->QueryInterface(IID_IFileSaveDialog, reinterpret_cast<void**>(&dialog));
            if (SUCCEEDED(hr)) {
                delete stub_;
                stub_ = new StubDialog(dialog, quirks_);
                dialog->Release();
                hr = stub_->QueryInterface(iid, out);
                stub_->Release();  // the caller's reference is the one left
            }
        } else {
            hr = made->QueryInterface(iid, out);
        }
        if (SUCCEEDED(hr)) {
            held_ = made;  // the test's reference
            ++made_;
        } else {
            made->Release();
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    IClassFactory* real_ = NULL;
    IUnknown* held_ = NULL;
    StubDialog* stub_ = NULL;
    DialogQuirks quirks_;
    bool stubbed_ = false;
    int made_ = 0;
    ULONG refs_ = 1;
};

// The factory registered for CLSID_FileSaveDialog on this thread while it lives.
class RegisteredFactory {
public:
    RegisteredFactory() {
        loaded_ = factory_.Load();
        if (SUCCEEDED(loaded_)) {
            loaded_ = CoRegisterClassObject(CLSID_FileSaveDialog, &factory_, CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &cookie_);
        }
    }
    ~RegisteredFactory() {
        if (SUCCEEDED(loaded_)) CoRevokeClassObject(cookie_);
    }
    RegisteredFactory(const RegisteredFactory&) = delete;
    RegisteredFactory& operator=(const RegisteredFactory&) = delete;
    HRESULT Registered() const { return loaded_; }
    DialogFactory& operator*() { return factory_; }
    DialogFactory* operator->() { return &factory_; }

private:
    DialogFactory factory_;
    HRESULT loaded_ = E_FAIL;
    DWORD cookie_ = 0;
};

}  // namespace moderntest
