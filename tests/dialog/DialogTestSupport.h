// Shared pieces of the dialog tests: a subclass that opens the protected members to the tests,
// filter lists and file-type tables, the style this test program runs under, and helpers that
// run a dialog under a UI driver script.
#pragma once

#include <ImageSaveExt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ImageSaveIds.h"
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
    using Base::m_strFilter;

    using Base::DoDataExchange;
    using Base::OnCommand;
    using Base::UpdateEnabling;

    // The template the constructor chose.
    int TemplateId() const {
        return static_cast<int>(reinterpret_cast<UINT_PTR>(this->m_ofn.lpTemplateName));
    }
};

using TestImageSaveExt = Exposed<CImageSaveExt>;
using TestImageSave = Exposed<CImageSave>;

// ---- Filter lists ------------------------------------------------------------------------------
// Two entries, the second naming .jpg: the templates with the percentage and Transparent.
constexpr const char* kBmpJpg = "Windows Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||";
// Two entries without .gif, .avi or .jpg: the plain templates.
constexpr const char* kBmpTga = "Windows Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga||";
// One entry naming .jpg: the templates with the percentage and Transparent, and whatever code the
// test puts in its one-element table is the code the dialog opens with (file name photo.jpg).
constexpr const char* kJpgOnly = "JPEG (*.jpg)|*.jpg||";
// Twelve entries, one per code of kCodes: entry i has the pattern *.tI (t0 ... t11), so that
// "photo.tI" opens the dialog on it. The entry texts are "Type I".
constexpr const char* kManyTypes =
    "Type 0|*.t0|Type 1|*.t1|Type 2|*.t2|Type 3|*.t3|Type 4|*.t4|Type 5|*.t5|"
    "Type 6|*.t6|Type 7|*.t7|Type 8|*.t8|Type 9|*.t9|Type 10|*.t10|Type 11|*.t11|GIF|*.gif||";
// The codes of kManyTypes (the GIF entry, index 12, has code 6).
inline int* ManyTypeCodes() {
    static int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 6};
    return codes;
}

// ---- The style this program runs under ------------------------------------------------------
// The test program runs as dialog_tests.exe (Windows 7), dialog_tests-win95.exe and
// dialog_tests-nt351.exe; only the last gets the old-style common dialog.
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

// A full path in the temporary folder for a file that does not exist.
inline std::string TempFile(const char* name) {
    char dir[MAX_PATH] = {0};
    ::GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + name;
    ::DeleteFileA(path.c_str());
    return path;
}

// Runs the dialog modally under the script and reports a failed script.
inline int RunDialog(CImageSaveExt& dlg, uidriver::Script& script, int timeoutMs = 20000) {
    script.Start(timeoutMs);
    const int result = dlg.DoModal();
    EXPECT_FALSE(script.Failed()) << script.FailReason();
    EXPECT_TRUE(script.Finished());
    return result;
}

}  // namespace dialogtest
