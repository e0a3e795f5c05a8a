// Initialisation of the save dialog as it shows on the real controls: the slider in the trackbar's
// place, Transparent hidden on request, the host's size kept whatever the aspect link, the controls
// keeping their places, the default extension, and the options read back when a name is accepted.
#include <vector>

#include "DialogTestSupport.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

// ---- The slider ---------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    const char* fileName;  // kBmpJpg with the codes {1, 8}: .jpg is the percentage type
    int compressed;
    bool shownAtStart;
    int chooseType;   // then pick this entry (-1: none) ...
    bool shownAfter;  // ... and the slider shows this way
};

class OpensSlider : public ::testing::TestWithParam<SliderCase> {};

TEST_P(OpensSlider, TakesTheTrackbarsPlaceAndShowsWhenThePercentageIsAllowed) {
    const SliderCase& c = GetParam();
    int codes[] = {1, 8};
    TestImageSaveExt dlg(320, 200, 24, c.compressed, NULL, c.fileName, OFN_HIDEREADONLY, kBmpJpg,
                         codes);
    dlg.SetCompressPercent(40);

    Script s;
    s.Do([&](Script& s) {
        HWND slider = s.Find(IDC_COMPRESS_SLIDER);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider, dlg.m_ctlCompressSlider.GetSafeHwnd());
        EXPECT_EQ(::GetParent(slider), s.Child());
        EXPECT_EQ(s.SliderPos(IDC_COMPRESS_SLIDER), 40);
        EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 0);
        EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 100);
        const LONG style = ::GetWindowLongA(slider, GWL_STYLE);
        EXPECT_NE(style & WS_TABSTOP, 0) << "a tab stop while it shows";
        EXPECT_EQ(style & 0xFFFF, 0) << "no trackbar style bits";
        EXPECT_EQ(s.Text(IDC_COMPRESS_PERCENT), "40");
        EXPECT_EQ(s.IsVisible(IDC_COMPRESS_SLIDER), c.shownAtStart);
        EXPECT_EQ(s.IsEnabled(IDC_COMPRESS_SLIDER), c.shownAtStart);
        EXPECT_EQ(s.IsVisible(IDC_COMPRESS_PERCENT), c.shownAtStart);
    });
    if (c.chooseType >= 0) {
        s.ChooseType(c.chooseType).Do([&](Script& s) {
            EXPECT_EQ(s.IsVisible(IDC_COMPRESS_SLIDER), c.shownAfter);
            EXPECT_EQ(s.IsEnabled(IDC_COMPRESS_SLIDER), c.shownAfter);
            EXPECT_EQ(s.SliderPos(IDC_COMPRESS_SLIDER), 40);
        });
    }
    s.Cancel();
    RunDialog(dlg, s);
}

INSTANTIATE_TEST_SUITE_P(
    Slider, OpensSlider,
    ::testing::Values(SliderCase{"PercentageTypeCompressed", "photo.jpg", 1, true, -1, true},
                      SliderCase{"PercentageTypeNotCompressed", "photo.jpg", 0, false, -1, false},
                      SliderCase{"OtherTypeUntilThePercentageTypeIsChosen", "photo.bmp", 1, false,
                                 1, true}),
    [](const ::testing::TestParamInfo<SliderCase>& i) { return std::string(i.param.name); });

// ---- Transparent hidden on request --------------------------------------------------------------

struct HideCase {
    const char* name;
    const char* filter;
    BOOL hide;
    bool exists;
    bool visible;
};

class OpensHideTransparent : public ::testing::TestWithParam<HideCase> {};

TEST_P(OpensHideTransparent, HidesTransparentWhenAskedBeforeTheRun) {
    const HideCase& c = GetParam();
    int codes[] = {6, 6};
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, c.filter, codes);
    dlg.HideTransparent(c.hide);

    Script s;
    s.Do([&](Script& s) {
         EXPECT_EQ(s.Exists(IDC_TRANSPARENT), c.exists);
         EXPECT_EQ(s.IsVisible(IDC_TRANSPARENT), c.visible);
         // Asking once the dialog is open changes nothing on the screen.
         dlg.HideTransparent(!c.hide);
     })
        .Wait(50)
        .Do([&](Script& s) { EXPECT_EQ(s.IsVisible(IDC_TRANSPARENT), c.visible); })
        .Cancel();
    RunDialog(dlg, s);
}

INSTANTIATE_TEST_SUITE_P(
    HideTransparent, OpensHideTransparent,
    ::testing::Values(HideCase{"Hidden", kBmpJpg, TRUE, true, false},
                      HideCase{"Shown", kBmpJpg, FALSE, true, true},
                      HideCase{"TemplateWithoutTransparent", kBmpTga, TRUE, false, false}),
    [](const ::testing::TestParamInfo<HideCase>& i) { return std::string(i.param.name); });

