/* imagesavew.h: the image save dialog as a C interface, in UTF-16, on the platform's modern
   file save dialog (imagesavew.dll), for Windows 7 or later (and Wine 8). Compiles as C99 and as
   C++. The structures only ever grow at their end; cbSize tells the library which version the
   caller filled in. */
#ifndef IMAGESAVEW_H
#define IMAGESAVEW_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IMAGESAVE_OVERWRITE_PROMPT 0x0001u  /* ask before replacing an existing file */
#define IMAGESAVE_FIXED_SIZE       0x0002u  /* size shown but not editable; the fixed-size class's rule */
#define IMAGESAVE_HIDE_TRANSPARENT 0x0004u  /* no Transparent control */

typedef struct IMAGESAVE_FILTER { LPCWSTR pszName; LPCWSTR pszSpec; int nFileType; } IMAGESAVE_FILTER;

typedef struct IMAGESAVE_OPTIONS {
    DWORD cbSize; HWND hwndOwner; LPCWSTR pszTitle;
    const IMAGESAVE_FILTER *pFilters; UINT nFilters;
    UINT nFilterIndex;                 /* 1-based; 0: by the initial name's extension, else the first */
    LPCWSTR pszFolder, pszFileName, pszDefaultExtension;   /* each may be NULL; extension without '.' */
    DWORD dwFlags;
    int nWidth, nHeight; UINT nAspectWidth, nAspectHeight; /* 0, 0: not linked */
    int nMaxWidth, nMaxHeight;         /* larger gets the large-image warning; 0: no limit */
    int nBitDepth; BOOL bCompressed; int nCompressPercent; BOOL bTransparent;
} IMAGESAVE_OPTIONS;

typedef struct IMAGESAVE_RESULT {
    DWORD cbSize; LPWSTR pszPath;      /* the full path, freed by the caller with CoTaskMemFree */
    UINT nFilterIndex; int nFileType;
    int nWidth, nHeight, nBitDepth; BOOL bCompressed; int nCompressPercent; BOOL bTransparent;
} IMAGESAVE_RESULT;

/* S_OK: a file was chosen, every result field set. HRESULT_FROM_WIN32(ERROR_CANCELLED):
   cancelled, pszPath NULL. E_POINTER / E_INVALIDARG: bad arguments, nothing shown.
   RPC_E_CHANGED_MODE: called on a thread of the multithreaded apartment. Any other error is the
   platform's (REGDB_E_CLASSNOTREG where it has no modern dialog). */
HRESULT WINAPI ImageSaveShowDialog(const IMAGESAVE_OPTIONS *pOptions, IMAGESAVE_RESULT *pResult);

#ifdef __cplusplus
}
#endif

#endif /* IMAGESAVEW_H */
