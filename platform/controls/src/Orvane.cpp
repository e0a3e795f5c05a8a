// The "Bevel" control and the registration of the library's classes.
#include "orvane.h"

#include <windows.h>
#include <commctrl.h>

namespace {

// RegisterBevel and kClassList share this one spelling, so the registered name and the listed name
// cannot drift apart.
const char kBevelClass[] = "Bevel";
const char* const kClassList[] = {kBevelClass};

// Looks the module up by this function's own address, which gives the module that contains
// BevelProc even when another one loaded it. The reference count is left unchanged, so the handle
// must not be released.
HMODULE ThisModule() {
    HMODULE hModule = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ThisModule), &hModule);
    return hModule;
}

// An etched line, two pixels high, across the whole width, centred vertically.
LRESULT CALLBACK BevelProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        int height = rc.bottom - rc.top;
        rc.top += height > 2 ? (height - 2) / 2 : 0;
        rc.bottom = rc.top + 2;
        DrawEdge(hdc, &rc, EDGE_ETCHED, BF_TOP);
        EndPaint(hWnd, &ps);
        return 0;
    }
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;  // a decoration: clicks go to what lies below
    // A decoration takes no focus, whatever its template says: it is no tab stop, and focus given
    // to it goes back where it came from (or on to the next control of the dialog).
    if (message == WM_CREATE) {
        const LONG style = GetWindowLongA(hWnd, GWL_STYLE);
        if (style & WS_TABSTOP) SetWindowLongA(hWnd, GWL_STYLE, style & ~WS_TABSTOP);
    } else if (message == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_STYLE)) {
        reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew &= ~static_cast<DWORD>(WS_TABSTOP);
        return 0;
    } else if (message == WM_SETFOCUS) {
        HWND from = reinterpret_cast<HWND>(wParam);
        if (from == nullptr || from == hWnd || !IsWindow(from)) {
            HWND parent = GetParent(hWnd);
            from = parent != nullptr ? GetNextDlgTabItem(parent, hWnd, FALSE) : nullptr;
        }
        if (from != nullptr && from != hWnd) SetFocus(from);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

bool RegisterBevel() {
    HMODULE hModule = ThisModule();
    // Not zeroed, so a value must be assigned to each field before registration.
    WNDCLASSEXA wc;
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;  // templates live in other modules
    wc.lpfnWndProc = BevelProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hModule;
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // Windows takes a system colour index plus 1 in place of a brush handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kBevelClass;
    wc.hIconSm = nullptr;
    // Registered already (an earlier call): that registration stands.
    return RegisterClassExA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

CCustomBaseEnum::CCustomBaseEnum() : m_ppszClasses(nullptr), m_nClasses(0) {}

CCustomBaseEnum::~CCustomBaseEnum() {}

// Points the object at a static array, so the destructor has nothing to free. Before this call the
// count is 0 and ClassNameAt gives null for any index.
void CCustomBaseEnum::InitClassList() {
    m_ppszClasses = kClassList;
    m_nClasses = static_cast<int>(sizeof(kClassList) / sizeof(kClassList[0]));
}

const char* CCustomBaseEnum::ClassNameAt(int nIndex) const {
    return (m_ppszClasses && nIndex >= 0 && nIndex < m_nClasses) ? m_ppszClasses[nIndex] : nullptr;
}

CBevelEnum::~CBevelEnum() {}

int RegisterAllControls() {
    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&icc);
    return RegisterBevel() ? 1 : 0;
}
