// Library attach: registers imagesave.dll with the host's class library as an extension module and chooses
// the module that supplies the dialog templates and strings.

#include <afxext.h>

#include <new>
#include <string.h>

#include "ImageSaveIds.h"
#include "ImageSaveModule.h"

HINSTANCE g_hInstance = NULL;
HINSTANCE g_hResource = NULL;

namespace {

AFX_EXTENSION_MODULE ImageSaveDLL = {FALSE, NULL, NULL};

const wchar_t kSatelliteName[] = L"TavrinInt.dll";
const DWORD kSatelliteNameSize =
    sizeof(kSatelliteName) / sizeof(kSatelliteName[0]);  // with the NUL
const DWORD kLongestPath = 32768;  // the platform's limit for a path, in UTF-16 units
const DWORD kPrefixRoom = 6;       // "\\?\UNC\server..." is 6 longer than "\\server..."

// Gives a path of MAX_PATH or more the form that the platform opens at any length: "\\?\C:\..." or
// "\\?\UNC\server\...". path has room for kPrefixRoom more characters.
void AllowLongPath(wchar_t* path, DWORD length) {
    if (length < MAX_PATH || wcsncmp(path, L"\\\\?\\", 4) == 0) return;
    if (path[0] != L'\0' && path[1] == L':') {
        memmove(path + 4, path, (length + 1) * sizeof(wchar_t));
        memcpy(path, L"\\\\?\\", 4 * sizeof(wchar_t));
    } else if (wcsncmp(path, L"\\\\", 2) == 0) {
        memmove(path + 8, path + 2, (length - 1) * sizeof(wchar_t));
        memcpy(path, L"\\\\?\\UNC\\", 8 * sizeof(wchar_t));
    }
}

// "<folder of hModule's file>\TavrinInt.dll" (hModule NULL: the host executable) in a buffer of the process
// heap that the caller frees; NULL when the module's path is unknown or longer than any path can be.
// Works in UTF-16, so that any folder name is kept as it is and no character is mistaken for a backslash.
wchar_t* SatellitePathBeside(HMODULE hModule) {
    HANDLE heap = ::GetProcessHeap();
    for (DWORD capacity = MAX_PATH;;
         capacity = capacity * 2 < kLongestPath ? capacity * 2 : kLongestPath) {
        const DWORD size = capacity + kSatelliteNameSize + kPrefixRoom;
        wchar_t* path = static_cast<wchar_t*>(::HeapAlloc(heap, 0, size * sizeof(wchar_t)));
        if (path == NULL) return NULL;
        DWORD length = ::GetModuleFileNameW(hModule, path, capacity);
        if (length > 0 && length < capacity) {
            DWORD folderLength = 0;  // up to and with the last separator
            for (DWORD i = 0; i < length; ++i)
                if (path[i] == L'\\' || path[i] == L'/') folderLength = i + 1;
            if (folderLength == 0) {
                ::HeapFree(heap, 0, path);
                return NULL;
            }
            // Fits: folderLength < capacity, and the prefix has its own room.
            memcpy(path + folderLength, kSatelliteName, sizeof(kSatelliteName));
            AllowLongPath(path, folderLength + kSatelliteNameSize - 1);
            return path;
        }
        ::HeapFree(heap, 0, path);
        if (length == 0 || capacity >= kLongestPath) return NULL;
        // Cut short: try again with room for a longer path.
    }
}

// Maps the satellite as resources only: none of its code runs in the host.
HMODULE LoadSatelliteData(const wchar_t* path) {
    HMODULE hModule =
        ::LoadLibraryExW(path, NULL, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    if (hModule == NULL && ::GetLastError() == ERROR_INVALID_PARAMETER)
        hModule = ::LoadLibraryExW(path, NULL,
                                   LOAD_LIBRARY_AS_DATAFILE);  // systems that lack the image form
    return hModule;
}

// Whether a satellite holds every template and string the dialogs ask for: one that lacks any of them
// would fail a dialog or blank a message, so it is not taken.
bool IsCompleteSatellite(HMODULE hModule) {
    // The dialogs of both styles, with and without the percentage; the file name message and the
    // large-image warning.
    const WORD templates[] = {IDD_IMAGESAVE_EXPLORER, IDD_IMAGESAVE_OLD, IDD_IMAGESAVEEXT_EXPLORER,
                              IDD_IMAGESAVEEXT_OLD};
    const UINT strings[] = {IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, IDS_LARGE_IMAGE_WARNING,
                            IDS_RESOURCE_WARNING};
    for (WORD id : templates)
        if (::FindResourceW(hModule, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)) ==
            NULL)  // RT_DIALOG
            return false;
    for (UINT id : strings) {
        wchar_t text[2];
        if (::LoadStringW(hModule, id, text, 2) <= 0) return false;
    }
    return true;
}

// The satellite TavrinInt.dll when it lies beside this library or beside the host executable, else this
// library. Only those two full paths are tried: never the bare name, the current folder or PATH, where a
// planted file could be picked up. A satellite that lacks a template or string is let go; one that is
// taken stays loaded.
HINSTANCE LoadResourceModule() {
    const HMODULE owners[] = {g_hInstance, NULL};
    for (HMODULE owner : owners) {
        wchar_t* path = SatellitePathBeside(owner);
        if (path == NULL) continue;
        HMODULE hSatellite = LoadSatelliteData(path);
        ::HeapFree(::GetProcessHeap(), 0, path);
        if (hSatellite == NULL) continue;
        if (IsCompleteSatellite(hSatellite)) return hSatellite;
        ::FreeLibrary(hSatellite);
    }
    return g_hInstance;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID /*lpReserved*/) {
    if (dwReason != DLL_PROCESS_ATTACH)
        return TRUE;  // thread attach and detach and process detach change nothing

    AfxInitExtensionModule(ImageSaveDLL, hInstance);
    // Links the library into the host's chain of extension modules for good: kept, never deleted here.
    new (std::nothrow) CDynLinkLibrary(ImageSaveDLL, FALSE);

    g_hInstance = hInstance;
    g_hResource = LoadResourceModule();
    return TRUE;
}
