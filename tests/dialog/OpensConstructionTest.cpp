// Construction of the save dialog as it shows when the dialog opens: the flags handed to the common
// dialog, the template chosen by style and filter list, the initial filter, the defaults, the
// resource module of the modal run, and a second run of the same object.
#include <stdexcept>
#include <string>

#include "DialogTestSupport.h"
#include "HostOps.h"
#include "PercentRows.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

// ---- Flags ------------------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    unsigned long callerFlags;
};

class OpensFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(OpensFlags, KeepsTheCallersFlagsAndAddsItsOwn) {
    const FlagCase& c = GetParam();
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.bmp", c.callerFlags, kBmpTga);

    DWORD own = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    if (ExplorerStyle()) own |= OFN_EXPLORER;
    EXPECT_EQ(dlg.m_ofn.Flags, c.callerFlags | own);

    Script s;
    s.Do([](Script& s) { EXPECT_EQ(s.GetStyle(), ExpectedDriverStyle()); }).Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, OpensFlags,
    ::testing::Values(FlagCase{"Default", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT},
                      FlagCase{"None", 0},
                      FlagCase{"PathMustExistNoChangeDir", OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR}),
    [](const ::testing::TestParamInfo<FlagCase>& i) { return std::string(i.param.name); });

// ---- Template choice ----------------------------------------------------------------------------

struct TemplateCase {
    const char* name;
    const char* filter;
    bool extended;  // the templates with the percentage and Transparent
};

class OpensTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(OpensTemplate, ChoosesByStyleAndFilterList) {
    const TemplateCase& c = GetParam();
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, c.filter);
    EXPECT_EQ(dlg.m_bExtendedTemplate, c.extended ? TRUE : FALSE);
    EXPECT_EQ(dlg.TemplateId(), ExpectedTemplate(c.extended));

    Script s;
    s.Do([&](Script& s) {
         EXPECT_EQ(s.GetStyle(), ExpectedDriverStyle());
         EXPECT_EQ(s.Exists(IDC_TRANSPARENT), c.extended);
         EXPECT_EQ(s.Exists(IDC_COMPRESS_PERCENT), c.extended);
         EXPECT_EQ(s.Exists(IDC_COMPRESS_SLIDER), c.extended);
         EXPECT_EQ(s.Exists(IDC_BEVEL), ExplorerStyle());
         EXPECT_EQ(s.Exists(IDC_ATTRIBUTES_GROUP), !ExplorerStyle());
         EXPECT_TRUE(s.Exists(IDC_IMAGE_WIDTH));
     }).Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, OpensTemplate,
    ::testing::Values(
        TemplateCase{"JpegSecond", kBmpJpg, true}, TemplateCase{"NoneOfTheThree", kBmpTga, false},
        // A list whose only GIF entry is its first one still gets Transparent.
        TemplateCase{"GifFirstOnly", "GIF (*.gif)|*.gif|Windows Bitmap (*.bmp)|*.bmp||", true},
        TemplateCase{"AviThird", "Windows Bitmap|*.bmp|Targa|*.tga|Video|*.avi||", true},
        // The extension part of *.jpg;*.jpeg is .jpg;*.jpeg, which is not .jpg.
        TemplateCase{"JpegPatternList", "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||", false},
        // A one-byte description ends the walk before the GIF entry.
        TemplateCase{"WalkEndsAtShortDescription", "Windows Bitmap|*.bmp|X|*.gif||", false},
        TemplateCase{"NoFilterList", nullptr, false}),
    [](const ::testing::TestParamInfo<TemplateCase>& i) { return std::string(i.param.name); });

// ---- Initial filter -----------------------------------------------------------------------------

struct InitialFilterCase {
    const char* name;
    const char* fileName;
    const char* filter;
    int index;
};

class OpensInitialFilter : public ::testing::TestWithParam<InitialFilterCase> {};

TEST_P(OpensInitialFilter, OpensOnTheFilterOfTheFileNamesExtension) {
    const InitialFilterCase& c = GetParam();
    int codes[] = {5, 7};
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, c.fileName, OFN_HIDEREADONLY, c.filter, codes);
    EXPECT_EQ(dlg.m_nFilterIndex, c.index);
    EXPECT_EQ(dlg.m_nInitialFilter, c.index);
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, static_cast<DWORD>(c.index + 1));

    Script s;
    s.Do([&](Script& s) {
         EXPECT_EQ(s.ComboSel(cmb1), c.index);
         EXPECT_EQ(dlg.m_nInitialFilter, -1);
         EXPECT_EQ(dlg.m_nFilterIndex, c.index);
         EXPECT_STREQ(dlg.m_strFileType, s.ComboText(cmb1, c.index).c_str());
         EXPECT_EQ(dlg.GetSelectedFileType(), codes[c.index]);
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetSelectedFileType(), codes[c.index]);
}

