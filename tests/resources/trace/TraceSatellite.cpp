// Entry point of the tests' tracing satellite: when its code runs in a process, it creates the named
// event of TraceEventName for that process and keeps it open for the life of the process.
#include <windows.h>

#include "TraceEvent.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        ::CreateEventA(NULL, TRUE, TRUE, restest::TraceEventName(::GetCurrentProcessId()).c_str());
    return TRUE;
}
