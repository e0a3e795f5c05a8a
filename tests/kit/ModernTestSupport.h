// Support of the tests of imagesavew.dll on the real modern dialog (tests/modern, and the modern
// random sessions): the host's filters and options, a call of ImageSaveShowDialog under a script
// of the UI driver, what the user sees of the image attributes (found by their texts, as a user
// finds them), and that state judged by the result tables of the test kit: the file-type rule's
// (tests/kit/FileTypeRuleTable.h), a described format's (tests/kit/FormatRuleTable.h) and the
// fixed-size rule's.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <imagesavew.h>
#include <objbase.h>

#include <ostream>
#include <string>
#include <vector>

#include "FileTypeRuleTable.h"
#include "FormatRuleTable.h"
#include "LibraryTexts.h"
#include "UiDriver.h"

namespace moderntest {

// ---- the texts of the controls and messages (the DLL's string table, English) ---------------

inline constexpr char kGroup[] = "Image Attributes";
inline constexpr char kWidth[] = "Image Width:";
inline constexpr char kHeight[] = "Image Height:";
inline constexpr char kDepth[] = "Color Depth:";
inline constexpr char kCompressed[] = "Compressed";
inline constexpr char kCompressTo[] = "Compress To:";
inline constexpr char kPercentUnit[] = "Percent";
inline constexpr char kTransparent[] = "Transparent";
inline const char* const kDepthTexts[4] = {"256 Color (8 bit)", "High Color (16 bit)",
                                           "True Color (24 bit)", "True Color (32 bit)"};
inline constexpr int kDepthBits[4] = {8, 16, 24, 32};

// The field messages, captioned kSaveError; the large-image warning as the classes have it.
inline constexpr char kSaveError[] = "Save Error";
inline constexpr char kWidthInvalid[] = "Image Width must be a whole number from 1 to 2147483647.";
inline constexpr char kHeightInvalid[] =
    "Image Height must be a whole number from 1 to 2147483647.";
inline constexpr char kPercentInvalid[] = "Compress To must be a whole number from 0 to 100.";
using texts::kLargeImageWarning;
using texts::kResourceWarning;

inline const HRESULT kCancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

// The DLL watches the size edits about every 50 ms: a partner that must come is there after this,
// and one that must not has had its chance.
inline constexpr int kLinkWaitMs = 150;

// A table row's name stands for it in the test's messages. A test file brings it into the
// namespace of its rows (`using moderntest::operator<<;`), where the test framework finds it.
template <class Row>
auto operator<<(std::ostream& os, const Row& row) -> decltype(row.name, os) {
    return os << row.name;
}

// ---- the host's data ----------------------------------------------------------------------------

inline const IMAGESAVE_FILTER kBmpGifJpg[] = {
    {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
    {L"GIF (*.gif)", L"*.gif", 6},
    {L"JPEG (*.jpg)", L"*.jpg;*.jpeg", 8},
};

// Options as a host fills them: 640 x 480, 24 bit, not compressed, 75 percent, not linked, no
// limits, on the first entry, the name picture.bmp, no folder.
inline IMAGESAVE_OPTIONS Options(const IMAGESAVE_FILTER* filters, UINT count) {
    IMAGESAVE_OPTIONS o;
    ZeroMemory(&o, sizeof o);
    o.cbSize = sizeof o;
    o.pFilters = filters;
    o.nFilters = count;
    o.nFilterIndex = 1;
    o.pszFileName = L"picture.bmp";
    o.nWidth = 640;
    o.nHeight = 480;
    o.nBitDepth = 24;
    o.nCompressPercent = 75;
    return o;
}
template <size_t N>
IMAGESAVE_OPTIONS Options(const IMAGESAVE_FILTER (&filters)[N]) {
    return Options(filters, static_cast<UINT>(N));
}

// ---- a call under a script ------------------------------------------------------------------

struct Shown {
    HRESULT hr = E_FAIL;
    IMAGESAVE_RESULT r{};  // pszPath already freed; see path
    bool pathNull = true;  // the call handed back no path
    std::wstring path;
};

// Runs the call with the script driving the dialog; the script fails when the dialog never shows.
// The result's path starts as a pointer that is not NULL, so that a call that leaves it shows.
inline Shown Show(const IMAGESAVE_OPTIONS& o, uidriver::Script& s, int timeoutMs = 60000) {
    static wchar_t unset[] = L"unset";
    Shown out;
    out.r.cbSize = sizeof out.r;
    out.r.pszPath = unset;
    s.Start(timeoutMs);
    out.hr = ImageSaveShowDialog(&o, &out.r);
    out.pathNull = out.r.pszPath == NULL;
    if (out.r.pszPath == unset) {
        out.path = L"(left unset)";
        out.r.pszPath = NULL;
    } else if (out.r.pszPath != NULL) {
        out.path = out.r.pszPath;
        CoTaskMemFree(out.r.pszPath);
        out.r.pszPath = NULL;
    }
    return out;
}

// How many timers of the DLL `module` still fire on this thread: its WM_TIMER messages seen over
// `ms` (its watch timer fires about every 50 ms), taken from the queue without running them;
// the thread's other timer messages are dispatched.
inline int DllTimersLeft(const wchar_t* module = L"imagesavew.dll", int ms = kLinkWaitMs) {
    const HMODULE dll = GetModuleHandleW(module);
    int left = 0;
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            HMODULE of = NULL;
            if (msg.lParam != 0 &&
                GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                       GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(msg.lParam), &of) &&
                of == dll) {
                ++left;
            } else {
                DispatchMessageW(&msg);
            }
        }
        Sleep(5);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
    return left;
}

