// Shared by the probe programs: report lines and the search for a mapped satellite.
#ifndef IMAGESAVE_TESTS_PROBESUPPORT_H
#define IMAGESAVE_TESTS_PROBESUPPORT_H

#include <windows.h>
#include <psapi.h>

#include <string>

#include "ProbeRun.h"
#include "TestPaths.h"
#include "trace/TraceEvent.h"

namespace probe {

inline void Report(const char* key, const std::string& value) { probeio::WriteLine(key, value); }
inline void Report(const char* key, bool value) { Report(key, std::string(value ? "1" : "0")); }
inline void Report(const char* key, long value) { Report(key, std::to_string(value)); }

// The file behind the mapping at address (the platform's device form of the path, UTF-8), or "".
inline std::string MappedFile(const void* address) {
    static wchar_t name[32768];
    DWORD n = ::GetMappedFileNameW(::GetCurrentProcess(), const_cast<void*>(address), name, 32768);
    return n ? probeio::Narrow(std::wstring(name, n), CP_UTF8) : std::string();
}

// Every mapping of a file named TavrinInt.dll in this process, by the mapped file's path ("" if none).
inline std::string FindSatelliteMapping() {
    std::string found;
    const BYTE* p = NULL;
    MEMORY_BASIC_INFORMATION info;
    while (::VirtualQuery(p, &info, sizeof(info)) == sizeof(info)) {
        if (info.State == MEM_COMMIT && (info.Type == MEM_IMAGE || info.Type == MEM_MAPPED) &&
            info.BaseAddress == info.AllocationBase) {
            std::string file = MappedFile(info.BaseAddress);
            if (restest::EndsWithNoCase(file, "\\TavrinInt.dll")) {
                if (!found.empty()) found += ";";
                found += file;
            }
        }
        const BYTE* next = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
        if (next <= p) break;
        p = next;
    }
    return found;
}

// The trace that the test satellite's entry point leaves when its code runs in this process.
inline bool SatelliteCodeRan() {
    HANDLE event =
        ::OpenEventA(SYNCHRONIZE, FALSE, restest::TraceEventName(::GetCurrentProcessId()).c_str());
    if (event == NULL) return false;
    ::CloseHandle(event);
    return true;
}

}  // namespace probe

#endif
