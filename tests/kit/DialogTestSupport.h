// Shared pieces of the dialog tests: a subclass that opens the protected members to the tests,
// the ids of the attribute controls, filter lists and file-type tables, the style this test
// program runs under, temporary files, a host window, the checks of the library's message boxes,
// a spy on the default extensions sent, and helpers that run a dialog under a UI driver script.
#pragma once

#include <ImageSaveExt.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ImageSaveIds.h"
#include "LibraryTexts.h"
#include "TestFolder.h"
#include "UiDriver.h"

namespace dialogtest {

// A dialog class with its protected members public, for setting up and reading back.
template <class Base>
class Exposed : public Base {
public:
    using Base::Base;

    using Base::m_bCompressed;
    using Base::m_bExtendedTemplate;
    using Base::m_bHideTransparent;
    using Base::m_bIgnoreSizeEdit;
    using Base::m_bTransparent;
    using Base::m_ctlCompressSlider;
    using Base::m_ctlTransparent;
    using Base::m_nAspectX;
    using Base::m_nAspectY;
    using Base::m_nBitDepth;
    using Base::m_nCompressPercent;
    using Base::m_nFilterIndex;
    using Base::m_nImageHeight;
    using Base::m_nImageWidth;
    using Base::m_nInitialFilter;
    using Base::m_nMaxHeight;
    using Base::m_nMaxWidth;
    using Base::m_nSelectedFileType;
    using Base::m_pBevelEnum;
    using Base::m_pCtrlParent;
    using Base::m_pFileTypes;
    using Base::m_strFileType;

    using Base::UpdateEnabling;

    // The template the constructor chose.
    int TemplateId() const {
        return static_cast<int>(reinterpret_cast<UINT_PTR>(this->m_ofn.lpTemplateName));
    }
};

using TestImageSaveExt = Exposed<CImageSaveExt>;
using TestImageSave = Exposed<CImageSave>;

// ---- Attribute controls -------------------------------------------------------------------------
// The size edits and their labels.
inline constexpr int kSizeIds[6] = {IDC_IMAGE_WIDTH,  IDC_IMAGE_HEIGHT, IDC_WIDTH_LABEL,
                                    IDC_HEIGHT_LABEL, IDC_WIDTH_UNITS,  IDC_HEIGHT_UNITS};
// The four depth buttons, then Compressed; kDepthBits: the depth of each depth button.
inline constexpr int kButtonIds[5] = {IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR,
                                      IDC_TRUE_COLOR32, IDC_COMPRESSED};
inline constexpr int kDepthBits[4] = {8, 16, 24, 32};
// The percentage group.
inline constexpr int kPercentIds[4] = {IDC_COMPRESS_LABEL, IDC_COMPRESS_PERCENT, IDC_PERCENT_LABEL,
                                       IDC_COMPRESS_SLIDER};

// Every attribute control: the size controls, the buttons, Transparent and the percentage group.
inline std::vector<int> AttributeIds() {
    std::vector<int> ids(std::begin(kSizeIds), std::end(kSizeIds));
    ids.insert(ids.end(), std::begin(kButtonIds), std::end(kButtonIds));
    ids.push_back(IDC_TRANSPARENT);
    ids.insert(ids.end(), std::begin(kPercentIds), std::end(kPercentIds));
    return ids;
}

// How many of the depth buttons are checked.
inline int CheckedDepths(const uidriver::Script& s) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += s.Checked(kButtonIds[i]);
    return n;
}

// ---- Filter lists ------------------------------------------------------------------------------
// Two entries, the second naming .jpg: the templates with the percentage and Transparent.
constexpr const char* kBmpJpg = "Windows Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||";
// Two entries without .gif, .avi or .jpg: the plain templates.
constexpr const char* kBmpTga = "Windows Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga||";
// One entry naming .jpg: the templates with the percentage and Transparent, and whatever code the
// test puts in its one-element table is the code the dialog opens with (file name photo.jpg).
constexpr const char* kJpgOnly = "JPEG (*.jpg)|*.jpg||";
// Thirteen entries, with the codes of ManyTypeCodes: entries 0 to 11 have the texts "Type I" and
// the patterns *.tI (t0 ... t11), so that "photo.tI" opens the dialog on entry I; entry 12 is GIF.
constexpr const char* kManyTypes =
    "Type 0|*.t0|Type 1|*.t1|Type 2|*.t2|Type 3|*.t3|Type 4|*.t4|Type 5|*.t5|"
    "Type 6|*.t6|Type 7|*.t7|Type 8|*.t8|Type 9|*.t9|Type 10|*.t10|Type 11|*.t11|GIF|*.gif||";
// The codes of kManyTypes (the GIF entry, index 12, has code 6).
inline int* ManyTypeCodes() {
    static int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 6};
    return codes;
}

// A code that no table has: the row hands the dialog no table at all.
constexpr int kNoTable = INT_MIN;

// ---- The style this program runs under ------------------------------------------------------
// The test program runs as dialog_tests.exe (Windows 7), dialog_tests-win95.exe,
// dialog_tests-nt40.exe and dialog_tests-nt351.exe; only the last gets the old-style common
// dialog.
inline bool ExplorerStyle() {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    for (char* p = path; *p; ++p) *p = static_cast<char>(::tolower(static_cast<unsigned char>(*p)));
    return std::strstr(path, "-nt351") == nullptr;
}

inline uidriver::Style ExpectedDriverStyle() {
    return ExplorerStyle() ? uidriver::Style::Explorer : uidriver::Style::Old;
}