INSTANTIATE_TEST_SUITE_P(
    InitialFilter, OpensInitialFilter,
    ::testing::Values(InitialFilterCase{"JpegListed", "photo.jpg", kBmpJpg, 1},
                      InitialFilterCase{"JpegNotListed", "photo.jpg", kBmpTga, 0},
                      InitialFilterCase{"ExtensionCaseDiffers", "photo.JPG", kBmpJpg, 0},
                      InitialFilterCase{"NoFileName", nullptr, kBmpJpg, 0},
                      InitialFilterCase{"NameWithoutDot", "photo", kBmpJpg, 0},
                      InitialFilterCase{"DotInFolderAndName", "a.b\\photo.tga", kBmpTga, 1},
                      InitialFilterCase{"DotInFolderOnly", "old.dir\\photo", kBmpTga, 0}),
    [](const ::testing::TestParamInfo<InitialFilterCase>& i) { return std::string(i.param.name); });

// ---- Defaults -----------------------------------------------------------------------------------

TEST(OpensDefaults, ADialogBuiltWithAFileNameOnly) {
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.bmp");
    EXPECT_EQ(dlg.GetImageSize().cx, 320);
    EXPECT_EQ(dlg.GetImageSize().cy, 200);
    EXPECT_EQ(dlg.GetBitDepth(), 24);
    EXPECT_EQ(dlg.GetImageCompress(), 0);  // no table: the compression flag
    EXPECT_EQ(dlg.GetCompressPercent(), 100);
    EXPECT_EQ(dlg.GetTransparent(), 0);
    EXPECT_EQ(dlg.GetSelectedFileType(), -1);  // nothing recorded before the dialog opens
    EXPECT_EQ(dlg.TemplateId(), ExpectedTemplate(false));
    EXPECT_EQ((dlg.m_ofn.Flags & OFN_OVERWRITEPROMPT), static_cast<DWORD>(OFN_OVERWRITEPROMPT));

    // The rules wait for the dialog to initialise.
    dlg.m_bCompressed = 1;
    dlg.UpdateEnabling();
    EXPECT_EQ(dlg.m_bCompressed, 1);
    dlg.m_bCompressed = 0;

    Script s;
    s.Do([](Script& s) {
         EXPECT_EQ(s.Text(IDC_IMAGE_WIDTH), "320");
         EXPECT_EQ(s.Text(IDC_IMAGE_HEIGHT), "200");
         EXPECT_EQ(s.Checked(IDC_TRUE_COLOR), 1);
         EXPECT_EQ(CheckedDepths(s), 1);
         EXPECT_EQ(s.Checked(IDC_COMPRESSED), 0);
         // Without a table every attribute control is disabled.
         for (int id = IDC_IMAGE_WIDTH; id <= IDC_HEIGHT_UNITS; ++id) {
             EXPECT_FALSE(s.IsEnabled(id)) << id;
         }
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetSelectedFileType(), -1);
    EXPECT_EQ(dlg.GetBitDepth(), 24);
    EXPECT_EQ(dlg.GetImageCompress(), 0);
}

// The other defaults as the open dialog shows them: Transparent not hidden, the Bevel strip (explorer
// style), width and height not linked, typed sizes taken, and limits of 3000 by 3000.
TEST(OpensDefaults, TheDefaultsShowInTheOpenDialog) {
    int table[] = {2};
    const std::string file = TempFile("photo.jpg");
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, file.c_str(), OFN_HIDEREADONLY, kJpgOnly, table);

    Script s;
    s.Do([](Script& s) {
        EXPECT_TRUE(s.IsVisible(IDC_TRANSPARENT));
        if (ExplorerStyle()) {
            char cls[16] = "";
            ::GetClassNameA(s.Find(IDC_BEVEL), cls, sizeof cls);
            EXPECT_STREQ(cls, "Bevel");
        }
    });
    s.Replace(IDC_IMAGE_WIDTH, "3001");
    s.Do([&dlg](Script& s) {
        EXPECT_EQ(s.Text(IDC_IMAGE_HEIGHT), "200");
        EXPECT_EQ(dlg.GetImageSize().cx, 3001);
        EXPECT_EQ(dlg.GetImageSize().cy, 200);
    });
    s.AnswerBoxes({IDCANCEL}).Confirm();
    s.Do([](Script& s) {
        ASSERT_EQ(s.Boxes().size(), 1u);
        EXPECT_EQ(s.Boxes()[0].caption, texts::kResourceWarning);
    });
    s.Replace(IDC_IMAGE_WIDTH, "3000").Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_EQ(s.Boxes().size(), 1u);
    EXPECT_EQ(dlg.GetImageSize().cx, 3000);
    EXPECT_EQ(dlg.GetImageSize().cy, 200);
}

