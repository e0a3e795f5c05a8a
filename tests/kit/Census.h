// Counts of what a process holds, for the leak tests: its live windows (children included), the
// windows of this thread, and the bytes in use on every heap.
#pragma once

#include <windows.h>

namespace census {

inline int CountTree(HWND w) {
    int n = 1;
    for (HWND c = ::GetWindow(w, GW_CHILD); c != NULL; c = ::GetWindow(c, GW_HWNDNEXT))
        n += CountTree(c);
    return n;
}

namespace detail {
inline BOOL CALLBACK AddProcessWindow(HWND w, LPARAM lp) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    if (pid == ::GetCurrentProcessId()) *reinterpret_cast<int*>(lp) += CountTree(w);
    return TRUE;
}
inline BOOL CALLBACK AddThreadWindow(HWND w, LPARAM lp) {
    *reinterpret_cast<int*>(lp) += CountTree(w);
    return TRUE;
}
}  // namespace detail

inline int ProcessWindows() {
    int n = 0;
    ::EnumWindows(&detail::AddProcessWindow, reinterpret_cast<LPARAM>(&n));
    return n;
}

inline int ThreadWindows() {
    int n = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &detail::AddThreadWindow,
                        reinterpret_cast<LPARAM>(&n));
    return n;
}

inline long long HeapBytesInUse() {
    HANDLE heaps[256];
    const DWORD count = ::GetProcessHeaps(256, heaps);
    long long total = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!::HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = NULL;
        while (::HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        }
        ::HeapUnlock(heaps[i]);
    }
    return total;
}

}  // namespace census
