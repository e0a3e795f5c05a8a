// afxlite: extension modules (libraries whose classes and resources join the host's).
#ifndef AFXLITE_AFXEXT_H
#define AFXLITE_AFXEXT_H

#include "afxwin.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// Records the module once; always succeeds.
AFXLITE_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Links the module into the process's chain of extension modules for as long
// as the object lives.
class AFXLITE_API CDynLinkLibrary {
public:
    CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};

#endif  // AFXLITE_AFXEXT_H
