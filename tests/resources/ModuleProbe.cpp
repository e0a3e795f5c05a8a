// A small host of imagesave.dll, started by the module tests in folders they lay out. It reports which
// module supplies the library's resources, as key=value lines on its output.
//   module_probe [--run-satellite-code]

#include <ImageSaveExt.h>
#include <afxext.h>

#include <string.h>

#include "DialogTemplate.h"
#include "ImageSaveIds.h"
#include "ProbeSupport.h"

namespace {

// The resource module that a new dialog object is given.
HINSTANCE DialogResourceModule() {
    CImageSaveExt dialog;
    return dialog.m_ofn.hInstance;
}

long ChainEntriesOf(HMODULE module) {
    long n = 0;
    for (CDynLinkLibrary* p = AfxGetModuleState()->m_pLibraryList; p != NULL; p = p->m_pNextDLL)
        if (p->m_hModule == module) ++n;
    return n;
}

DWORD WINAPI Idle(LPVOID) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    bool runSatelliteCode = argc > 1 && strcmp(argv[1], "--run-satellite-code") == 0;
    HMODULE library = ::GetModuleHandleA("imagesave.dll");
    probe::Report("library_loaded", library != NULL);
    if (library == NULL) return 1;

    HINSTANCE resource = DialogResourceModule();
    probe::Report("resource_is_library", resource == library);
    probe::Report("satellite_mapped", probe::FindSatelliteMapping());
    if (resource != library && resource != NULL) {
        // The satellite's own mapping (a data-file handle carries flags in its low bits).
        const void* base = reinterpret_cast<const void*>(reinterpret_cast<ULONG_PTR>(resource) &
                                                         ~static_cast<ULONG_PTR>(3));
        probe::Report("resource_file", probe::MappedFile(base));
    }
    probe::Report("library_chain_entries", ChainEntriesOf(library));

    wchar_t text[512] = L"";
    int n = ::LoadStringW(resource, IDS_FILENAME_TOO_LONG, text, 512);
    probe::Report("string_3605", restest::Narrow(std::wstring(text, n > 0 ? n : 0)));
    restest::DialogTemplate dialog;
    std::string error;
    if (restest::LoadDialogTemplate(resource, IDD_IMAGESAVE_EXPLORER, dialog, error) &&
        dialog.items.size() > 2)
        probe::Report("template_129_depth_text", restest::Narrow(dialog.items[2].text.text));
    else
        probe::Report("template_129_depth_text", "error: " + error);

    probe::Report("satellite_code_ran", probe::SatelliteCodeRan());

    // Threads starting and ending in the host: the library's entry sees their attach and detach.
    for (int i = 0; i < 2; ++i) {
        HANDLE thread = ::CreateThread(NULL, 0, Idle, NULL, 0, NULL);
        if (thread != NULL) {
            ::WaitForSingleObject(thread, INFINITE);
            ::CloseHandle(thread);
        }
    }
    probe::Report("resource_same_after_threads", DialogResourceModule() == resource);
    probe::Report("library_chain_entries_after_threads", ChainEntriesOf(library));

    if (runSatelliteCode) {
        // Control of the trace itself: loading the satellite as code does leave it.
        HMODULE code = ::LoadLibraryA((restest::FolderOf(library) + "TavrinInt.dll").c_str());
        probe::Report("satellite_code_ran_when_loaded_as_code",
                      code != NULL && probe::SatelliteCodeRan());
    }
    return 0;
}
