// Shared by the probe programs: report lines and the search for a mapped satellite.
#ifndef IMAGESAVE_TESTS_PROBESUPPORT_H
#define IMAGESAVE_TESTS_PROBESUPPORT_H

#include <windows.h>
#include <psapi.h>
#include <stdio.h>

#include <string>

#include "ProbeRun.h"

namespace probe {

inline void Report(const char* key, const std::string& value) { probeio::WriteLine(key, value); }
inline void Report(const char* key, bool value) { Report(key, std::string(value ? "1" : "0")); }
inline void Report(const char* key, long value) { Report(key, std::to_string(value)); }

inline std::string Utf8(const std::wstring& text)
{
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0, NULL, NULL);
    std::string s(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &s[0], size, NULL, NULL);
    return s;
}

// The file behind the mapping at address (the platform's device form of the path, UTF-8), or "".
inline std::string MappedFile(const void* address)
{
    static wchar_t name[32768];
    DWORD n = ::GetMappedFileNameW(::GetCurrentProcess(), const_cast<void*>(address), name, 32768);
    return n ? Utf8(std::wstring(name, n)) : std::string();
}

inline bool EndsWithNoCase(const std::string& s, const char* tail)
{
    size_t n = strlen(tail);
    return s.size() >= n && _stricmp(s.c_str() + s.size() - n, tail) == 0;
}

// Every mapping of a file named TavrinInt.dll in this process, by the mapped file's path ("" if none).
inline std::string FindSatelliteMapping()
{
    std::string found;
    const BYTE* p = NULL;
    MEMORY_BASIC_INFORMATION info;
    while (::VirtualQuery(p, &info, sizeof(info)) == sizeof(info)) {
        if (info.State == MEM_COMMIT && (info.Type == MEM_IMAGE || info.Type == MEM_MAPPED) &&
            info.BaseAddress == info.AllocationBase) {
            std::string file = MappedFile(info.BaseAddress);
            if (EndsWithNoCase(file, "\\TavrinInt.dll")) {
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
inline bool SatelliteCodeRan()
{
    char name[64];
    sprintf(name, "ImageSaveTraceSatellite-%lu", static_cast<unsigned long>(::GetCurrentProcessId()));
    HANDLE event = ::OpenEventA(SYNCHRONIZE, FALSE, name);
    if (event == NULL) return false;
    ::CloseHandle(event);
    return true;
}

} // namespace probe

#endif
