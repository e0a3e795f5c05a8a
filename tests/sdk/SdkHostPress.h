/* The C hosts' hand on the dialog of imagesavew.dll: a thread timer that finds the save dialog
   among the thread's windows and, once it has been shown for a few ticks, presses one of its
   buttons as a user would (again every second, should a press come too early). Win32 alone,
   no C run-time; copied beside each host by the SDK check. */
#ifndef SDK_HOST_PRESS_H
#define SDK_HOST_PRESS_H

#include <imagesavew.h>

static HWND g_dialog;    /* the dialog of this opening, while it is open */
static BOOL g_seen;      /* the dialog of this opening appeared */
static int g_button;     /* the button the timer presses */
static int g_ticks;      /* ticks since the dialog was found */
static UINT_PTR g_timer; /* the timer of this opening */

static BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam) {
    WCHAR name[16];
    (void)lParam;
    if (IsWindowVisible(hWnd) && GetClassNameW(hWnd, name, 16) && lstrcmpW(name, L"#32770") == 0) {
        g_dialog = hWnd;
        g_seen = TRUE;
        return FALSE;
    }
    return TRUE;
}

static void CALLBACK OnTick(HWND hWnd, UINT msg, UINT_PTR id, DWORD time) {
    HWND button;
    (void)hWnd;
    (void)msg;
    (void)id;
    (void)time;
    ++g_ticks;
    if (g_dialog == NULL || !IsWindow(g_dialog)) {
        g_dialog = NULL;
        EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
        g_ticks = 0;
        return;
    }
    if (g_ticks % 20 == 4) {
        button = GetDlgItem(g_dialog, g_button);
        if (button != NULL) SendMessageW(button, BM_CLICK, 0, 0);
    }
}

/* ImageSaveShowDialog with the timer pressing BUTTON (IDOK: Save, IDCANCEL: Cancel). */
static HRESULT ShowPressing(int button, const IMAGESAVE_OPTIONS* o, IMAGESAVE_RESULT* r) {
    HRESULT hr;
    g_button = button;
    g_dialog = NULL;
    g_seen = FALSE;
    g_ticks = 0;
    g_timer = SetTimer(NULL, 0, 50, OnTick);
    hr = ImageSaveShowDialog(o, r);
    KillTimer(NULL, g_timer);
    return hr;
}

#endif /* SDK_HOST_PRESS_H */
