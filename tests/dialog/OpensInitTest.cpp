// Initialisation of the save dialog as it shows on the real controls: the slider in the trackbar's
// place, Transparent hidden on request, the size exchanged through a linked aspect, the controls
// keeping their places, the default extension, and the old-style OK reading the options back.
#include <vector>

#include "DialogTestSupport.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

// ---- The slider ---------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    const char* fileName;   // kBmpJpg with the codes {1, 8}: .jpg is the percentage type
    int compressed;
    bool shownAtStart;
    int chooseType;         // then pick this entry (-1: none) ...
    bool shownAfter;        // ... and the slider shows this way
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
        EXPECT_EQ(style & WS_TABSTOP, 0);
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
    int width, height;           // the host's size ...
    unsigned aspectX, aspectY;   // ... and link, shown and kept as they are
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
    bool explorer;          // the case applies to this style
    Placement reference;    // a borderless control: the depth button 1003
    Placement control;
};

class OpensInPlace : public ::testing::TestWithParam<PlaceCase> {};

// The place the dialog manager gives a control of the template, in pixels.
RECT Mapped(HWND dialog, const Placement& p) {
    RECT r = {p.x, p.y, p.cx, p.cy};   // each field is mapped on its own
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
         HWND templ = s.Child();   // the dialog made from the template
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
        PlaceCase{"ExplorerPercent", kBmpJpg, true, k134Ref,
                  {IDC_COMPRESS_PERCENT, 73, 208, 44, 12}},
        PlaceCase{"ExplorerSlider", kBmpJpg, true, k134Ref, {IDC_COMPRESS_SLIDER, 69, 221, 52, 11}},
        PlaceCase{"ExplorerPlainWidth", kBmpTga, true, {IDC_256_COLOR, 157, 172, 78, 10},
                  {IDC_IMAGE_WIDTH, 73, 179, 44, 12}},
        PlaceCase{"OldWidth", kBmpJpg, false, k135Ref, {IDC_IMAGE_WIDTH, 71, 135, 44, 12}},
        PlaceCase{"OldPercent", kBmpJpg, false, k135Ref, {IDC_COMPRESS_PERCENT, 70, 168, 44, 12}},
        PlaceCase{"OldSlider", kBmpJpg, false, k135Ref, {IDC_COMPRESS_SLIDER, 66, 182, 52, 11}},
        PlaceCase{"OldPlainHeight", kBmpTga, false, {IDC_256_COLOR, 160, 133, 78, 10},
                  {IDC_IMAGE_HEIGHT, 71, 163, 44, 12}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

// ---- Default extension ----------------------------------------------------------------------------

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
    bool Hooked() const { return hook_ != NULL; }
    static std::vector<Sent> s_sent;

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
std::vector<DefaultExtensionSpy::Sent> DefaultExtensionSpy::s_sent;

struct DefaultExtensionCase {
    const char* name;
    const char* filter;
    const char* extension;   // sent to the explorer-style dialog at initialisation, or nullptr
};

class OpensDefaultExtension : public ::testing::TestWithParam<DefaultExtensionCase> {};

TEST_P(OpensDefaultExtension, IsSentToTheExplorerStyleDialogWhenThePatternHasOne) {
    const DefaultExtensionCase& c = GetParam();
    HostWindow host;   // the old-style dialog's owner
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
                      DefaultExtensionCase{"PatternWithoutDot", "Anything|*|JPEG|*.jpg||", nullptr}),
    [](const ::testing::TestParamInfo<DefaultExtensionCase>& i) { return std::string(i.param.name); });

// ---- The old-style OK -----------------------------------------------------------------------------

struct OkCase {
    const char* name;
    const char* filter;
    const char* fileName;
    int depth;
    int chooseType;      // entry picked before confirming, -1 for none
    int checkedBefore;   // how many depth buttons are checked when OK is pressed
    int depthAfter;
    int percentAfter;
};

class OpensOldStyleOk : public ::testing::TestWithParam<OkCase> {};

TEST_P(OpensOldStyleOk, ReadsTheOptionsBackFromTheControls) {
    if (ExplorerStyle()) GTEST_SKIP() << "the explorer style has no OK button of its own";
    const OkCase& c = GetParam();
    int codes[] = {1, 6, 9};
    TestImageSaveExt dlg(320, 200, c.depth, 0, NULL, c.fileName, OFN_HIDEREADONLY, c.filter,
                         codes);

    Script s;
    if (c.chooseType >= 0) s.ChooseType(c.chooseType);
    s.Do([&](Script& s) {
         EXPECT_EQ(CheckedDepths(s), c.checkedBefore);
     })
        .SetFileName(TempFile("opens-ok.bmp"))
        .Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_EQ(dlg.GetBitDepth(), c.depthAfter);
    EXPECT_EQ(dlg.GetCompressPercent(), c.percentAfter);
}

constexpr const char* kBmpGifT9 = "Windows Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|Nine|*.t9||";

INSTANTIATE_TEST_SUITE_P(
    OldStyleOk, OpensOldStyleOk,
    ::testing::Values(
        // GIF (code 6) moves the check to 8 bit; back on Windows Bitmap the redisplay checks
        // 24 bit again and 8 bit stays: the deepest wins.
        OkCase{"EightAndTwentyFourChecked", kBmpGifT9, "photo.gif", 24, 0, 2, 24, 100},
        // Code 9 unchecks 16 bit and checks nothing else: the depth stays.
        OkCase{"NoneChecked", kBmpGifT9, "photo.t9", 16, -1, 0, 16, 100},
        // Without the percentage edit the percentage reads as 0.
        OkCase{"TemplateWithoutPercentage", kBmpTga, "photo.bmp", 24, -1, 1, 24, 0}),
    [](const ::testing::TestParamInfo<OkCase>& i) { return std::string(i.param.name); });

}  // namespace
