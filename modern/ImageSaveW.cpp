// imagesavew.dll's one export: the arguments checked before anything is shown, COM initialised
// on the calling thread when it is not (and only that undone), then the dialog.
#include <windows.h>

#include <cstddef>

#include "SaveDialog.h"
#include "imagesavew.h"

namespace {

bool IsDepth(int depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32; }

HRESULT CheckOptions(const IMAGESAVE_OPTIONS& o) {
    if (o.cbSize != sizeof(IMAGESAVE_OPTIONS)) return E_INVALIDARG;
    if (o.pFilters == NULL || o.nFilters == 0) return E_INVALIDARG;
    for (UINT i = 0; i < o.nFilters; ++i) {
        if (o.pFilters[i].pszName == NULL || o.pFilters[i].pszSpec == NULL) return E_INVALIDARG;
    }
    if (o.nFilterIndex > o.nFilters) return E_INVALIDARG;
    if (!IsDepth(o.nBitDepth)) return E_INVALIDARG;
    return S_OK;
}

}  // namespace

extern "C" HRESULT WINAPI ImageSaveShowDialog(const IMAGESAVE_OPTIONS* pOptions,
                                              IMAGESAVE_RESULT* pResult) {
    // The path is NULL after every call that fails, wherever the caller's structure has it.
    if (pResult != NULL &&
        pResult->cbSize >= offsetof(IMAGESAVE_RESULT, pszPath) + sizeof pResult->pszPath) {
        pResult->pszPath = NULL;
    }
    if (pOptions == NULL || pResult == NULL) return E_POINTER;
    if (pResult->cbSize != sizeof(IMAGESAVE_RESULT)) return E_INVALIDARG;
    HRESULT hr = CheckOptions(*pOptions);
    if (FAILED(hr)) return hr;

    // S_OK and S_FALSE both count one initialisation of this thread, to be undone; a thread of
    // the multithreaded apartment gets RPC_E_CHANGED_MODE and nothing to undo.
    hr = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(hr)) return hr;
    hr = imagesavew::RunSaveDialog(*pOptions, pResult);
    if (FAILED(hr) && pResult->pszPath != NULL) {
        CoTaskMemFree(pResult->pszPath);
        pResult->pszPath = NULL;
    }
    CoUninitialize();
    return hr;
}