// A table without a filter list: the list has no entries, so no element of the table belongs to
// one, and none is read, neither for the controls nor for the compression result.
struct NoFilterListCase {
    const char* name;
    int code;        // the table's one element
    int compressed;  // the compression flag, which the compression result gives back
};

class OpensWithoutFilterList : public ::testing::TestWithParam<NoFilterListCase> {};

TEST_P(OpensWithoutFilterList, ReadsNoElementOfTheTable) {
    const NoFilterListCase& c = GetParam();
    int codes[] = {c.code};
    TestImageSaveExt dlg(320, 200, 24, c.compressed, NULL, "photo.bmp", OFN_HIDEREADONLY, nullptr,
                         codes);
    EXPECT_EQ(dlg.GetImageCompress(), c.compressed);

    Script s;
    s.Do([&](Script& s) {
         EXPECT_EQ(dlg.GetSelectedFileType(), -1);
         EXPECT_FALSE(s.IsEnabled(IDC_256_COLOR));
         EXPECT_FALSE(s.IsEnabled(IDC_IMAGE_WIDTH));
         EXPECT_EQ(s.Checked(IDC_TRUE_COLOR), 1);
         EXPECT_EQ(dlg.GetImageCompress(), c.compressed);
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetSelectedFileType(), -1);
    EXPECT_EQ(dlg.GetImageCompress(), c.compressed);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, OpensWithoutFilterList,
    ::testing::Values(NoFilterListCase{"ATableWithoutAFilterListIsNotRead", 6, 0},
                      // Were element 0 read, code 8 would turn the flag into the percentage.
                      NoFilterListCase{"TheCompressionResultReadsNoTableWithoutAFilterList", 8, 1}),
    [](const ::testing::TestParamInfo<NoFilterListCase>& i) { return std::string(i.param.name); });

TEST(OpensDefaults, RefreshingSettersOnlyStoreBeforeTheDialogOpens) {
    int codes[] = {1, 1};
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, kBmpJpg, codes);
    dlg.SetBitDepth(16);
    dlg.SetImageCompress(1);
    for (const kit::PercentRow& r : kit::kPercentRows) {
        dlg.SetCompressPercent(r.given);
        EXPECT_EQ(dlg.GetCompressPercent(), r.stored) << r.given;
    }
    dlg.SetCompressPercent(150);
    CSize size(640, 480);
    dlg.SetImageSize(size);
    EXPECT_EQ(dlg.GetBitDepth(), 16);
    EXPECT_EQ(dlg.m_bCompressed, 1);
    EXPECT_EQ(dlg.GetCompressPercent(), 100);
    EXPECT_EQ(dlg.m_nImageWidth, 640);
    EXPECT_EQ(dlg.m_nImageHeight, 480);

    Script s;
    s.Do([&](Script& s) {
         // The stored values are shown when the dialog opens ...
         EXPECT_EQ(s.Checked(IDC_HIGH_COLOR), 1);
         EXPECT_EQ(s.Checked(IDC_COMPRESSED), 1);
         EXPECT_EQ(s.Text(IDC_IMAGE_WIDTH), "640");
         EXPECT_EQ(s.Text(IDC_IMAGE_HEIGHT), "480");
         EXPECT_EQ(s.Text(IDC_COMPRESS_PERCENT), "100");
         // ... and while it is open the setters write into the controls, the percentage limited.
         for (const kit::PercentRow& r : kit::kPercentRows) {
             dlg.SetCompressPercent(r.given);
             EXPECT_EQ(dlg.GetCompressPercent(), r.stored) << r.given;
             EXPECT_EQ(s.Text(IDC_COMPRESS_PERCENT), std::to_string(r.stored)) << r.given;
         }
         dlg.SetBitDepth(32);
         EXPECT_EQ(s.Checked(IDC_TRUE_COLOR32), 1);
         CSize bigger(800, 600);
         dlg.SetImageSize(bigger);
         EXPECT_EQ(s.Text(IDC_IMAGE_WIDTH), "800");
         EXPECT_EQ(s.Text(IDC_IMAGE_HEIGHT), "600");
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.m_nImageWidth, 800);
    EXPECT_EQ(dlg.m_nImageHeight, 600);
}

// ---- Options read without a dialog ---------------------------------------------------------------

struct CompressCase {
    const char* name;
    int compressed;
    const char* fileName;  // its extension picks the entry of kManyTypes, and so the code
    bool table;
    int expected;
};

class OpensCompressResult : public ::testing::TestWithParam<CompressCase> {};

TEST_P(OpensCompressResult, FlagOrPercentageOfTheInitialType) {
    const CompressCase& c = GetParam();
    TestImageSaveExt dlg(320, 200, 24, c.compressed, NULL, c.fileName, OFN_HIDEREADONLY, kManyTypes,
                         c.table ? ManyTypeCodes() : nullptr);
    dlg.SetCompressPercent(75);
    EXPECT_EQ(dlg.GetImageCompress(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CompressResult, OpensCompressResult,
                         ::testing::Values(CompressCase{"PercentageType", 5, "photo.t8", true, 75},
                                           CompressCase{"FlagType", 5, "photo.t2", true, 5},
                                           CompressCase{"NoTable", 5, "photo.t8", false, 5},
                                           CompressCase{"NotCompressed", 0, "photo.t8", true, 0}),
                         [](const ::testing::TestParamInfo<CompressCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(OpensOptions, EveryDialogSharesOneImageSize) {
    TestImageSaveExt first(640, 480);
    TestImageSaveExt second(100, 50);
    CSize& size = first.GetImageSize();
    EXPECT_EQ(size.cx, 640);
    second.GetImageSize();
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 50);
}

// ---- Resource module of the modal run -----------------------------------------------------------

class OpensResourceModule : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AfxGetResourceHandle();
        // A handle the library would never choose, so that a restore is not a coincidence.
        host_ = ::GetModuleHandleA("kernel32.dll");
        AfxSetResourceHandle(host_);
        library_ = ::GetModuleHandleA("imagesave.dll");
        ASSERT_NE(library_, nullptr);
    }
    void TearDown() override { AfxSetResourceHandle(saved_); }

    HINSTANCE saved_ = nullptr;
    HINSTANCE host_ = nullptr;
    HINSTANCE library_ = nullptr;
};

TEST_F(OpensResourceModule, IsTheLibrarysWhileTheDialogRunsAndTheHostsAfterwards) {
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, kBmpJpg);
    EXPECT_EQ(dlg.m_ofn.hInstance, library_);
    EXPECT_EQ(AfxGetResourceHandle(), host_);

    HINSTANCE during = nullptr;
    Script s;
    s.Do([&](Script&) { during = AfxGetResourceHandle(); }).Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
    EXPECT_EQ(during, library_);
    EXPECT_EQ(AfxGetResourceHandle(), host_);
}

// The guard that DoModal holds around the run: its scope ended by an exception puts the host's handle
// back. (An exception thrown inside the modal loop would have to pass through the system's frames.)
TEST_F(OpensResourceModule, TheRunsGuardPutsItBackWhenItsScopeEndsByAnException) {
    try {
        hostops::ResourceSwap swap(library_);
        EXPECT_EQ(AfxGetResourceHandle(), library_);
        throw std::runtime_error("host code failed inside the modal run");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(AfxGetResourceHandle(), host_);
}

// ---- A second modal run ---------------------------------------------------------------------------

TEST(OpensTwice, TheSecondRunOpensOnTheFilterTheFirstEndedWith) {
    int codes[] = {1, 8};
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY, kBmpJpg, codes);

    Script first;
    first.ChooseType(1).Do([&](Script&) { EXPECT_EQ(dlg.m_nFilterIndex, 1); }).Cancel();
    RunDialog(dlg, first);
    EXPECT_EQ(dlg.GetSelectedFileType(), 8);
    // The controls went with the window; the wrappers hold no stale handles.
    EXPECT_EQ(dlg.m_ctlCompressSlider.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.m_ctlTransparent.GetSafeHwnd(), nullptr);

    Script second;
    second
        .Do([&](Script& s) {
            EXPECT_EQ(s.ComboSel(cmb1), 1);
            EXPECT_EQ(dlg.m_nFilterIndex, 1);
            EXPECT_EQ(dlg.m_nInitialFilter, -1);
            EXPECT_STREQ(dlg.m_strFileType, "JPEG (*.jpg)");
            // The slider and Transparent are made and bound anew.
            EXPECT_EQ(dlg.m_ctlCompressSlider.GetSafeHwnd(), s.Find(IDC_COMPRESS_SLIDER));
            EXPECT_EQ(dlg.m_ctlTransparent.GetSafeHwnd(), s.Find(IDC_TRANSPARENT));
            EXPECT_TRUE(s.IsVisible(IDC_COMPRESS_SLIDER));
        })
        .Cancel();
    RunDialog(dlg, second);
    EXPECT_EQ(dlg.GetSelectedFileType(), 8);
    EXPECT_EQ(dlg.GetImageCompress(), 100);
}

}  // namespace
