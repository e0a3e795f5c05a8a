/*
 * Measures, for each control handed in, the pixels its text needs and the pixels it has, and
 * checks that its window lies inside its parents. MeasureFits drops dead handles and passes the
 * others to Measure, which picks a rule by window class: wrapped or single-line text for statics,
 * the platform's ideal size for buttons, text plus margins for edits. Needs that are not measured
 * stay 0, so such a control can fail only on its position.
 */
#include "LayoutCheck.h"

#include <commctrl.h>

#include <cstdio>

namespace demo {

namespace {

std::wstring TextOf(HWND w) {
    const int n = GetWindowTextLengthW(w);
    // One extra character leaves room for the terminator that GetWindowTextW writes; the resize
    // then cuts the string to the count copied.
    std::wstring text(n > 0 ? n + 1 : 1, L'\0');
    text.resize(GetWindowTextW(w, &text[0], static_cast<int>(text.size())));
    return text;
}

std::string ClassOf(HWND w) {
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string NameOf(HWND w, const std::wstring& text) {
    std::string name = text.empty() ? ClassOf(w) : "";
    if (!text.empty()) {
        const int n =
            WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        // With length -1 the count includes the terminator: "Size" gives n = 5 and a name of 4
        // bytes.
        name.resize(n > 0 ? n - 1 : 0);
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &name[0], n, nullptr, nullptr);
        name = "\"" + name + "\"";
    }
    return name + " (" + std::to_string(GetDlgCtrlID(w)) + ")";
}

// The text's size in the control's font: wrapped to `width` when `wrap`, one line otherwise;
// '&' marks a mnemonic unless `noPrefix`.
SIZE TextSize(HWND w, const std::wstring& text, int width, bool wrap, bool noPrefix) {
    SIZE size = {0, 0};
    HDC dc = GetDC(w);
    if (!dc) return size;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, width, 0};
    const UINT format =
        DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE) | (noPrefix ? DT_NOPREFIX : 0);
    DrawTextW(dc, text.c_str(), -1, &r, format);
    size.cx = r.right - r.left;
    size.cy = r.bottom - r.top;
    // The control's font belongs to the control, so the old one goes back before the DC is
    // released.
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return size;
}

int AverageCharWidth(HWND w) {
    HDC dc = GetDC(w);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return tm.tmAveCharWidth;
}

// Whether the window lies within the client area of each of its parents up to `top`.
bool InsideParents(HWND w, HWND top) {
    RECT r;
    GetWindowRect(w, &r);
    for (HWND parent = GetParent(w); parent; parent = GetParent(parent)) {
        RECT client;
        GetClientRect(parent, &client);
        // Brings the client rectangle to screen coordinates, the system GetWindowRect uses, so the
        // two can be compared edge by edge.
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (r.left < client.left || r.top < client.top || r.right > client.right ||
            r.bottom > client.bottom)
            return false;
        // Stops at the dialog: for a top-level window GetParent returns the owner, which does not
        // have to enclose it.
        if (parent == top) break;
    }
    return true;
}

ControlFit Measure(HWND dialog, HWND w) {
    const std::wstring text = TextOf(w);
    ControlFit fit;
    fit.name = NameOf(w, text);
    fit.inside = InsideParents(w, dialog);
    RECT client;
    GetClientRect(w, &client);
    RECT window;
    GetWindowRect(w, &window);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    fit.roomWidth = client.right;
    fit.roomHeight = client.bottom;
    if (text.empty()) return fit;

    const std::string cls = ClassOf(w);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    if (cls == "Static") {
        const LONG type = style & SS_TYPEMASK;
        // Types above SS_RIGHT, except the two single-line ones, are not measured as text and keep
        // a need of 0.
        if (type > SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return fit;
        const bool wrap = type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP;
        const SIZE need = TextSize(w, text, client.right, wrap, (style & SS_NOPREFIX) != 0);
        fit.needWidth = need.cx;
        fit.needHeight = need.cy;
    } else if (cls == "Button") {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) {
            const SIZE need = TextSize(w, text, 0, false, false);
            fit.needWidth = need.cx + 2 * AverageCharWidth(w);
            fit.needHeight = need.cy;
        } else {
            // The platform's own size for the button: glyph, gap, text and focus margin.
            SIZE ideal = {0, 0};
            // The ideal size covers the whole button, so the room becomes the window rectangle.
            // When the message is not handled, the need stays 0.
            if (SendMessageW(w, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) {
                fit.roomWidth = window.right - window.left;
                fit.roomHeight = window.bottom - window.top;
                fit.needWidth = ideal.cx;
                // A push button's ideal height has room for a frame the template sizes itself.
                fit.needHeight = (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                                     ? TextSize(w, text, 0, false, false).cy
                                     : ideal.cy;
            }
        }
    } else if (cls == "Edit") {
        const DWORD margins = static_cast<DWORD>(SendMessageW(w, EM_GETMARGINS, 0, 0));
        // An edit draws '&' as an ordinary character, so it must count towards the width.
        const SIZE need = TextSize(w, text, 0, false, true);
        fit.needWidth = need.cx + LOWORD(margins) + HIWORD(margins);
        fit.needHeight = need.cy;
    }
    return fit;
}

}  // namespace

std::vector<ControlFit> MeasureFits(HWND dialog, const std::vector<HWND>& controls) {
    std::vector<ControlFit> fits;
    for (HWND w : controls) {
        // Skipped handles leave no entry, so an index into the result may not match the one in
        // controls.
        if (w && IsWindow(w)) fits.push_back(Measure(dialog, w));
    }
    return fits;
}

}  // namespace demo
