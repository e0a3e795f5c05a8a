// The application/thread object, the process's module state and the chain of
// extension modules; the common controls the dialogs' templates use.
#include "afxwin.h"
#include "afxext.h"

#include <commctrl.h>

namespace {

CWinApp* g_pApp = nullptr;

AFX_MODULE_STATE& ModuleState() {
    // The host's state: its resources are those of the program's own module
    // until someone chooses another.
    static AFX_MODULE_STATE state = {GetModuleHandleA(nullptr), GetModuleHandleA(nullptr), nullptr};
    return state;
}

// Templates may hold a trackbar ("msctls_trackbar32"): the class is registered
// when this library is loaded.
struct CommonControlsInit {
    CommonControlsInit() {
        INITCOMMONCONTROLSEX icc;
        icc.dwSize = sizeof(icc);
        icc.dwICC = ICC_BAR_CLASSES;
        InitCommonControlsEx(&icc);
    }
} g_commonControlsInit;

}  // namespace

CWinThread::CWinThread() : m_pMainWnd(nullptr) {}
CWinThread::~CWinThread() {}
CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

CWinApp::CWinApp(LPCSTR) { g_pApp = this; }

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
}

CWinThread* AfxGetThread() { return g_pApp; }
CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : nullptr;
}

AFX_MODULE_STATE* AfxGetModuleState() { return &ModuleState(); }
HINSTANCE AfxGetResourceHandle() { return ModuleState().m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE hInstResource) {
    ModuleState().m_hCurrentResourceHandle = hInstResource;
}
HINSTANCE AfxGetInstanceHandle() { return ModuleState().m_hCurrentInstanceHandle; }

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!state.bInitialized) {
        state.hModule = hModule;
        state.hResource = hModule;
        state.bInitialized = TRUE;
    }
    return TRUE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_bSystem(bSystem), m_pNextDLL(nullptr) {
    AFX_MODULE_STATE& ms = ModuleState();
    m_pNextDLL = ms.m_pLibraryList;
    ms.m_pLibraryList = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    for (CDynLinkLibrary** pp = &ModuleState().m_pLibraryList; *pp; pp = &(*pp)->m_pNextDLL) {
        if (*pp == this) {
            *pp = m_pNextDLL;
            break;
        }
    }
}