// ---- The size exchanged at initialisation -------------------------------------------------------

struct LinkedSizeCase {
    const char* name;
    const char* filter;
    int width, height;          // the host's size ...
    unsigned aspectX, aspectY;  // ... and link, shown and kept as they are
};

class OpensLinkedSize : public ::testing::TestWithParam<LinkedSizeCase> {};

TEST_P(OpensLinkedSize, OpeningKeepsTheHostsSize) {
    const LinkedSizeCase& c = GetParam();
    int codes[] = {1, 1};
    TestImageSaveExt dlg(c.width, c.height, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, c.filter,
                         codes);
    dlg.SetAspectRatioFilter(c.aspectX, c.aspectY);

    Script s;
    s.Do([&](Script& s) {
         EXPECT_EQ(s.Text(IDC_IMAGE_WIDTH), std::to_string(c.width));
         EXPECT_EQ(s.Text(IDC_IMAGE_HEIGHT), std::to_string(c.height));
         EXPECT_EQ(dlg.m_bIgnoreSizeEdit, 0);
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.m_nImageWidth, c.width);
    EXPECT_EQ(dlg.m_nImageHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    LinkedSize, OpensLinkedSize,
    ::testing::Values(LinkedSizeCase{"TemplateWithTransparent", kBmpJpg, 640, 500, 4, 3},
                      LinkedSizeCase{"TemplateWithoutTransparent", kBmpTga, 640, 500, 4, 3},
                      LinkedSizeCase{"MatchingLink", kBmpJpg, 49, 27, 49, 27}),
    [](const ::testing::TestParamInfo<LinkedSizeCase>& i) { return std::string(i.param.name); });

// ---- Controls keep their places -------------------------------------------------------------------

// A control's place in its template, in dialog units.
struct Placement {
    int id;
    int x, y, cx, cy;
};

struct PlaceCase {
    const char* name;
    const char* filter;
    bool explorer;        // the case applies to this style
    Placement reference;  // a borderless control: the depth button 1003
    Placement control;
};

class OpensInPlace : public ::testing::TestWithParam<PlaceCase> {};

// The place the dialog manager gives a control of the template, in pixels.
RECT Mapped(HWND dialog, const Placement& p) {
    RECT r = {p.x, p.y, p.cx, p.cy};  // each field is mapped on its own
    ::MapDialogRect(dialog, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

TEST_P(OpensInPlace, AdoptedControlsKeepTheirWindowRectangles) {
    const PlaceCase& c = GetParam();
    if (c.explorer != ExplorerStyle()) GTEST_SKIP() << "a template of the other style";
    int codes[] = {1, 8};
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, "photo.jpg", OFN_HIDEREADONLY, c.filter, codes);

    Script s;
    s.Do([&](Script& s) {
         HWND templ = s.Child();  // the dialog made from the template
         const RECT wantRef = Mapped(templ, c.reference);
         const RECT want = Mapped(templ, c.control);
         RECT ref;
         RECT got;
         ASSERT_TRUE(::GetWindowRect(s.Find(c.reference.id), &ref));
         ASSERT_TRUE(::GetWindowRect(s.Find(c.control.id), &got));
         EXPECT_EQ(got.right - got.left, want.right - want.left);
         EXPECT_EQ(got.bottom - got.top, want.bottom - want.top);
         EXPECT_EQ(got.left - ref.left, want.left - wantRef.left);
         EXPECT_EQ(got.top - ref.top, want.top - wantRef.top);
     }).Cancel();
    RunDialog(dlg, s);
}

const Placement k134Ref = {IDC_256_COLOR, 157, 172, 78, 10};
const Placement k135Ref = {IDC_256_COLOR, 160, 133, 78, 10};

INSTANTIATE_TEST_SUITE_P(
    InPlace, OpensInPlace,
    ::testing::Values(
        PlaceCase{"ExplorerWidth", kBmpJpg, true, k134Ref, {IDC_IMAGE_WIDTH, 73, 174, 44, 12}},
        PlaceCase{"ExplorerHeight", kBmpJpg, true, k134Ref, {IDC_IMAGE_HEIGHT, 73, 189, 44, 12}},
        PlaceCase{
            "ExplorerPercent", kBmpJpg, true, k134Ref, {IDC_COMPRESS_PERCENT, 73, 208, 44, 12}},
        PlaceCase{"ExplorerSlider", kBmpJpg, true, k134Ref, {IDC_COMPRESS_SLIDER, 69, 221, 52, 11}},
        PlaceCase{"ExplorerPlainWidth",
                  kBmpTga,
                  true,
                  {IDC_256_COLOR, 157, 172, 78, 10},
                  {IDC_IMAGE_WIDTH, 73, 179, 44, 12}},
        PlaceCase{"OldWidth", kBmpJpg, false, k135Ref, {IDC_IMAGE_WIDTH, 71, 135, 44, 12}},
        PlaceCase{"OldPercent", kBmpJpg, false, k135Ref, {IDC_COMPRESS_PERCENT, 70, 168, 44, 12}},
        PlaceCase{"OldSlider", kBmpJpg, false, k135Ref, {IDC_COMPRESS_SLIDER, 66, 182, 52, 11}},
        PlaceCase{"OldPlainHeight",
                  kBmpTga,
                  false,
                  {IDC_256_COLOR, 160, 133, 78, 10},
                  {IDC_IMAGE_HEIGHT, 71, 163, 44, 12}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

// ---- Default extension ----------------------------------------------------------------------------

struct DefaultExtensionCase {
    const char* name;
    const char* filter;
    const char* extension;  // sent to the explorer-style dialog at initialisation, or nullptr
};

class OpensDefaultExtension : public ::testing::TestWithParam<DefaultExtensionCase> {};

TEST_P(OpensDefaultExtension, IsSentToTheExplorerStyleDialogWhenThePatternHasOne) {
    const DefaultExtensionCase& c = GetParam();
    HostWindow host;  // the old-style dialog's owner
    int codes[] = {1, 1};
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, c.filter, codes,
                         host.Wnd());
    DefaultExtensionSpy spy;
    ASSERT_TRUE(spy.Hooked());

    HWND commonDialog = NULL;
    Script s;
    s.Do([&](Script& s) { commonDialog = s.Dialog(); }).Cancel();
    RunDialog(dlg, s);

    if (ExplorerStyle() && c.extension != nullptr) {
        ASSERT_EQ(DefaultExtensionSpy::s_sent.size(), 1u);
        EXPECT_EQ(DefaultExtensionSpy::s_sent[0].to, commonDialog);
        EXPECT_EQ(DefaultExtensionSpy::s_sent[0].extension, c.extension);
    } else {
        // The old-style dialog takes no default extension, and its owner is not sent one either.
        EXPECT_TRUE(DefaultExtensionSpy::s_sent.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    DefaultExtension, OpensDefaultExtension,
    ::testing::Values(DefaultExtensionCase{"PatternWithExtension", kBmpJpg, "jpg"},
                      DefaultExtensionCase{"AllFiles", "All files|*.*|Windows Bitmap|*.bmp||", "*"},
                      DefaultExtensionCase{"PatternWithoutDot", "Anything|*|JPEG|*.jpg||",
                                           nullptr}),
    [](const ::testing::TestParamInfo<DefaultExtensionCase>& i) {
        return std::string(i.param.name);
    });

// Each type change tells the explorer-style dialog the new type's default extension, also when
// the name in the field already has it and stays as it is.
TEST(OpensDefaultExtensionOnTypeChange, IsSentForTheChosenType) {
    HostWindow host;
    int codes[] = {1, 6, 8};
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                         "Windows Bitmap|*.bmp|GIF|*.gif|JPEG|*.jpg;*.jpeg||", codes, host.Wnd());
    DefaultExtensionSpy spy;
    ASSERT_TRUE(spy.Hooked());
    struct Row {
        const char* name;
        int type;
        const char* extension;
    };
    const Row rows[] = {
        {"photo.bmp", 1, "gif"},
        {"photo.gif", 1, "gif"},          // the name is kept
        {"photo.bmp", 2, "jpeg"},         // the text after the pattern's last '.'
        {"photo.jpg;*.jpeg", 2, "jpeg"},  // the name is kept
    };
    Script s;
    for (const Row& row : rows) {
        s.ChooseType(0).SetFileName(row.name).Do(
            [](Script&) { DefaultExtensionSpy::s_sent.clear(); });
        s.ChooseType(row.type).Do([row](Script& sc) {
            SCOPED_TRACE(std::string(row.name) + ", type " + std::to_string(row.type));
            if (!ExplorerStyle()) {
                EXPECT_TRUE(DefaultExtensionSpy::s_sent.empty()) << "the old style takes none";
                return;
            }
            ASSERT_EQ(DefaultExtensionSpy::s_sent.size(), 1u);
            EXPECT_EQ(DefaultExtensionSpy::s_sent[0].to, sc.Dialog());
            EXPECT_EQ(DefaultExtensionSpy::s_sent[0].extension, row.extension);
        });
    }
    s.Cancel();
    RunDialog(dlg, s);
}

// ---- Reading back when a name is accepted --------------------------------------------------------

struct AcceptCase {
    const char* name;
    const char* filter;
    std::vector<int> codes;
    const char* fileName;
    int depth;
    int flag;
    int chooseType;     // entry picked before confirming, -1 for none
    int checkedBefore;  // how many depth buttons are checked when the name is confirmed
    int depthAfter;
    int percentAfter;   // the percentage was set to 40
    int compressAfter;  // GetImageCompress
};

class OpensAcceptReadBack : public ::testing::TestWithParam<AcceptCase> {};

// In both styles the host gets the depth, Compressed and the percentage that the controls show
// when the name is accepted (the old style's OK reads the size as well).
TEST_P(OpensAcceptReadBack, TheHostGetsWhatTheControlsShow) {
    const AcceptCase& c = GetParam();
    std::vector<int> codes = c.codes;
    TestImageSaveExt dlg(320, 200, c.depth, c.flag, NULL, c.fileName, OFN_HIDEREADONLY, c.filter,
                         codes.data());
    dlg.SetCompressPercent(40);

    Script s;
    if (c.chooseType >= 0) s.ChooseType(c.chooseType);
    s.Do([&](Script& s) { EXPECT_EQ(CheckedDepths(s), c.checkedBefore); })
        // A name of no listed type: it is accepted under the type chosen.
        .SetFileName(TempFile("opens-ok.out"))
        .Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_EQ(dlg.GetBitDepth(), c.depthAfter);
    EXPECT_EQ(dlg.GetCompressPercent(), c.percentAfter);
    EXPECT_EQ(dlg.GetImageCompress(), c.compressAfter);
}

constexpr const char* kBmpGifT9T0 =
    "Windows Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|Nine|*.t9|None|*.t0||";
// JPEG written so that it names no .jpg: the plain templates, without the percentage edit.
constexpr const char* kBmpJpeg = "Windows Bitmap (*.bmp)|*.bmp|JPEG|*.jpg;*.jpeg||";

INSTANTIATE_TEST_SUITE_P(
    AcceptReadBack, OpensAcceptReadBack,
    ::testing::Values(
        // GIF (code 6) shows 8 bit checked while the option is 24: the host gets 8.
        AcceptCase{"GifShowsEight", kBmpGifT9T0, {1, 6, 9, 0}, "photo.gif", 24, 0, -1, 1, 8, 40, 0},
        // GIF moves the check to 8 bit; back on Windows Bitmap the redisplay checks 24 bit again
        // and 8 bit stays: the deepest wins.
        AcceptCase{"EightAndTwentyFourChecked",
                   kBmpGifT9T0,
                   {1, 6, 9, 0},
                   "photo.gif",
                   24,
                   0,
                   0,
                   2,
                   24,
                   40,
                   0},
        // Code 9 unchecks 16 bit and checks 24 bit in its place.
        AcceptCase{
            "NineChecksTwentyFour", kBmpGifT9T0, {1, 6, 9, 0}, "photo.t9", 16, 0, -1, 1, 24, 40, 0},
        // Without a code no depth button is checked for a depth of 12: the depth stays.
        AcceptCase{"NoneChecked", kBmpGifT9T0, {1, 6, 9, 0}, "photo.t0", 12, 0, -1, 0, 12, 40, 0},
        // Compressed is read back as checked or not: the flag 5 comes back as 1.
        AcceptCase{
            "CompressedFlag", kBmpGifT9T0, {1, 6, 9, 0}, "photo.bmp", 24, 5, -1, 1, 24, 40, 1},
        // Without the percentage edit the percentage stays as it was.
        AcceptCase{
            "TemplateWithoutPercentage", kBmpJpeg, {1, 8}, "photo.bmp", 24, 1, 1, 1, 24, 40, 40}),
    [](const ::testing::TestParamInfo<AcceptCase>& i) { return std::string(i.param.name); });

// The old style's OK button is the template's own: an accepted name also gives the host the size
// as the edits show it, whatever the options hold. The explorer style keeps the values the edits
// last accepted. Both templates: with Transparent the value exchange reads the edits too.
TEST(OpensAcceptReadBackSize, TheOldStyleGivesTheSizeTheEditsShow) {
    for (const char* filter : {kBmpTga, kBmpJpg}) {
        SCOPED_TRACE(filter);
        int codes[] = {1, 1};
        TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, filter, codes);
        Script s;
        s.Replace(IDC_IMAGE_WIDTH, "333")
            .Do([&dlg](Script& s) {
                EXPECT_EQ(dlg.m_nImageWidth, 333);
                // The options changed behind the edits' back.
                dlg.m_nImageWidth = 1234;
                dlg.m_nImageHeight = 4321;
                EXPECT_EQ(s.Text(IDC_IMAGE_WIDTH), "333");
                EXPECT_EQ(s.Text(IDC_IMAGE_HEIGHT), "200");
            })
            .SetFileName(TempFile("size.bmp"))
            .Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        const CSize& size = dlg.GetImageSize();
        EXPECT_EQ(size.cx, ExplorerStyle() ? 1234 : 333);
        EXPECT_EQ(size.cy, ExplorerStyle() ? 4321 : 200);
    }
}

}  // namespace
