// Shared by the session, bad-input and leak tests: what the attribute controls show, text and
// number readers, acting on a trackbar and on edits as a person would, letting the dialog's
// message loop catch up, host data placed right before memory that must never be read, and
// a scratch folder for the paths the tests confirm.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "ImageSaveIds.h"
#include "SizeLink.h"

namespace sessions {

// ---- Controls --------------------------------------------------------------------------------

inline bool Visible(HWND w) {
    return w != NULL && (::GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) != 0;
}

// What the file-type rules decide, as the attribute controls of the dialog window show it, in
// the order of the id lists of dialogtest: kSizeIds, kButtonIds and kPercentIds. `missing` lists
// the controls of the template that the window lacks: a lost control never reads as a disabled
// one.
struct Screen {
    bool sizeEnabled[6] = {};
    bool enabled[5] = {};
    bool checked[5] = {};
    bool hasPercent = false;
    bool percentVisible[4] = {};
    bool percentEnabled[4] = {};
    bool hasTransparent = false;
    bool transparentEnabled = false;
    std::string missing;  // " 1012 1018": the ids not found; empty when every control is there

    bool operator==(const Screen& o) const {
        return std::memcmp(sizeEnabled, o.sizeEnabled, sizeof sizeEnabled) == 0 &&
               std::memcmp(enabled, o.enabled, sizeof enabled) == 0 &&
               std::memcmp(checked, o.checked, sizeof checked) == 0 && hasPercent == o.hasPercent &&
               std::memcmp(percentVisible, o.percentVisible, sizeof percentVisible) == 0 &&
               std::memcmp(percentEnabled, o.percentEnabled, sizeof percentEnabled) == 0 &&
               hasTransparent == o.hasTransparent && transparentEnabled == o.transparentEnabled &&
               missing == o.missing;
    }
    bool operator!=(const Screen& o) const { return !(*this == o); }

