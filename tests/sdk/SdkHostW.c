/* A host of imagesavew.dll in C as an MSVC-style toolchain builds it: compiled by clang for
   i686-pc-windows-msvc or x86_64-pc-windows-msvc against the installed header (and the mingw-w64
   platform headers), linked by lld-link against the SDK's imagesavew.lib and the platform's
   import libraries, without any C run-time. It asks the interface's version, calls
   ImageSaveShowDialog with arguments that it refuses (no options, and a size between 1.0's and
   1.1's), then opens the dialog twice with a thread timer of its own that presses the dialog's
   buttons as a user would: Cancel (only pszPath written), then Save (every field compared).
   Exit code 0 when every answer is right. */
#include "SdkHostPress.h"

static int g_failures;

static void Print(const char* text) {
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)lstrlenA(text), &written, NULL);
}

static void Check(int ok, const char* what) {
    Print(ok ? "ok: " : "FAILED: ");
    Print(what);
    Print("\n");
    if (!ok) ++g_failures;
}

void __stdcall start(void) {
    static const IMAGESAVE_FILTER filters[] = {
        {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
        {L"JPEG (*.jpg)", L"*.jpg;*.jpeg", 8},
    };
    static const GUID client = {
        0x5e1fa3c2, 0x4b7d, 0x4c1a, {0x9e, 0x31, 0x0b, 0x52, 0x6d, 0x88, 0x14, 0xa7}};
    static WCHAR unset[] = L"unset";
    WCHAR folder[MAX_PATH];
    WCHAR expected[MAX_PATH + 16];
    char line[MAX_PATH * 3 + 64];
    IMAGESAVE_OPTIONS o;
    IMAGESAVE_RESULT r;
    DWORD version = ImageSaveGetVersion();
    HRESULT hr;

    SecureZeroMemory(&r, sizeof r);
    r.cbSize = sizeof r;
    SecureZeroMemory(&o, sizeof o);
    o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0 + 4;
    Check(version == MAKELONG(IMAGESAVE_VERSION_MINOR, IMAGESAVE_VERSION_MAJOR),
          "ImageSaveGetVersion: 1.1");
    Check(ImageSaveShowDialog(NULL, &r) == E_POINTER, "no options: E_POINTER");
    Check(ImageSaveShowDialog(&o, &r) == E_INVALIDARG,
          "a size between 1.0's and 1.1's: E_INVALIDARG");

    GetCurrentDirectoryW(MAX_PATH, folder);
    o.cbSize = sizeof o;
    o.pszTitle = L"MSVC-style C host";
    o.pFilters = filters;
    o.nFilters = 2;
    o.pszFolder = folder;
    o.pszFileName = L"picture.jpg";
    o.pszDefaultExtension = L"jpg";
    o.nWidth = 800;
    o.nHeight = 600;
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    o.nMaxWidth = 3000;
    o.nMaxHeight = 3000;
    o.nBitDepth = 24;
    o.bCompressed = TRUE;
    o.nCompressPercent = 60;
    o.wLanguage = 0x0409;
    o.guidClient = client;

    /* Cancel: every result field but pszPath stays as it was. */
    r.pszPath = unset;
    r.nFilterIndex = 7;
    r.nFileType = -7;
    r.nWidth = 1;
    r.nHeight = 2;
    r.nBitDepth = 3;
    r.bCompressed = 4;
    r.nCompressPercent = 5;
    r.bTransparent = 6;
    hr = ShowPressing(IDCANCEL, &o, &r);
    wsprintfA(line, "cancel: answer 0x%08lx\n", (unsigned long)hr);
    Print(line);
    Check(hr == HRESULT_FROM_WIN32(ERROR_CANCELLED),
          "cancelled: HRESULT_FROM_WIN32(ERROR_CANCELLED)");
    Check(r.pszPath == NULL, "cancelled: pszPath NULL");
    Check(r.cbSize == sizeof r && r.nFilterIndex == 7 && r.nFileType == -7 && r.nWidth == 1 &&
              r.nHeight == 2 && r.nBitDepth == 3 && r.bCompressed == 4 && r.nCompressPercent == 5 &&
              r.bTransparent == 6,
          "cancelled: every other field as it was");

    /* Save: the path and every value as the dialog showed them. */
    hr = ShowPressing(IDOK, &o, &r);
    wsprintfA(line, "save: answer 0x%08lx, path %ls\n", (unsigned long)hr,
              r.pszPath ? r.pszPath : L"(none)");
    Print(line);
    lstrcpyW(expected, folder);
    lstrcatW(expected, L"\\picture.jpg");
    Check(hr == S_OK, "saved: S_OK");
    Check(r.pszPath != NULL && lstrcmpW(r.pszPath, expected) == 0,
          "saved: the path is the folder and the name");
    Check(r.cbSize == sizeof r && r.nFilterIndex == 2 && r.nFileType == 8 && r.nWidth == 800 &&
              r.nHeight == 600 && r.nBitDepth == 24 && r.bCompressed == TRUE &&
              r.nCompressPercent == 60 && r.bTransparent == FALSE,
          "saved: filter 2, code 8, 800 x 600, 24 bit, compressed, 60 percent, not transparent");
    CoTaskMemFree(r.pszPath);
    ExitProcess(g_failures == 0 ? 0u : 1u);
}