// The file name part of a path.
inline std::wstring BaseName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A wide text as UTF-8, for messages.
inline std::string Utf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), NULL, 0, NULL, NULL);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, NULL, NULL);
    return s;
}

// ---- what the user sees ---------------------------------------------------------------------

struct Seen {
    bool widthVisible = false, widthEnabled = false, heightVisible = false, heightEnabled = false;
    std::string width, height;
    bool depthVisible = false, depthEnabled = false;
    std::vector<std::string> depths;  // the items offered
    std::string depth;                // the one shown
    bool compressedExists = false, compressedVisible = false, compressedEnabled = false;
    bool compressed = false;
    bool percentLabelVisible = false, percentVisible = false, percentUnitVisible = false;
    bool percentEnabled = false;
    std::string percent;
    bool transparentExists = false, transparentVisible = false, transparentEnabled = false;
    bool transparent = false;
};

inline Seen Look(const uidriver::Script& s) {
    Seen v;
    HWND w = s.EditBox(kWidth), h = s.EditBox(kHeight), d = s.ComboBox(kDepth);
    HWND c = s.Button(kCompressed), p = s.EditBox(kCompressTo), t = s.Button(kTransparent);
    v.widthVisible = s.IsVisible(w);
    v.widthEnabled = s.IsEnabled(w);
    v.width = s.Text(w);
    v.heightVisible = s.IsVisible(h);
    v.heightEnabled = s.IsEnabled(h);
    v.height = s.Text(h);
    v.depthVisible = s.IsVisible(d);
    v.depthEnabled = s.IsEnabled(d);
    v.depths = s.ComboItems(d);
    v.depth = s.ComboSelText(d);
    v.compressedExists = c != NULL;
    v.compressedVisible = s.IsVisible(c);
    v.compressedEnabled = s.IsEnabled(c);
    v.compressed = s.Checked(c) == BST_CHECKED;
    v.percentLabelVisible = s.IsVisible(s.Label(kCompressTo));
    v.percentVisible = s.IsVisible(p);
    v.percentUnitVisible = s.IsVisible(s.Label(kPercentUnit));
    v.percentEnabled = s.IsEnabled(p);
    v.percent = s.Text(p);
    v.transparentExists = t != NULL;
    v.transparentVisible = s.IsVisible(t);
    v.transparentEnabled = s.IsEnabled(t);
    v.transparent = s.Checked(t) == BST_CHECKED;
    return v;
}

