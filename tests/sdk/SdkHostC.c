/* A host of imagesavew.dll written in C99, built with the toolchain's C compiler against the
   installed include/ and lib/ alone: it asks the interface's version, opens the dialog as a 1.1
   host and as a 1.0 host (cbSize IMAGESAVE_OPTIONS_SIZE_1_0), cancels it each time with a thread
   timer of its own (the dialog found among the thread's windows, its Cancel button pressed), and
   checks the answers. Exit code 0 when everything is as expected. */
#include <stdio.h>

#include "SdkHostPress.h"

static int g_failures;
static void Check(int ok, const char *what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++g_failures;
}

int main(void) {
    static const IMAGESAVE_FILTER filters[] = {
        {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
        {L"JPEG (*.jpg)", L"*.jpg;*.jpeg", 8},
    };
    static const DWORD sizes[2] = {sizeof(IMAGESAVE_OPTIONS), IMAGESAVE_OPTIONS_SIZE_1_0};
    IMAGESAVE_OPTIONS o;
    IMAGESAVE_RESULT r;
    HRESULT hr;
    int i;
    Check(ImageSaveGetVersion() == MAKELONG(1, 1), "ImageSaveGetVersion: 1.1");
    ZeroMemory(&o, sizeof o);
    ZeroMemory(&r, sizeof r);
    o.cbSize = sizeof o;
    o.pFilters = filters;
    o.nFilters = 2;
    o.nFilterIndex = 1;
    o.pszFileName = L"picture.bmp";
    o.nWidth = 800;
    o.nHeight = 600;
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    o.nBitDepth = 24;
    o.nCompressPercent = 75;
    r.cbSize = sizeof r;

    for (i = 0; i < 2; ++i) {
        o.cbSize = sizes[i];
        r.pszPath = (LPWSTR)L"unset";
        printf("cbSize %lu:\n", (unsigned long)sizes[i]);
        hr = ShowPressing(IDCANCEL, &o, &r);

        Check(g_timer != 0, "a thread timer runs during the dialog");
        Check(g_seen, "the save dialog appeared");
        Check(hr == HRESULT_FROM_WIN32(ERROR_CANCELLED), "cancelled: HRESULT_FROM_WIN32(ERROR_CANCELLED)");
        Check(r.pszPath == NULL, "cancelled: no path");
        printf("answer 0x%08lx\n", (unsigned long)hr);
    }
    Check(ImageSaveShowDialog(NULL, &r) == E_POINTER, "no options: E_POINTER");
    return g_failures == 0 ? 0 : 1;
}