    // "size 110000 | 8:E+ 16:E- 24:d+ 32:d- C:E- | pct v1e1 ... | T:E"; E/d enabled or not, +/- checked.
    std::string Describe() const {
        std::string s = "size ";
        for (bool b : sizeEnabled) s += b ? '1' : '0';
        const char* names[5] = {"8", "16", "24", "32", "C"};
        s += " |";
        for (int i = 0; i < 5; ++i) {
            s += std::string(" ") + names[i] + ":" + (enabled[i] ? "E" : "d") +
                 (checked[i] ? "+" : "-");
        }
        if (hasPercent) {
            s += " | pct";
            for (int i = 0; i < 4; ++i) {
                s += std::string(" v") + (percentVisible[i] ? "1" : "0") + "e" +
                     (percentEnabled[i] ? "1" : "0");
            }
        }
        if (hasTransparent) s += std::string(" | T:") + (transparentEnabled ? "E" : "d");
        if (!missing.empty()) s += " | missing" + missing;
        return s;
    }
};

// Reads the attribute controls of a dialog on the template with (`extended`) or without the
// percentage group and Transparent; every control of that template is looked for.
inline Screen ReadScreen(HWND dlg, bool extended) {
    Screen s;
    auto find = [dlg, &s](int id) {
        HWND w = ::GetDlgItem(dlg, id);
        if (w == NULL) s.missing += " " + std::to_string(id);
        return w;
    };
    for (int i = 0; i < 6; ++i) {
        HWND w = find(dialogtest::kSizeIds[i]);
        s.sizeEnabled[i] = w != NULL && ::IsWindowEnabled(w);
    }
    for (int i = 0; i < 5; ++i) {
        HWND w = find(dialogtest::kButtonIds[i]);
        s.enabled[i] = w != NULL && ::IsWindowEnabled(w);
        s.checked[i] = w != NULL && ::SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    s.hasPercent = s.hasTransparent = extended;
    if (extended) {
        for (int i = 0; i < 4; ++i) {
            HWND w = find(dialogtest::kPercentIds[i]);
            s.percentVisible[i] = Visible(w);
            s.percentEnabled[i] = w != NULL && ::IsWindowEnabled(w);
        }
        HWND t = find(IDC_TRANSPARENT);
        s.transparentEnabled = t != NULL && ::IsWindowEnabled(t);
    }
    return s;
}

// ---- Texts and numbers -----------------------------------------------------------------------

inline std::string TextOf(HWND w) {
    if (w == NULL) return std::string();
    const int n = ::GetWindowTextLengthA(w);
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    const int got = ::GetWindowTextA(w, &s[0], static_cast<int>(s.size()));
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

// A size edit's reading: a decimal number from the start of the text, as "%d" reads it.
inline bool ReadLeadingInt(const std::string& text, int* value) {
    return std::sscanf(text.c_str(), "%d", value) == 1;
}

// The value exchange's reading: the whole text is one decimal number, blanks around it allowed.
inline bool ReadWholeInt(const std::string& text, int* value) {
    const char* p = text.c_str();
    char* end = NULL;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    while (*end == ' ' || (*end >= '\t' && *end <= '\r')) ++end;
    if (*end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

// The platform's reading of an edit as a signed number: 0 for a text that is no number.
inline int EditInt(HWND edit) {
    if (edit == NULL) return 0;
    return static_cast<int>(::GetDlgItemInt(::GetParent(edit), ::GetDlgCtrlID(edit), NULL, TRUE));
}

inline int LimitPercent(int p) { return p < 0 ? 0 : (p > 100 ? 100 : p); }

// ---- Acting on controls ------------------------------------------------------------------------

inline void PressKey(HWND w, UINT vk) {
    ::SetFocus(w);
    ::SendMessageA(w, WM_KEYDOWN, vk, uidriver::KeyLParam(vk, false));
    ::SendMessageA(w, WM_KEYUP, vk, uidriver::KeyLParam(vk, true));
}

inline LPARAM MousePoint(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// A mouse click on a horizontal trackbar's channel beside its thumb, right (page down) or left
// (page up). False when there is no room on that side.
inline bool ClickBesideThumb(HWND tb, bool right) {
    RECT thumb{}, channel{};
    ::SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    ::SendMessageA(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    const int y = (thumb.top + thumb.bottom) / 2;
    const int x = right ? (thumb.right + channel.right) / 2 : (channel.left + thumb.left - 1) / 2;
    if (right ? (x <= thumb.right || x >= channel.right) : (x < channel.left || x >= thumb.left)) {
        return false;
    }
    ::SetFocus(tb);
    ::SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, MousePoint(x, y));
    ::SendMessageA(tb, WM_LBUTTONUP, 0, MousePoint(x, y));
    return true;
}

// Grabs a horizontal trackbar's thumb, moves the mouse by `dx` pixels in `steps` moves and lets go.
inline void DragThumb(HWND tb, int dx, int steps) {
    RECT thumb{};
    ::SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int x0 = (thumb.left + thumb.right) / 2;
    const int y = (thumb.top + thumb.bottom) / 2;
    ::SetFocus(tb);
    ::SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, MousePoint(x0, y));
    int x = x0;
    for (int i = 1; i <= steps; ++i) {
        x = x0 + dx * i / steps;
        ::SendMessageA(tb, WM_MOUSEMOVE, MK_LBUTTON, MousePoint(x, y));
    }
    ::SendMessageA(tb, WM_LBUTTONUP, 0, MousePoint(x, y));
}

// Lets the modal loop's pending work run (paints, posted messages), at most `limit` messages.
inline void Pump(int limit = 200) {
    MSG msg;
    for (int i = 0; i < limit && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// ---- Host data at the edge of readable memory --------------------------------------------------

// Copies of host data placed so that they end right where a page that cannot be read begins:
// a walk past the end of a filter text or a file-type table faults at once instead of reading on.
class Guarded {
public:
    Guarded() {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        m_page = si.dwPageSize;
    }
    ~Guarded() {
        for (void* p : m_blocks) ::VirtualFree(p, 0, MEM_RELEASE);
    }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // A text with its NUL as the last readable byte.
    const char* Text(const std::string& text) {
        char* p = static_cast<char*>(Place(text.size() + 1));
        std::memcpy(p, text.c_str(), text.size() + 1);
        return p;
    }
    // A table of ints that ends at the unreadable page; no elements: a pointer onto that page.
    int* Table(const std::vector<int>& codes) {
        int* p = static_cast<int*>(Place(codes.size() * sizeof(int)));
        if (!codes.empty()) std::memcpy(p, codes.data(), codes.size() * sizeof(int));
        return p;
    }

private:
    void* Place(size_t size) {
        const size_t pages = (size + m_page - 1) / m_page + 1;
        char* base = static_cast<char*>(
            ::VirtualAlloc(NULL, pages * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (base == NULL) return NULL;
        DWORD old = 0;
        ::VirtualProtect(base + (pages - 1) * m_page, m_page, PAGE_NOACCESS, &old);
        m_blocks.push_back(base);
        return base + (pages - 1) * m_page - size;
    }

    size_t m_page = 4096;
    std::vector<void*> m_blocks;
};

// ---- Files -------------------------------------------------------------------------------------

// An empty folder of the running test's own for the paths the tests confirm (nothing is written
// there: the dialog only names files), without a final '\'.
inline std::string ScratchFolder() { return dialogtest::TempFolder(); }

}  // namespace sessions