// The template id for a dialog with or without the percentage and Transparent, in this style.
inline int ExpectedTemplate(bool extended) {
    if (ExplorerStyle()) return extended ? IDD_IMAGESAVEEXT_EXPLORER : IDD_IMAGESAVE_EXPLORER;
    return extended ? IDD_IMAGESAVEEXT_OLD : IDD_IMAGESAVE_OLD;
}

// ---- Files and the host's window -----------------------------------------------------------

// The running test's own folder for its files, without its final '\\' (removed when the test
// ends).
inline std::string TempFolder() { return testfolder::OwnFolder(); }

// A full path in the temporary folder for a file that does not exist.
inline std::string TempFile(const char* name) {
    const std::string path = TempFolder() + "\\" + name;
    ::DeleteFileA(path.c_str());
    return path;
}

inline bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// A top-level window that stands for the host's frame, for as long as the object lives; given an
// application, it is that application's main window for as long.
class HostWindow {
public:
    explicit HostWindow(DWORD style = WS_OVERLAPPEDWINDOW, CWinApp* app = nullptr) : app_(app) {
        hwnd_ = ::CreateWindowA("STATIC", "host", style, 0, 0, 200, 100, NULL, NULL,
                                ::GetModuleHandleA(NULL), NULL);
        wnd_.Attach(hwnd_);
        if (app_ != nullptr) app_->m_pMainWnd = &wnd_;
    }
    ~HostWindow() {
        if (app_ != nullptr) app_->m_pMainWnd = nullptr;
        wnd_.Detach();
        ::DestroyWindow(hwnd_);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    CWnd* Wnd() { return &wnd_; }

private:
    CWinApp* app_ = nullptr;
    HWND hwnd_ = nullptr;
    CWnd wnd_;
};

// ---- The library's message boxes ------------------------------------------------------------

// One of the library's message boxes: its text and caption, OK with or without Cancel, no icon,
// and the window that owns it.
inline void ExpectBox(const uidriver::MessageBoxRecord& box, const char* text, const char* caption,
                      bool hasCancel, HWND owner) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, caption);
    EXPECT_TRUE(box.hasOk);
    EXPECT_EQ(box.hasCancel, hasCancel);
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.owner, owner);
}

// The file name message, owned by the common dialog `owner`.
inline void ExpectFileNameMessage(const uidriver::MessageBoxRecord& box, HWND owner) {
    ExpectBox(box, texts::kFileNameTooLong, texts::kFileNameError, false, owner);
}

// ---- The default extension sent --------------------------------------------------------------

// Records the default extensions sent on this thread while it lives (a CDM_SETDEFEXT to any window).
class DefaultExtensionSpy {
public:
    struct Sent {
        HWND to;
        std::string extension;
    };
    DefaultExtensionSpy() {
        s_sent.clear();
        hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, &DefaultExtensionSpy::Proc, NULL,
                                    ::GetCurrentThreadId());
    }
    ~DefaultExtensionSpy() { ::UnhookWindowsHookEx(hook_); }
    DefaultExtensionSpy(const DefaultExtensionSpy&) = delete;
    DefaultExtensionSpy& operator=(const DefaultExtensionSpy&) = delete;
    bool Hooked() const { return hook_ != NULL; }
    inline static std::vector<Sent> s_sent;

private:
    static LRESULT CALLBACK Proc(int code, WPARAM w, LPARAM l) {
        const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && m->message == CDM_SETDEFEXT) {
            const char* ext = reinterpret_cast<const char*>(m->lParam);
            s_sent.push_back(Sent{m->hwnd, ext != nullptr ? ext : "(null)"});
        }
        return ::CallNextHookEx(NULL, code, w, l);
    }
    HHOOK hook_ = NULL;
};

// ---- Running a dialog ----------------------------------------------------------------------

// Runs the dialog modally under the script and reports a failed script. The bound only ends a
// dialog that hangs: it is generous, since typing a few thousand characters takes seconds on a
// busy machine (many tests run side by side).
inline int RunDialog(CImageSaveExt& dlg, uidriver::Script& script, int timeoutMs = 60000) {
    script.Start(timeoutMs);
    const int result = dlg.DoModal();
    EXPECT_FALSE(script.Failed()) << script.FailReason();
    EXPECT_TRUE(script.Finished());
    return result;
}

// Puts `text` into the file name field as a program does (WM_SETTEXT to its edit): past the limit
// the field keeps for typing and pasting, so that names the field would not take can still reach
// the checks behind it.
inline void WriteFileName(uidriver::Script& s, const std::string& text) {
    s.Do([text](uidriver::Script& sc) {
        ::SetWindowTextA(uidriver::EditOf(sc.FileNameField()), text.c_str());
    });
}

// Confirms the name the script typed and runs the dialog: either the file name message refuses
// it (the one box, answered OK; the dialog stays open and is then cancelled), or the name is
// taken without a message and handed back as `stored`.
inline void ExpectConfirmation(CImageSaveExt& dlg, uidriver::Script& s, bool refused,
                               const std::string& stored) {
    if (refused) {
        s.AnswerBoxes({IDOK}).Confirm();
        s.Do([](uidriver::Script& sc) {
            ASSERT_EQ(sc.Boxes().size(), 1u);
            ExpectFileNameMessage(sc.Boxes()[0], sc.Dialog());
            EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
        });
        s.Cancel();
        EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
        return;
    }
    s.Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_TRUE(s.Boxes().empty());
    const std::string path(dlg.GetPathName());
    EXPECT_TRUE(SamePath(path, stored)) << path << "\n" << stored;
}

}  // namespace dialogtest
