// Internals shared by the sources of afxlite: the handle maps and the routing
// of dialog messages to the attached objects.
#ifndef AFXLITE_AFXIMPL_H
#define AFXLITE_AFXIMPL_H

#include "afxwin.h"

// A blank: a single-byte white-space character (space \t \n \v \f \r).
inline bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Length in bytes of the character that starts at p (1 or 2); a lead byte
// directly before the end counts as a single byte.
inline int CharLength(const char* p, const char* end) {
    return p + 1 < end && IsDBCSLeadByte(static_cast<BYTE>(*p)) ? 2 : 1;
}

struct AfxRouting {
    // The dialog procedure of a window routed by this library (a dialog of
    // CDialog::DoModal, the hook of a file dialog). At WM_INITDIALOG the window
    // is attached to pAttach unless an object is attached already. Every later
    // message goes through the object's WindowProc; default processing runs
    // inside Default() (the dialog manager and, for a common dialog, its own
    // procedure), so the answer here says "handled".
    static INT_PTR DialogMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 CWnd* pAttach);

    // Default processing of a message to a routed window, from within its handler.
    static bool IsRouted(HWND hWnd);
    static LRESULT RoutedDefault(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The message being dispatched to pWnd, if any.
    static bool CurrentMessage(const CWnd* pWnd, UINT* pMessage, WPARAM* pwParam, LPARAM* plParam);

    // Temporary wrappers made during a dispatch are freed when the outermost
    // dispatch ends; with bAll also those made outside any dispatch (at the
    // end of a modal run).
    static void FreeTemporaries(bool bAll);
    static void EndRouting(HWND hWnd);
    // After the modal run of pDialog: its window is no longer routed, the
    // objects whose windows no longer exist are dropped, and all temporary
    // wrappers are freed.
    static void EndModalRun(CWnd* pDialog);
};

#endif  // AFXLITE_AFXIMPL_H