// The text of a depth, "" for one without an item.
inline std::string DepthText(int bits) {
    for (int b = 0; b < 4; ++b)
        if (kDepthBits[b] == bits) return kDepthTexts[b];
    return std::string();
}

// The check states the rule reads, as the controls show them: the depth shown and Compressed.
struct States {
    bool checked[ruletable::kButtons] = {};
};
inline States StatesOf(int depthBits, bool compressed) {
    States st;
    for (int b = 0; b < 4; ++b) st.checked[b] = kDepthBits[b] == depthBits;
    st.checked[ruletable::kCompressed] = compressed;
    return st;
}

// What the attribute controls must show: the size editable or not, the depth box usable or not
// with its items in their order and the one it shows, Compressed, whether the percentage's text,
// edit and unit show, whether Transparent is enabled. Disabled controls stay visible.
struct Shows {
    bool sizeEnabled = false;
    bool depthEnabled = false;
    std::vector<std::string> depths;
    std::string depth;
    bool compressedEnabled = false, compressed = false;
    bool percentShown = false;
    bool transparentEnabled = false;
};
inline void ExpectShows(const Seen& v, const Shows& e) {
    EXPECT_TRUE(v.widthVisible && v.heightVisible);
    EXPECT_EQ(v.widthEnabled, e.sizeEnabled);
    EXPECT_EQ(v.heightEnabled, e.sizeEnabled);
    EXPECT_TRUE(v.depthVisible);
    EXPECT_EQ(v.depthEnabled, e.depthEnabled);
    EXPECT_EQ(v.depths, e.depths);
    EXPECT_EQ(v.depth, e.depth);
    EXPECT_TRUE(v.compressedVisible);
    EXPECT_EQ(v.compressedEnabled, e.compressedEnabled);
    EXPECT_EQ(v.compressed, e.compressed);
    EXPECT_EQ(v.percentLabelVisible, e.percentShown);
    EXPECT_EQ(v.percentVisible, e.percentShown);
    EXPECT_EQ(v.percentUnitVisible, e.percentShown);
    EXPECT_TRUE(!e.percentShown || v.percentEnabled);
    if (v.transparentExists) {
        EXPECT_TRUE(v.transparentVisible);
        EXPECT_EQ(v.transparentEnabled, e.transparentEnabled);
    }
}

// The file-type rule on the controls: the table's row for the code and the states before. The
// depths a row enables are the combo box's items, in their order, and the checked one is the one
// it shows; a code without depths (0) shows its depth in a disabled box with every item.
inline void ExpectRule(const Seen& v, const ruletable::Expected& e) {
    SCOPED_TRACE(std::string("rule row: ") + e.row);
    Shows shows;
    shows.sizeEnabled = shows.depthEnabled = e.sizeEnabled;
    for (int b = ruletable::k32; b >= ruletable::k8; --b)
        if (e.checked[b] && shows.depth.empty()) shows.depth = kDepthTexts[b];
    for (int b = ruletable::k8; b <= ruletable::k32; ++b)
        if (e.enabled[b] || !e.sizeEnabled) shows.depths.push_back(kDepthTexts[b]);
    shows.compressedEnabled = e.enabled[ruletable::kCompressed];
    shows.compressed = e.checked[ruletable::kCompressed];
    shows.percentShown = e.groupOn;
    shows.transparentEnabled = e.transparent;
    ExpectShows(v, shows);
}

// A host's description in the kit model's terms, and the one that describes a code (the first),
// nullptr for none.
inline formattable::Format FormatOf(const IMAGESAVE_FORMAT& f) {
    return formattable::Format{f.nFileType, f.dwDepths, f.dwCompressedDepths, f.dwTransparentDepths,
                               f.dwFlags};
}
inline const IMAGESAVE_FORMAT* DescriptionOf(const std::vector<IMAGESAVE_FORMAT>& formats,
                                             int code) {
    for (const IMAGESAVE_FORMAT& f : formats)
        if (f.nFileType == code) return &f;
    return nullptr;
}

