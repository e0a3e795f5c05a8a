// A host built from the installed SDK alone: it opens the image save dialog, presses Cancel
// once the dialog is up (a thread timer of its own), and checks what it reads back.
// Exit code 0 when everything is as expected. Built with SDK_HOST_PLAIN_WIN32 it is a plain Win32
// host: no application object, and a window of its own, passed as CWnd::FromHandle(hwnd), owns the
// dialog.
#include <ImageSaveExt.h>
#ifdef SDK_HOST_PLAIN_WIN32
#include <imagesavew.h>
#endif

#include <cstdio>

namespace {

struct Watch {
    HWND dialog = NULL;       // the common dialog, once seen
    HWND owner = NULL;        // its owner
    bool attributes = false;  // the image width edit (id 1001) was in it
    int ticks = 0;
    int cancels = 0;
};
Watch g_watch;

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam) {
    char name[16];
    if (IsWindowVisible(hWnd) && GetClassNameA(hWnd, name, sizeof name) &&
        lstrcmpA(name, "#32770") == 0) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindWidthEdit(HWND hWnd, LPARAM lParam) {
    if (GetDlgCtrlID(hWnd) == 1001) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_watch.ticks;
    HWND dialog = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    if (!g_watch.dialog) {
        g_watch.dialog = dialog;
        g_watch.owner = GetWindow(dialog, GW_OWNER);
        EnumChildWindows(dialog, FindWidthEdit, reinterpret_cast<LPARAM>(&g_watch.attributes));
    }
    // Cancel, as the button would; should that not close it, end the dialog after a while.
    if (g_watch.cancels++ < 20)
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    else
        EndDialog(dialog, IDCANCEL);
}

int g_failures = 0;
void Check(bool ok, const char* what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++g_failures;
}

}  // namespace

int main() {
#ifdef SDK_HOST_PLAIN_WIN32
    HWND owner = CreateWindowExA(0, "STATIC", "SDK host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL,
                                 NULL, GetModuleHandleA(NULL), NULL);
    CWnd* parent = CWnd::FromHandle(owner);
#else
    CWinApp app("SDK host");
    HWND owner = NULL;
    CWnd* parent = NULL;
#endif

    static int fileTypes[] = {2, 6, 8};
    CImageSaveExt dlg(800, 600, 24, 0, "bmp", "picture.bmp", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Windows Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg||",
                      fileTypes, parent);
    dlg.SetAspectRatioFilter(4, 3);
    dlg.SetMaxSize(3000, 3000);

    UINT_PTR timer = SetTimer(NULL, 0, 50, OnTick);
    const int result = dlg.DoModal();
    KillTimer(NULL, timer);

    const CSize& size = dlg.GetImageSize();
    Check(timer != 0, "a thread timer runs during the dialog");
    Check(g_watch.dialog != NULL, "the save dialog appeared");
    if (owner != NULL) Check(g_watch.owner == owner, "the host's own window owns the dialog");
    Check(g_watch.attributes, "the dialog has the image attribute controls");
    Check(result == IDCANCEL, "DoModal returns IDCANCEL after Cancel");
    Check(size.cx == 800 && size.cy == 600, "the image size reads back as 800 x 600");
    Check(dlg.GetBitDepth() == 24, "the colour depth reads back as 24");
    Check(dlg.GetSelectedFileType() == 2, "the file-type code of the initial filter is 2");
    Check(dlg.GetImageCompress() == 0, "no compression");
#ifdef SDK_HOST_PLAIN_WIN32
    // The C interface's imported target links and its DLL was copied beside the host.
    Check(ImageSaveShowDialog(NULL, NULL) == E_POINTER, "ImageSaveShowDialog refuses NULL with E_POINTER");
    Check(ImageSaveGetVersion() == MAKELONG(IMAGESAVE_VERSION_MINOR, IMAGESAVE_VERSION_MAJOR),
          "ImageSaveGetVersion gives the header's version");
#endif
    return g_failures == 0 ? 0 : 1;
}
