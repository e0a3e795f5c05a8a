// Library attach: registers imagesave.dll with the host's class library as an extension module and chooses
// the module that supplies the dialog templates and strings.

#include <afxext.h>

#include <new>
#include <string.h>

#include "ImageSaveModule.h"

HINSTANCE g_hInstance = NULL;
HINSTANCE g_hResource = NULL;

namespace {

AFX_EXTENSION_MODULE ImageSaveDLL = { FALSE, NULL, NULL };

const char kSatelliteName[] = "TavrinInt.dll";

// Writes "<folder of the module>\TavrinInt.dll" into path (size bytes). NULL is the host executable.
// FALSE when the module's path is unknown or the result would not fit; the path is then left empty.
BOOL SatellitePathBeside(HMODULE hModule, char* path, DWORD size)
{
    path[0] = '\0';
    DWORD length = ::GetModuleFileNameA(hModule, path, size);
    if (length == 0 || length >= size)   // unknown, or cut short (possibly without its terminating NUL)
    {
        path[0] = '\0';
        return FALSE;
    }
    path[length] = '\0';

    // The folder ends after the last separator; step by characters so that the trail byte of a
    // double-byte character is never taken for a backslash.
    DWORD folderLength = 0;
    for (DWORD i = 0; i < length; )
    {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (::IsDBCSLeadByte(c) && i + 1 < length)
        {
            i += 2;
            continue;
        }
        ++i;
        if (c == '\\' || c == '/')
            folderLength = i;
    }
    if (folderLength == 0 || folderLength + sizeof(kSatelliteName) > size)
    {
        path[0] = '\0';
        return FALSE;
    }
    memcpy(path + folderLength, kSatelliteName, sizeof(kSatelliteName));
    return TRUE;
}

// Maps the satellite as resources only: none of its code runs in the host.
HMODULE LoadSatelliteData(const char* path)
{
    HMODULE hModule = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    if (hModule == NULL && ::GetLastError() == ERROR_INVALID_PARAMETER)
        hModule = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);   // systems that lack the image form
    return hModule;
}

// The satellite TavrinInt.dll when it lies beside this library or beside the host executable, else this
// library. Only those two full paths are tried: never the bare name, the current folder or PATH, where a
// planted file could be picked up. A satellite, once loaded, stays loaded.
HINSTANCE LoadResourceModule()
{
    char path[MAX_PATH + 1];
    const HMODULE owners[] = { g_hInstance, NULL };
    for (HMODULE owner : owners)
    {
        if (!SatellitePathBeside(owner, path, sizeof(path)))
            continue;
        HMODULE hSatellite = LoadSatelliteData(path);
        if (hSatellite != NULL)
            return hSatellite;
    }
    return g_hInstance;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID /*lpReserved*/)
{
    if (dwReason != DLL_PROCESS_ATTACH)
        return TRUE;   // thread attach and detach and process detach change nothing

    AfxInitExtensionModule(ImageSaveDLL, hInstance);
    // Links the library into the host's chain of extension modules for good; the chain owns it.
    new (std::nothrow) CDynLinkLibrary(ImageSaveDLL, FALSE);

    g_hInstance = hInstance;
    g_hResource = LoadResourceModule();
    return TRUE;
}