// The rule of a code the host describes, as the kit's model gives it; Transparent's check too,
// which that rule clears where it disables it.
inline void ExpectFormatRule(const Seen& v, const formattable::Expected& e) {
    SCOPED_TRACE("a described format's rule");
    Shows shows;
    shows.sizeEnabled = e.sizeEnabled;
    shows.depthEnabled = e.attributes;
    for (int bits : e.offered) shows.depths.push_back(DepthText(bits));
    shows.depth = DepthText(e.depth);
    shows.compressedEnabled = e.compressedEnabled;
    shows.compressed = e.compressed;
    shows.percentShown = e.percentShown;
    shows.transparentEnabled = e.transparentEnabled;
    ExpectShows(v, shows);
    if (v.transparentExists) {
        EXPECT_EQ(v.transparent, e.transparent);
    }
}

// The fixed-size rule's results: the size shown, never editable; for a code other than 0 every
// depth and Compressed enabled, their states kept; for code 0 those disabled, kept; the
// percentage never shown; Transparent enabled, kept.
struct FixedExpected {
    bool active;
    std::string depth;  // the depth shown, kept
    bool compressed;    // kept
};
inline void ExpectFixedRule(const Seen& v, const FixedExpected& e) {
    SCOPED_TRACE(e.active ? "fixed size, a code other than 0" : "fixed size, code 0");
    EXPECT_TRUE(v.widthVisible && v.heightVisible);
    EXPECT_FALSE(v.widthEnabled);
    EXPECT_FALSE(v.heightEnabled);
    EXPECT_TRUE(v.depthVisible);
    EXPECT_EQ(v.depthEnabled, e.active);
    EXPECT_EQ(v.depths, std::vector<std::string>(kDepthTexts, kDepthTexts + 4));
    EXPECT_EQ(v.depth, e.depth);
    EXPECT_TRUE(v.compressedVisible);
    EXPECT_EQ(v.compressedEnabled, e.active);
    EXPECT_EQ(v.compressed, e.compressed);
    EXPECT_FALSE(v.percentLabelVisible || v.percentVisible || v.percentUnitVisible);
    if (v.transparentExists) {
        EXPECT_TRUE(v.transparentVisible);
        EXPECT_TRUE(v.transparentEnabled);
    }
}

// ---- files and folders in UTF-16 ------------------------------------------------------------

// Removes the folder and everything below it.
inline void RemoveTreeW(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTreeW(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

// A folder of the test's own in the temporary folder, made when it is created and removed with
// everything in it when it goes (also folders and files with names outside the code page).
class OwnFolder {
public:
    OwnFolder() {
        static unsigned count = 0;
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        path_ = temp;
        if (!path_.empty() && path_.back() == L'\\') path_.pop_back();
        path_ +=
            L"\\ism" + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++count);
        RemoveTreeW(path_);
        CreateDirectoryW(path_.c_str(), NULL);
    }
    ~OwnFolder() { RemoveTreeW(path_); }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const std::wstring& Path() const { return path_; }
    const wchar_t* c_str() const { return path_.c_str(); }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

inline bool WriteFileAt(const std::wstring& path, const char* bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(h, bytes, static_cast<DWORD>(lstrlenA(bytes)), &written, NULL);
    CloseHandle(h);
    return ok && written == static_cast<DWORD>(lstrlenA(bytes));
}

// The names in a folder, as the file system lists them.
inline std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

// COM on the test program's thread, in a single-threaded apartment, for the whole run: the
// scripts' steps and the leak test's class object use it; the DLL then leaves it as it is.
class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { CoUninitialize(); }
};

}  // namespace moderntest
