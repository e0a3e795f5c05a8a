// Where the test programs find the build's libraries: everything in bin/, the sample satellite in
// satellite/ beside it, the tracing satellite of the tests in tests/resources/trace/; and how the
// paths that probes report are compared.
#ifndef IMAGESAVE_TESTS_TESTPATHS_H
#define IMAGESAVE_TESTS_TESTPATHS_H

#include <windows.h>

#include <string>

namespace restest {

// The folder of module (of this program when NULL), with a trailing backslash.
inline std::string FolderOf(HMODULE module = NULL) {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Whether s ends with tail, letters of either case alike (as the platform compares file names).
inline bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() &&
           _stricmp(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

inline std::string BesideProgram(const char* name) { return FolderOf() + name; }
inline std::string SampleSatellitePath() { return FolderOf() + "..\\satellite\\TavrinInt.dll"; }
inline std::string TraceSatellitePath() {
    return FolderOf() + "..\\tests\\resources\\trace\\TavrinInt.dll";
}
// The satellites of the bad-input tests that lack some of the resources (NoExtendedTemplates, NoWarningStrings).
inline std::string IncompleteSatellitePath(const char* name) {
    return FolderOf() + "..\\tests\\sessions\\satellites\\" + name + "\\TavrinInt.dll";
}

}  // namespace restest

#endif
