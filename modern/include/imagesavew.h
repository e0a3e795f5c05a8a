/* imagesavew.h: the image save dialog as a C interface, in UTF-16, on the platform's modern
   file save dialog (imagesavew.dll), for Windows 7 or later (and Wine 8). Compiles as C99 and as
   C++. The structures only ever grow at their end; cbSize tells the library which version the
   caller filled in: a 1.0 host's IMAGESAVE_OPTIONS_SIZE_1_0 or sizeof(IMAGESAVE_OPTIONS). */
#ifndef IMAGESAVEW_H
#define IMAGESAVEW_H

#include <stddef.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IMAGESAVE_OVERWRITE_PROMPT 0x0001u  /* ask before replacing an existing file */
#define IMAGESAVE_FIXED_SIZE       0x0002u  /* size shown but not editable; the fixed-size class's rule */
#define IMAGESAVE_HIDE_TRANSPARENT 0x0004u  /* no Transparent control */
#define IMAGESAVE_DEFAULT_FOLDER 0x0008u  /* pszFolder only where the platform remembers no folder for this host */

#define IMAGESAVE_VERSION_MAJOR 1
#define IMAGESAVE_VERSION_MINOR 1

#define IMAGESAVE_DEPTH_8  0x01u
#define IMAGESAVE_DEPTH_16 0x02u
#define IMAGESAVE_DEPTH_24 0x04u
#define IMAGESAVE_DEPTH_32 0x08u
#define IMAGESAVE_FORMAT_PERCENT    0x0001u  /* the percentage shows while Compressed is checked */
#define IMAGESAVE_FORMAT_SIZE_CHECK 0x0002u  /* sizes above the limits get the large-image warning */
typedef struct IMAGESAVE_FORMAT {  /* a file-type code described by the host */
    int nFileType;                 /* the code of the filters it describes */
    DWORD dwDepths;                /* IMAGESAVE_DEPTH_* offered; 0: no image attributes */
    DWORD dwCompressedDepths;      /* with these depths "Compressed" can be changed */
    DWORD dwTransparentDepths;     /* with these depths "Transparent" can be changed */
    DWORD dwFlags;                 /* IMAGESAVE_FORMAT_* */
} IMAGESAVE_FORMAT;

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
    /* 1.1 */
    LPCWSTR pszLargeImageWarning;       /* NULL: the DLL's own text in the dialog's language */
    const IMAGESAVE_FORMAT *pFormats; UINT nFormats;  /* host-described codes; the first wins */
    LANGID wLanguage;                   /* 0: the user's preferred UI languages */
    GUID guidClient;                    /* all zero: none */
} IMAGESAVE_OPTIONS;

/* The size of the structure as interface 1.0 knew it: a 1.0 host's cbSize, and still accepted. */
#define IMAGESAVE_OPTIONS_SIZE_1_0 ((DWORD)offsetof(IMAGESAVE_OPTIONS, pszLargeImageWarning))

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

/* The version of the interface this DLL implements. */
DWORD WINAPI ImageSaveGetVersion(void); /* MAKELONG(minor, major) */

#ifdef __cplusplus
}
#endif

#endif /* IMAGESAVEW_H */
