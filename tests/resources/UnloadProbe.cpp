// Loads imagesave.dll by the full path given (its libraries from beside it), reports the satellite that the
// library mapped, unloads the library again and reports whether the satellite stays mapped.
//   unload_probe PATH-OF-imagesave.dll

#include <windows.h>
#include <shellapi.h>

#include "ProbeSupport.h"

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == NULL || argc < 2) return 2;
    HMODULE library = ::LoadLibraryExW(argv[1], NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    probe::Report("library_loaded", library != NULL);
    if (library == NULL) {
        probe::Report("error", static_cast<long>(::GetLastError()));
        return 1;
    }
    static wchar_t file[32768];
    DWORD n = ::GetModuleFileNameW(library, file, 32768);
    probe::Report("library_file", probeio::Narrow(std::wstring(file, n < 32768 ? n : 0), CP_UTF8));
    probe::Report("satellite_mapped_while_loaded", probe::FindSatelliteMapping());
    probe::Report("library_freed", ::FreeLibrary(library) != FALSE);
    probe::Report("library_gone", ::GetModuleHandleA("imagesave.dll") == NULL);
    probe::Report("satellite_mapped_after_unload", probe::FindSatelliteMapping());
    return 0;
}
