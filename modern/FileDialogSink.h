// An event sink of the modern file dialog: one object that is both IFileDialogEvents and
// IFileDialogControlEvents, every event answered S_OK unless a derived class handles it, the
// overwrite and share-violation questions with the default response (the platform's own
// handling) written. The derived class keeps the reference count (AddRef, Release).
// Used by imagesavew.dll's dialog and by the benchmark's plain dialog.
#pragma once

#include <windows.h>
#include <shobjidl.h>

namespace imagesavew {

class FileDialogSink : public IFileDialogEvents, public IFileDialogControlEvents {
public:
    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == NULL) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFileDialogEvents)) {
            *ppv = static_cast<IFileDialogEvents*>(this);
        } else if (IsEqualIID(riid, IID_IFileDialogControlEvents)) {
            *ppv = static_cast<IFileDialogControlEvents*>(this);
        } else {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        static_cast<IFileDialogEvents*>(this)->AddRef();
        return S_OK;
    }

    // IFileDialogEvents
    STDMETHODIMP OnFileOk(IFileDialog*) override { return S_OK; }
    STDMETHODIMP OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    STDMETHODIMP OnFolderChange(IFileDialog*) override { return S_OK; }
    STDMETHODIMP OnSelectionChange(IFileDialog*) override { return S_OK; }
    STDMETHODIMP OnShareViolation(IFileDialog*, IShellItem*,
                                  FDE_SHAREVIOLATION_RESPONSE* response) override {
        if (response != NULL) *response = FDESVR_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP OnTypeChange(IFileDialog*) override { return S_OK; }
    STDMETHODIMP OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE* response) override {
        if (response != NULL) *response = FDEOR_DEFAULT;
        return S_OK;
    }

    // IFileDialogControlEvents
    STDMETHODIMP OnItemSelected(IFileDialogCustomize*, DWORD, DWORD) override { return S_OK; }
    STDMETHODIMP OnButtonClicked(IFileDialogCustomize*, DWORD) override { return S_OK; }
    STDMETHODIMP OnCheckButtonToggled(IFileDialogCustomize*, DWORD, BOOL) override { return S_OK; }
    STDMETHODIMP OnControlActivating(IFileDialogCustomize*, DWORD) override { return S_OK; }

protected:
    FileDialogSink() = default;
    ~FileDialogSink() = default;
    FileDialogSink(const FileDialogSink&) = delete;
    FileDialogSink& operator=(const FileDialogSink&) = delete;
};

}  // namespace imagesavew
