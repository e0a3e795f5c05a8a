// Where the test programs find the build's libraries: everything in bin/, the sample satellite in
// satellite/ beside it, the tracing satellite of the tests in tests/resources/trace/.
#ifndef IMAGESAVE_TESTS_TESTPATHS_H
#define IMAGESAVE_TESTS_TESTPATHS_H

#include <windows.h>

#include <string>

namespace restest {

// The folder of this program, with a trailing backslash.
inline std::string ProgramFolder()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

inline std::string BesideProgram(const char* name) { return ProgramFolder() + name; }
inline std::string SampleSatellitePath() { return ProgramFolder() + "..\\satellite\\TavrinInt.dll"; }
inline std::string TraceSatellitePath() { return ProgramFolder() + "..\\tests\\resources\\trace\\TavrinInt.dll"; }

} // namespace restest

#endif
