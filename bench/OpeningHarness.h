// What the opening benchmarks share: the clock, the host window that ends an opening at the
// dialog's first idle (and a failsafe that cancels one that never gets there), the hooks that count
// the windows and messages of an opening, and the helpers of their output.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchLists.h"

namespace opening {

// ---- Clock ---------------------------------------------------------------------------------

inline double& TicksPerMs() {
    static double ticks = 1.0;
    return ticks;
}

inline void Calibrate() {
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    TicksPerMs() = static_cast<double>(freq.QuadPart) / 1000.0;
}

inline LONGLONG Now() {
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return t.QuadPart;
}

inline double Ms(LONGLONG from, LONGLONG to) {
    return static_cast<double>(to - from) / TicksPerMs();
}

// ---- One opening -----------------------------------------------------------------------------

// What every opening records; a benchmark's marks derive from it.
struct Counts {
    LONGLONG ready;  // first idle of the modal loop
    long windows;    // windows created (traced openings)
    long sent;       // messages sent to a window procedure
    long retrieved;  // messages taken from the queue
    long paints;     // of which WM_PAINT
    bool timedOut;
};

// The opening in progress: where its counts go, whether it still waits for the first idle, and
// the host window that owns the dialog.
struct Opening {
    Counts* counts = nullptr;
    bool waiting = false;
    HWND host = NULL;
};
inline Opening& Running() {
    static Opening current;
    return current;
}
inline bool Waiting() { return Running().waiting; }

const UINT_PTR kFailsafeTimer = 1;
const UINT kFailsafeMs = 20000;

// The visible top-level dialog of this thread, for the failsafe.
inline BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The host window: the dialog manager reports the dialog's first idle to the owner with
// WM_ENTERIDLE; the owner then cancels it as its Cancel button would. A dialog that never goes
// idle is cancelled by the failsafe.
inline LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Opening& c = Running();
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && c.waiting) {
        c.counts->ready = Now();
        c.waiting = false;
        ::PostMessageW(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kFailsafeTimer && c.waiting) {
        c.waiting = false;
        c.counts->timedOut = true;
        HWND dialog = NULL;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog != NULL) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The host's main window, shown; NULL when it cannot be made.
inline HWND CreateHost(const wchar_t* className) {
    WNDCLASSW wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(NULL);
    wc.hCursor = ::LoadCursorW(NULL, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    HWND host = ::CreateWindowExW(0, className, L"Drawing", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                  NULL, NULL, wc.hInstance, NULL);
    if (host != NULL) {
        ::ShowWindow(host, SW_SHOWNORMAL);
        ::UpdateWindow(host);
    }
    Running().host = host;
    return host;
}

// Every opening has its own failsafe. `counts` are cleared by the caller.
inline void Begin(Counts& counts) {
    Opening& c = Running();
    c.counts = &counts;
    c.waiting = true;
    ::SetTimer(c.host, kFailsafeTimer, kFailsafeMs, NULL);
}

inline void End() {
    Opening& c = Running();
    ::KillTimer(c.host, kFailsafeTimer);
    c.waiting = false;
}

// ---- Tracing ----------------------------------------------------------------------------------
// Hooks on this thread that count the windows and messages of an opening. Under Wine a hook costs
// a round trip to the server per message, so the openings whose times are the result run
// without them.

inline LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && Waiting()) ++Running().counts->sent;
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

inline LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && Waiting()) ++Running().counts->windows;
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

inline LRESULT CALLBACK OnRetrieved(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && Waiting()) {
        ++Running().counts->retrieved;
        if (reinterpret_cast<const MSG*>(lParam)->message == WM_PAINT) ++Running().counts->paints;
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

class Tracing {
public:
    Tracing() {
        const DWORD thread = ::GetCurrentThreadId();
        m_hooks[0] = ::SetWindowsHookExW(WH_CALLWNDPROC, OnSent, NULL, thread);
        m_hooks[1] = ::SetWindowsHookExW(WH_CBT, OnCbt, NULL, thread);
        m_hooks[2] = ::SetWindowsHookExW(WH_GETMESSAGE, OnRetrieved, NULL, thread);
    }
    ~Tracing() {
        for (HHOOK h : m_hooks) {
            if (h != NULL) ::UnhookWindowsHookEx(h);
        }
    }
    Tracing(const Tracing&) = delete;
    Tracing& operator=(const Tracing&) = delete;

private:
    HHOOK m_hooks[3];
};

// ---- Output ---------------------------------------------------------------------------------

// "median (p25 to p75)"
inline std::string Spread(const std::vector<double>& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.1f to %.1f)", benchlists::Median(v),
                  benchlists::Quantile(v, 0.25), benchlists::Quantile(v, 0.75));
    return text;
}

// "3,50,500": the list sizes to measure.
inline std::vector<int> ParseSizes(const char* text) {
    std::vector<int> sizes;
    for (const char* p = text; *p != '\0';) {
        char* end = NULL;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        if (v > 0 && v <= 100000) sizes.push_back(static_cast<int>(v));
        p = (*end == ',') ? end + 1 : end;
    }
    return sizes;
}

}  // namespace opening
