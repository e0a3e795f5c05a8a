// The layout of the open dialog as a person sees it: the compression slider stands where the
// template puts the trackbar, inside the dialog and clear of the other controls, and the "Bevel"
// strip separates the common dialog's own controls from the attribute controls; both draw
// themselves. In the explorer style the common dialog moves the template's controls after the
// initialisation; the slider made there has to end up with them. The tab order and the radio
// groups are the template's after the initialisation, with each label right before its control
// and the slider right after the percentage edit.
#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "DialogTestSupport.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

// A control's place in its template, in dialog units.
struct Placement {
    int x, y, cx, cy;
};

// The place the dialog manager gives a control of the template, in the pixels of `templ`'s font.
RECT Mapped(HWND templ, const Placement& p) {
    RECT r = {p.x, p.y, p.cx, p.cy};  // each field is mapped on its own
    ::MapDialogRect(templ, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT ScreenRect(HWND w) {
    RECT r = {0, 0, 0, 0};
    ::GetWindowRect(w, &r);
    return r;
}

// The client area of a window in screen coordinates.
RECT ClientOnScreen(HWND w) {
    RECT r = {0, 0, 0, 0};
    ::GetClientRect(w, &r);
    ::MapWindowPoints(w, NULL, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Repaints the control now and counts the pixels of its client area that differ from the dialog
// background. The pixels are read through the control's own device context, which holds what it
// painted even where another program's window covers it.
int PaintedPixels(HWND w) {
    ::RedrawWindow(w, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client;
    ::GetClientRect(w, &client);
    HDC dc = ::GetDC(w);
    const COLORREF background = ::GetSysColor(COLOR_BTNFACE);
    int painted = 0;
    for (int y = client.top; y < client.bottom; ++y) {
        for (int x = client.left; x < client.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            if (c != CLR_INVALID && c != background) ++painted;
        }
    }
    ::ReleaseDC(w, dc);
    return painted;
}

// A visible sibling of `w`, other than a group box, that holds the middle of `w`; NULL for none.
HWND SiblingOver(HWND w) {
    const RECT r = ScreenRect(w);
    const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (HWND other = ::GetWindow(::GetParent(w), GW_CHILD); other;
         other = ::GetWindow(other, GW_HWNDNEXT)) {
        if (other == w || !::IsWindowVisible(other)) continue;
        const RECT o = ScreenRect(other);
        if (!::PtInRect(&o, middle)) continue;
        char cls[16] = "";
        ::GetClassNameA(other, cls, sizeof cls);
        const LONG style = ::GetWindowLongA(other, GWL_STYLE);
        if (lstrcmpiA(cls, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX) continue;
        return other;
    }
    return NULL;
}

// ---- The slider ---------------------------------------------------------------------------------

// A control's place in the template the dialog opened with, as the template reader finds it.
Placement InTemplate(const CImageSaveExt& dlg, int templateId, int controlId) {
    restest::DialogTemplate templ;
    std::string error;
    EXPECT_TRUE(restest::LoadDialogTemplate(dlg.m_ofn.hInstance, static_cast<WORD>(templateId),
                                            templ, error))
        << error;
    for (const restest::DialogItem& item : templ.items) {
        if (item.id == controlId) return {item.x, item.y, item.cx, item.cy};
    }
    ADD_FAILURE() << "control " << controlId << " is not in template " << templateId;
    return {0, 0, 0, 0};
}

struct SliderCase {
    const char* name;
    const char* fileName;  // kBmpJpg with the codes {1, 8}: .jpg is the percentage type
    int chooseType;        // then pick this entry (-1: none)
};

class OpensLayoutSlider : public ::testing::TestWithParam<SliderCase> {};

TEST_P(OpensLayoutSlider, StandsWhereTheTemplatePutsTheTrackbarInsideTheDialog) {
    const SliderCase& c = GetParam();
    int codes[] = {1, 8};
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, c.fileName, OFN_HIDEREADONLY, kBmpJpg, codes);
    // The trackbar, the percent edit and Transparent in the template with the percentage.
    ASSERT_EQ(dlg.TemplateId(), ExpectedTemplate(true));
    const Placement trackbar = InTemplate(dlg, dlg.TemplateId(), IDC_COMPRESS_SLIDER);
    const Placement percentEdit = InTemplate(dlg, dlg.TemplateId(), IDC_COMPRESS_PERCENT);
    const Placement transparentBox = InTemplate(dlg, dlg.TemplateId(), IDC_TRANSPARENT);

    Script s;
    if (c.chooseType >= 0) s.ChooseType(c.chooseType);
    s.Do([&](Script& s) {
         HWND slider = s.Find(IDC_COMPRESS_SLIDER);
         HWND percent = s.Find(IDC_COMPRESS_PERCENT);
         HWND transparent = s.Find(IDC_TRANSPARENT);
         ASSERT_NE(slider, nullptr);
         ASSERT_NE(percent, nullptr);
         ASSERT_NE(transparent, nullptr);
         EXPECT_TRUE(::IsWindowVisible(slider));

         const RECT got = ScreenRect(slider);
         const RECT dialogClient = ClientOnScreen(s.Dialog());
         EXPECT_TRUE(Inside(got, dialogClient))
             << "slider " << Describe(got) << ", dialog client area " << Describe(dialogClient);

         // Against its neighbours as the template places them: the slider's rectangle is the
         // one the trackbar would have.
         const RECT wantTrack = Mapped(s.Child(), trackbar);
         const RECT wantPercent = Mapped(s.Child(), percentEdit);
         const RECT wantTransparent = Mapped(s.Child(), transparentBox);
         const RECT gotPercent = ScreenRect(percent);
         const RECT gotTransparent = ScreenRect(transparent);
         EXPECT_EQ(got.right - got.left, wantTrack.right - wantTrack.left);
         EXPECT_EQ(got.bottom - got.top, wantTrack.bottom - wantTrack.top);
         EXPECT_EQ(got.left - gotTransparent.left, wantTrack.left - wantTransparent.left);
         EXPECT_EQ(got.top - gotTransparent.top, wantTrack.top - wantTransparent.top);
         EXPECT_EQ(got.left - gotPercent.left, wantTrack.left - wantPercent.left);
         EXPECT_EQ(got.top - gotPercent.top, wantTrack.top - wantPercent.top);
         EXPECT_GE(got.top, gotPercent.bottom) << "below the percent edit";
         EXPECT_LE(got.right, gotTransparent.left) << "left of Transparent";

         // No other control shares its place (a group box frames it, it does not cover it).
         EXPECT_EQ(SiblingOver(slider), nullptr)
             << "control " << ::GetDlgCtrlID(SiblingOver(slider)) << " lies over the slider";

         EXPECT_GT(PaintedPixels(slider), 0) << "the slider draws itself";
     }).Cancel();
    RunDialog(dlg, s);
}

INSTANTIATE_TEST_SUITE_P(
    Slider, OpensLayoutSlider,
    ::testing::Values(SliderCase{"ShownAtInitialisation", "photo.jpg", -1},
                      SliderCase{"ShownWhenThePercentageTypeIsChosen", "photo.bmp", 1}),
    [](const ::testing::TestParamInfo<SliderCase>& i) { return std::string(i.param.name); });

// ---- The Bevel ----------------------------------------------------------------------------------

struct BevelCase {
    const char* name;
    const char* filter;  // kBmpJpg: template 134, kBmpTga: template 129
};

class OpensLayoutBevel : public ::testing::TestWithParam<BevelCase> {};

TEST_P(OpensLayoutBevel, SeparatesTheStandardControlsFromTheAttributesAndDrawsALine) {
    if (!ExplorerStyle()) GTEST_SKIP() << "the old-style templates have no Bevel";
    const BevelCase& c = GetParam();
    int codes[] = {1, 8};
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, "photo.jpg", OFN_HIDEREADONLY, c.filter, codes);

    Script s;
    s.Do([&](Script& s) {
         HWND bevel = s.Find(IDC_BEVEL);
         ASSERT_NE(bevel, nullptr);
         EXPECT_TRUE(::IsWindowVisible(bevel));
         const RECT got = ScreenRect(bevel);
         const RECT dialogClient = ClientOnScreen(s.Dialog());
         EXPECT_TRUE(Inside(got, dialogClient))
             << "Bevel " << Describe(got) << ", dialog client area " << Describe(dialogClient);

         // Below the placeholder and every visible control of the common dialog itself ...
         HWND placeholder = s.Find(stc32);
         ASSERT_NE(placeholder, nullptr);
         EXPECT_GE(got.top, ScreenRect(placeholder).bottom);
         int standardBottom = INT_MIN;
         for (HWND w = ::GetWindow(s.Dialog(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
             if (w == s.Child() || !::IsWindowVisible(w)) continue;
             standardBottom = std::max(standardBottom, static_cast<int>(ScreenRect(w).bottom));
         }
         ASSERT_NE(standardBottom, INT_MIN) << "the common dialog shows controls of its own";
         EXPECT_GE(got.top, standardBottom);

         // ... and above every visible attribute control.
         int attributesTop = INT_MAX;
         for (int id : AttributeIds()) {
             HWND w = s.Find(id);
             if (w && ::IsWindowVisible(w)) {
                 attributesTop = std::min(attributesTop, static_cast<int>(ScreenRect(w).top));
             }
         }
         ASSERT_NE(attributesTop, INT_MAX);
         EXPECT_LE(got.bottom, attributesTop);

         // The strip draws a line across its width.
         RECT client;
         ::GetClientRect(bevel, &client);
         EXPECT_GE(PaintedPixels(bevel), client.right - client.left);
     }).Cancel();
    RunDialog(dlg, s);
}

INSTANTIATE_TEST_SUITE_P(Bevel, OpensLayoutBevel,
                         ::testing::Values(BevelCase{"TemplateWithPercentage", kBmpJpg},
                                           BevelCase{"TemplateWithoutPercentage", kBmpTga}),
                         [](const ::testing::TestParamInfo<BevelCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- Tab order and radio groups ------------------------------------------------------------------

// The controls of the open dialog in their order: the templates' order, with each label moved right
// before the control it names and the slider right after the percentage edit, so the tab stops keep
// the templates' order but for the slider. A dash (0) marks where the templates without the
// percentage end. The old-style templates begin with the common dialog's own controls.
const int kExplorerOrder[] = {IDC_WIDTH_LABEL,     IDC_IMAGE_WIDTH,
                              IDC_HEIGHT_LABEL,    IDC_IMAGE_HEIGHT,
                              IDC_256_COLOR,       IDC_HIGH_COLOR,
                              IDC_TRUE_COLOR,      IDC_TRUE_COLOR32,
                              IDC_COMPRESSED,      IDC_WIDTH_UNITS,
                              IDC_HEIGHT_UNITS,    stc32,
                              IDC_BEVEL,           0,
                              IDC_COMPRESS_LABEL,  IDC_COMPRESS_PERCENT,
                              IDC_COMPRESS_SLIDER, IDC_PERCENT_LABEL,
                              IDC_TRANSPARENT};
const int kOldOrder[] = {stc3,
                         edt1,
                         lst1,
                         0xFFFF,
                         stc1,
                         lst2,
                         stc2,
                         cmb1,
                         stc4,
                         cmb2,
                         IDOK,
                         IDCANCEL,
                         pshHelp,
                         psh14,
                         chx1,
                         IDC_WIDTH_LABEL,
                         IDC_IMAGE_WIDTH,
                         IDC_HEIGHT_LABEL,
                         IDC_IMAGE_HEIGHT,
                         IDC_256_COLOR,
                         IDC_HIGH_COLOR,
                         IDC_TRUE_COLOR,
                         IDC_WIDTH_UNITS,
                         IDC_HEIGHT_UNITS,
                         IDC_ATTRIBUTES_GROUP,
                         IDC_COMPRESSED,
                         IDC_TRUE_COLOR32,
                         0,
                         IDC_COMPRESS_LABEL,
                         IDC_COMPRESS_PERCENT,
                         IDC_COMPRESS_SLIDER,
                         IDC_PERCENT_LABEL,
                         IDC_TRANSPARENT};

std::vector<int> TemplateOrder(bool extended) {
    std::vector<int> ids;
    const bool explorer = ExplorerStyle();
    const int* begin = explorer ? std::begin(kExplorerOrder) : std::begin(kOldOrder);
    const int* end = explorer ? std::end(kExplorerOrder) : std::end(kOldOrder);
    for (const int* p = begin; p != end; ++p) {
        if (*p == 0) {
            if (!extended) break;
            continue;
        }
        ids.push_back(*p);
    }
    return ids;
}

std::string Join(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : " ") + std::to_string(id);
    return s;
}

// The depth buttons in the radio group of `button`, as the dialog manager walks it.
std::vector<int> DepthGroup(HWND dialog, HWND button) {
    std::vector<int> ids;
    HWND w = button;
    do {
        const int id = ::GetDlgCtrlID(w);
        if (id >= IDC_256_COLOR && id <= IDC_TRUE_COLOR32) ids.push_back(id);
        w = ::GetNextDlgGroupItem(dialog, w, FALSE);
    } while (w != NULL && w != button && ids.size() < 8);
    std::sort(ids.begin(), ids.end());
    return ids;
}

struct OrderCase {
    const char* name;
    const char* filter;  // kBmpJpg: the templates with the percentage, kBmpTga: the others
    bool extended;
};

class OpensLayoutOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OpensLayoutOrder, TabOrderAndRadioGroupsAreTheTemplates) {
    const OrderCase& c = GetParam();
    int codes[] = {1, 1};
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY, c.filter, codes);

    Script s;
    s.Do([&](Script& s) {
         std::vector<int> got;
         for (HWND w = ::GetWindow(s.Child(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
             got.push_back(::GetDlgCtrlID(w) & 0xFFFF);
         }
         EXPECT_EQ(Join(got), Join(TemplateOrder(c.extended)));

         // Explorer style: the four depth buttons in one group; old style: 8, 16 and 24 bit in
         // one, 32 bit in another.
         const std::vector<int> low = {IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR};
         const std::vector<int> all = {IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR,
                                       IDC_TRUE_COLOR32};
         for (int id : all) {
             const std::vector<int> group = DepthGroup(s.Child(), s.Find(id));
             if (ExplorerStyle()) {
                 EXPECT_EQ(Join(group), Join(all)) << "group of " << id;
             } else if (id == IDC_TRUE_COLOR32) {
                 EXPECT_EQ(Join(group), std::to_string(IDC_TRUE_COLOR32));
             } else {
                 EXPECT_EQ(Join(group), Join(low)) << "group of " << id;
             }
         }
     })
        // 32 bit and 24 bit: one click unchecks the other only where they share a group.
        .Click(IDC_TRUE_COLOR)
        .Click(IDC_TRUE_COLOR32)
        .Do([&](Script& s) {
            EXPECT_EQ(s.Checked(IDC_TRUE_COLOR), ExplorerStyle() ? 0 : 1);
            EXPECT_EQ(s.Checked(IDC_TRUE_COLOR32), 1);
        })
        .Cancel();
    RunDialog(dlg, s);
}

INSTANTIATE_TEST_SUITE_P(Order, OpensLayoutOrder,
                         ::testing::Values(OrderCase{"TemplateWithPercentage", kBmpJpg, true},
                                           OrderCase{"TemplateWithoutPercentage", kBmpTga, false}),
                         [](const ::testing::TestParamInfo<OrderCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
