// Entry point of the tests' tracing satellite: when its code runs in a process, it creates the named
// event "ImageSaveTraceSatellite-<process id>" and keeps it open for the life of the process.
#include <windows.h>
#include <stdio.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        char name[64];
        sprintf(name, "ImageSaveTraceSatellite-%lu", static_cast<unsigned long>(::GetCurrentProcessId()));
        ::CreateEventA(NULL, TRUE, TRUE, name);
    }
    return TRUE;
}
