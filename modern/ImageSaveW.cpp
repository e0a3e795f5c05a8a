// imagesavew.dll's exports: the interface's version, and the dialog: the arguments checked before
// anything is shown, COM initialised on the calling thread when it is not (and only that undone),
// then the dialog.
#include <windows.h>

#include <cstddef>
#include <cstring>

#include "SaveDialog.h"
#include "imagesavew.h"

namespace {

bool IsDepth(int depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32; }

// The caller's options as a whole structure of this version: the fields a 1.0 caller's structure
// ends before are zero, their defaults. Only the sizes of a version are taken, and no byte past
// the caller's cbSize is read.
HRESULT CopyOptions(const IMAGESAVE_OPTIONS* from, IMAGESAVE_OPTIONS* to) {
    const DWORD size = from->cbSize;
    if (size != IMAGESAVE_OPTIONS_SIZE_1_0 && size != sizeof(IMAGESAVE_OPTIONS)) {
        return E_INVALIDARG;
    }
    std::memset(to, 0, sizeof *to);
    std::memcpy(to, from, size);
    return S_OK;
}

HRESULT CheckOptions(const IMAGESAVE_OPTIONS& o) {
    if (o.pFilters == NULL || o.nFilters == 0) return E_INVALIDARG;
    for (UINT i = 0; i < o.nFilters; ++i) {
        if (o.pFilters[i].pszName == NULL || o.pFilters[i].pszSpec == NULL) return E_INVALIDARG;
    }
    if (o.nFilterIndex > o.nFilters) return E_INVALIDARG;
    if (!IsDepth(o.nBitDepth)) return E_INVALIDARG;
    // The formats the host describes: a list wherever it counts entries, each one the rule can
    // follow (known depths, Compressed's and Transparent's among those offered).
    if (o.nFormats > 0 && o.pFormats == NULL) return E_INVALIDARG;
    for (UINT i = 0; i < o.nFormats; ++i) {
        if (imagesave::CheckFormat(imagesavew::Description(o.pFormats[i])) !=
            imagesave::FormatProblem::kFormatOk) {
            return E_INVALIDARG;
        }
    }
    return S_OK;
}

}  // namespace

extern "C" DWORD WINAPI ImageSaveGetVersion(void) {
    return MAKELONG(IMAGESAVE_VERSION_MINOR, IMAGESAVE_VERSION_MAJOR);
}

extern "C" HRESULT WINAPI ImageSaveShowDialog(const IMAGESAVE_OPTIONS* pOptions,
                                              IMAGESAVE_RESULT* pResult) {
    // The path is NULL after every call that fails, wherever the caller's structure has it.
    if (pResult != NULL &&
        pResult->cbSize >= offsetof(IMAGESAVE_RESULT, pszPath) + sizeof pResult->pszPath) {
        pResult->pszPath = NULL;
    }
    if (pOptions == NULL || pResult == NULL) return E_POINTER;
    if (pResult->cbSize != sizeof(IMAGESAVE_RESULT)) return E_INVALIDARG;
    IMAGESAVE_OPTIONS options;
    HRESULT hr = CopyOptions(pOptions, &options);
    if (SUCCEEDED(hr)) hr = CheckOptions(options);
    if (FAILED(hr)) return hr;

    // S_OK and S_FALSE both count one initialisation of this thread, to be undone; a thread of
    // the multithreaded apartment gets RPC_E_CHANGED_MODE and nothing to undo.
    hr = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(hr)) return hr;
    hr = imagesavew::RunSaveDialog(options, pResult);
    if (FAILED(hr) && pResult->pszPath != NULL) {
        CoTaskMemFree(pResult->pszPath);
        pResult->pszPath = NULL;
    }
    CoUninitialize();
    return hr;
}
