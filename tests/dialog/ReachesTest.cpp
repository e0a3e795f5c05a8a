// The image controls for a user without a mouse and for a screen reader, on the real dialog in the
// style this program runs under: Tab from the file name field reaches every image control that is
// shown and enabled, in the template's order (the slider right after the percentage edit), and
// never the Bevel; Shift+Tab goes back the same way; the slider moves with the arrow keys and the
// percentage follows; the platform's accessibility layer names each control by its label. Also
// with a satellite's templates, and the checks fail on a dialog whose mends are undone.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "DialogTemplate.h"
#include "DialogTestSupport.h"
#include "TestPaths.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

// ---- What is checked ------------------------------------------------------------------------------

// The image controls that take the focus, in the order Tab reaches them: the templates' order of
// the focusable controls, with the slider right after the percentage edit.
const int kExplorerTabOrder[] = {
    IDC_IMAGE_WIDTH,  IDC_IMAGE_HEIGHT, IDC_256_COLOR,        IDC_HIGH_COLOR,      IDC_TRUE_COLOR,
    IDC_TRUE_COLOR32, IDC_COMPRESSED,   IDC_COMPRESS_PERCENT, IDC_COMPRESS_SLIDER, IDC_TRANSPARENT};
const int kOldTabOrder[] = {
    IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT, IDC_256_COLOR,        IDC_HIGH_COLOR,      IDC_TRUE_COLOR,
    IDC_COMPRESSED,  IDC_TRUE_COLOR32, IDC_COMPRESS_PERCENT, IDC_COMPRESS_SLIDER, IDC_TRANSPARENT};

std::vector<int> TabOrder() {
    if (ExplorerStyle())
        return std::vector<int>(std::begin(kExplorerTabOrder), std::end(kExplorerTabOrder));
    return std::vector<int>(std::begin(kOldTabOrder), std::end(kOldTabOrder));
}

// The names of the classes' dialogs: each image control and the control of the template whose
// text names it, its label or (a button) the control itself.
struct NamedBy {
    int control;
    int label;
};
const NamedBy kNames[] = {{IDC_IMAGE_WIDTH, IDC_WIDTH_LABEL},
                          {IDC_IMAGE_HEIGHT, IDC_HEIGHT_LABEL},
                          {IDC_256_COLOR, IDC_256_COLOR},
                          {IDC_HIGH_COLOR, IDC_HIGH_COLOR},
                          {IDC_TRUE_COLOR, IDC_TRUE_COLOR},
                          {IDC_TRUE_COLOR32, IDC_TRUE_COLOR32},
                          {IDC_COMPRESSED, IDC_COMPRESSED},
                          {IDC_COMPRESS_PERCENT, IDC_COMPRESS_LABEL},
                          {IDC_COMPRESS_SLIDER, IDC_COMPRESS_LABEL},
                          {IDC_TRANSPARENT, IDC_TRANSPARENT}};

std::string Join(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : " ") + std::to_string(id);
    return "(" + s + ")";
}

bool IsImageControl(int id) { return id >= IDC_IMAGE_WIDTH && id <= IDC_COMPRESS_SLIDER; }

// The image control (or the Bevel) a window of the Tab cycle is, 0 for the common dialog's own.
int ImageId(const Script& s, HWND w) {
    if (::GetParent(w) != s.Child()) return 0;
    const int id = ::GetDlgCtrlID(w);
    return IsImageControl(id) ? id : 0;
}

bool IsButton(HWND w) {
    char cls[16] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    return lstrcmpiA(cls, "Button") == 0;
}

// What is wrong with the keyboard's reach of the image controls, nothing when the list is empty.
// The Tab cycle from the file name field comes back to it and holds, of the image controls, shown
// and enabled ones only, in the Tab order, the slider right after the percentage edit, never the
// Bevel; Shift+Tab walks it the other way round. Tab skips the radio buttons that are not checked,
// the arrow keys move among the buttons of a group: their walk (GetNextDlgGroupItem) from each
// button that Tab reaches meets image buttons only, and Tab and the arrows together reach every
// image control that is shown and enabled. The image controls they reach are added to `reached`.
std::vector<std::string> KeyboardFaults(const Script& s, std::set<int>& reached) {
    std::vector<std::string> faults;
    HWND from = s.FileNameField();
    const std::vector<HWND> forward = s.TabCycle(from, false);
    if (forward.empty() || forward.back() != from) {
        faults.push_back("Tab from the file name field does not come back to it");
    }
    const std::vector<int> order = TabOrder();
    std::vector<int> usable;
    for (int id : order) {
        HWND w = s.Find(id);
        if (w != NULL && s.IsVisible(w) && s.IsEnabled(w)) usable.push_back(id);
    }
    const auto isUsable = [&](int id) {
        return std::find(usable.begin(), usable.end(), id) != usable.end();
    };
    std::vector<int> tabbed;
    for (HWND w : forward) {
        if (int id = ImageId(s, w)) tabbed.push_back(id);
    }
    std::vector<int> inOrder;
    for (int id : usable) {
        if (std::count(tabbed.begin(), tabbed.end(), id) != 0) inOrder.push_back(id);
    }
    if (tabbed != inOrder) {
        faults.push_back("Tab reaches " + Join(tabbed) +
                         ", of the shown and enabled image controls " + Join(usable) +
                         " in that order");
    }
    const auto at = [&](int id) {
        return std::find(forward.begin(), forward.end(), s.Find(id)) - forward.begin();
    };
    if (std::count(tabbed.begin(), tabbed.end(), IDC_COMPRESS_SLIDER) != 0 &&
        at(IDC_COMPRESS_SLIDER) != at(IDC_COMPRESS_PERCENT) + 1) {
        faults.push_back("the slider does not come right after the percentage edit");
    }
    std::vector<HWND> expected(forward.rbegin() + (forward.empty() ? 0 : 1), forward.rend());
    expected.push_back(from);
    if (s.TabCycle(from, true) != expected)
        faults.push_back("Shift+Tab does not go back the same way");

    std::set<int> keyboard(tabbed.begin(), tabbed.end());
    for (int id : tabbed) {
        HWND start = s.Find(id);
        if (!IsButton(start)) continue;
        HWND w = start;
        for (int step = 0; step < 16; ++step) {
            w = ::GetNextDlgGroupItem(s.Dialog(), w, FALSE);
            if (w == NULL || w == start) break;
            const int next = ImageId(s, w);
            if (next == 0 || !IsButton(w) || !isUsable(next)) {
                faults.push_back("the arrow keys take the focus from " + std::to_string(id) +
                                 " to " + std::to_string(::GetDlgCtrlID(w)));
                break;
            }
            keyboard.insert(next);
        }
    }
    std::vector<int> missed;
    for (int id : usable) {
        if (keyboard.count(id) == 0) missed.push_back(id);
    }
    if (!missed.empty()) faults.push_back("neither Tab nor the arrow keys reach " + Join(missed));
    reached.insert(keyboard.begin(), keyboard.end());
    return faults;
}

// A name as the layer gives it, without a final ':' (Wine's layer keeps a label's colon).
std::wstring WithoutFinalColon(std::wstring name) {
    if (!name.empty() && name.back() == L':') name.pop_back();
    return name;
}

// What is wrong with the names the accessibility layer gives the image controls that the dialog
// has: each must be the text of its label (or its own text) in the template the dialog was made
// from, without the '&' of a mnemonic and a final ':'.
std::vector<std::string> NameFaults(const Script& s, HMODULE module, int templateId) {
    std::vector<std::string> faults;
    restest::DialogTemplate templ;
    std::string error;
    if (!restest::LoadDialogTemplate(module, static_cast<WORD>(templateId), templ, error)) {
        faults.push_back("template " + std::to_string(templateId) + ": " + error);
        return faults;
    }
    for (const NamedBy& n : kNames) {
        HWND w = s.Find(n.control);
        if (w == NULL) continue;
        const auto item =
            std::find_if(templ.items.begin(), templ.items.end(),
                         [&](const restest::DialogItem& i) { return i.id == n.label; });
        if (item == templ.items.end()) {
            faults.push_back(std::to_string(n.control) + ": the template has no label " +
                             std::to_string(n.label));
            continue;
        }
        const std::wstring expected = a11y::LabelName(item->text.text);
        const std::wstring got = WithoutFinalColon(a11y::Name(w));
        if (got != expected) {
            faults.push_back(std::to_string(n.control) + " is named \"" + restest::Narrow(got) +
                             "\", its label says \"" + restest::Narrow(expected) + "\"");
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string s;
    for (const std::string& f : faults) s += "\n  " + f;
    return s;
}

// ---- The dialogs ------------------------------------------------------------------------------------

// Three types, so that between them every image control is enabled once: code 1 all depths and
// Compressed, code 6 Transparent, code 8 (opened Compressed) the percentage with the slider.
constexpr const char* kWithPercentage =
    "Windows Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg||";
constexpr const char* kWithoutPercentage =
    "Windows Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga|PCX (*.pcx)|*.pcx||";
int* ThreeCodes() {
    static int codes[] = {1, 6, 8};
    return codes;
}

// The sample satellite, mapped for its resources as the library maps it.
HMODULE Satellite() {
    static HMODULE satellite =
        ::LoadLibraryExA(restest::SampleSatellitePath().c_str(), NULL,
                         LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    return satellite;
}

struct ReachCase {
    const char* name;
    bool plain;                // CImageSave, else CImageSaveExt
    const char* filter;        // with the codes of ThreeCodes
    bool satellite;            // the templates of the sample satellite
    std::vector<int> reached;  // the image controls the keyboard reaches over the three types
};

// A dialog of the row's class, opened Compressed at 40 percent on the first type.
std::unique_ptr<CImageSaveExt> MakeDialog(const ReachCase& c) {
    std::unique_ptr<CImageSaveExt> dlg;
    if (c.plain) {
        dlg.reset(new TestImageSave(320, 200, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY, c.filter,
                                    ThreeCodes()));
    } else {
        dlg.reset(new TestImageSaveExt(320, 200, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY,
                                       c.filter, ThreeCodes()));
    }
    dlg->SetCompressPercent(40);
    if (c.satellite) dlg->m_ofn.hInstance = Satellite();
    return dlg;
}

int TemplateOf(const CImageSaveExt& dlg) {
    return static_cast<int>(reinterpret_cast<UINT_PTR>(dlg.m_ofn.lpTemplateName));
}

class ReachesImageControls : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachesImageControls, TabReachesEveryUsableControlAndEachIsNamedByItsLabel) {
    const ReachCase& c = GetParam();
    if (c.satellite) {
        ASSERT_NE(Satellite(), nullptr) << restest::SampleSatellitePath();
    }
    std::unique_ptr<CImageSaveExt> dlg = MakeDialog(c);
    std::set<int> reached;

    Script s;
    s.Do([&](Script& s) {
        const std::vector<std::string> faults =
            NameFaults(s, dlg->m_ofn.hInstance, TemplateOf(*dlg));
        EXPECT_TRUE(faults.empty()) << Lines(faults);
    });
    // JPEG before GIF: GIF's rule clears Compressed, which the percentage needs.
    for (int type : {0, 2, 1}) {
        s.ChooseType(type).Do([&, type](Script& s) {
            const std::vector<std::string> faults = KeyboardFaults(s, reached);
            EXPECT_TRUE(faults.empty()) << "type " << type << Lines(faults);
        });
    }
    s.Cancel();
    RunDialog(*dlg, s);

    std::vector<int> expected = c.reached;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Join(std::vector<int>(reached.begin(), reached.end())), Join(expected));
}

const std::vector<int> kAllTen = {
    IDC_IMAGE_WIDTH,  IDC_IMAGE_HEIGHT, IDC_256_COLOR,        IDC_HIGH_COLOR,      IDC_TRUE_COLOR,
    IDC_TRUE_COLOR32, IDC_COMPRESSED,   IDC_COMPRESS_PERCENT, IDC_COMPRESS_SLIDER, IDC_TRANSPARENT};
const std::vector<int> kSizesDepthsCompressed = {
    IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT, IDC_256_COLOR, IDC_HIGH_COLOR,
    IDC_TRUE_COLOR,  IDC_TRUE_COLOR32, IDC_COMPRESSED};
// The fixed-size class: the sizes never, the percentage never shown.
const std::vector<int> kDepthsCompressed = {IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR,
                                            IDC_TRUE_COLOR32, IDC_COMPRESSED};
std::vector<int> With(std::vector<int> ids, int id) {
    ids.push_back(id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, ReachesImageControls,
    ::testing::Values(
        ReachCase{"ImageSaveExtWithPercentage", false, kWithPercentage, false, kAllTen},
        ReachCase{"ImageSaveExtWithoutPercentage", false, kWithoutPercentage, false,
                  kSizesDepthsCompressed},
        ReachCase{"ImageSaveWithPercentage", true, kWithPercentage, false,
                  With(kDepthsCompressed, IDC_TRANSPARENT)},
        ReachCase{"ImageSaveWithoutPercentage", true, kWithoutPercentage, false, kDepthsCompressed},
        ReachCase{"SatelliteWithPercentage", false, kWithPercentage, true, kAllTen},
        ReachCase{"SatelliteWithoutPercentage", false, kWithoutPercentage, true,
                  kSizesDepthsCompressed}),
    [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

// ---- Undone, the mends fail the checks -------------------------------------------------------------

struct UndoneCase {
    const char* name;
    bool explorerOnly;
    std::function<void(Script&)> undo;
    bool tabFaults;   // the Tab checks must fail ...
    bool nameFaults;  // ... the name checks
};

// Sets (`on`) or clears the bits of the window's style (GWL_STYLE) or extended style (GWL_EXSTYLE).
void SetStyle(HWND w, int which, DWORD bits, bool on) {
    const LONG style = ::GetWindowLongA(w, which);
    ::SetWindowLongA(w, which, on ? (style | bits) : (style & ~static_cast<LONG>(bits)));
}

class ReachesUndone : public ::testing::TestWithParam<UndoneCase> {};

TEST_P(ReachesUndone, TheChecksFail) {
    const UndoneCase& c = GetParam();
    if (c.explorerOnly && !ExplorerStyle()) GTEST_SKIP() << "the old style has no child dialog";
    const ReachCase dialog{"", false, kWithPercentage, false, kAllTen};
    std::unique_ptr<CImageSaveExt> dlg = MakeDialog(dialog);
    Script s;
    s.ChooseType(2)
        .Do([&](Script& s) {
            std::set<int> reached;
            ASSERT_TRUE(KeyboardFaults(s, reached).empty());
            ASSERT_TRUE(NameFaults(s, dlg->m_ofn.hInstance, TemplateOf(*dlg)).empty());
            c.undo(s);
            EXPECT_EQ(!KeyboardFaults(s, reached).empty(), c.tabFaults);
            EXPECT_EQ(!NameFaults(s, dlg->m_ofn.hInstance, TemplateOf(*dlg)).empty(), c.nameFaults);
        })
        .Cancel();
    RunDialog(*dlg, s);
}

// Puts the control `id` right after the control `after`, as the templates have some labels.
void PutAfter(Script& s, int id, int after) {
    ::SetWindowPos(s.Find(id), s.Find(after), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, ReachesUndone,
    ::testing::Values(
        UndoneCase{"ChildNoControlParent", true,
                   [](Script& s) { SetStyle(s.Child(), GWL_EXSTYLE, WS_EX_CONTROLPARENT, false); },
                   true, false},
        UndoneCase{
            "SliderNoTabStop", false,
            [](Script& s) { SetStyle(s.Find(IDC_COMPRESS_SLIDER), GWL_STYLE, WS_TABSTOP, false); },
            true, false},
        UndoneCase{"SliderBeforeThePercentage", false,
                   [](Script& s) { PutAfter(s, IDC_COMPRESS_SLIDER, IDC_COMPRESSED); }, true,
                   false},
        UndoneCase{"LabelsAfterTheirControls", false,
                   [](Script& s) {
                       PutAfter(s, IDC_WIDTH_LABEL, IDC_IMAGE_WIDTH);
                       PutAfter(s, IDC_HEIGHT_LABEL, IDC_IMAGE_HEIGHT);
                   },
                   false, true},
        UndoneCase{"DepthsInALabelsGroup", false,
                   [](Script& s) { SetStyle(s.Find(IDC_256_COLOR), GWL_STYLE, WS_GROUP, false); },
                   true, false},
        UndoneCase{"SliderWithoutItsName", false,
                   [](Script& s) { ::SetWindowTextA(s.Find(IDC_COMPRESS_SLIDER), ""); }, false,
                   true}),
    [](const ::testing::TestParamInfo<UndoneCase>& i) { return std::string(i.param.name); });

// ---- The slider by keyboard -------------------------------------------------------------------------

struct SliderKey {
    UINT vk;
    int percent;  // from 40: a line is 1, a page 20
};

// Tab from the percentage edit goes to the slider; each key moves it from 40 and the edit shows the
// percentage it moved to.
TEST(ReachesSlider, ArrowKeysMoveItAndThePercentageFollows) {
    const SliderKey keys[] = {{VK_RIGHT, 41}, {VK_LEFT, 39},  {VK_DOWN, 41}, {VK_UP, 39},
                              {VK_NEXT, 60},  {VK_PRIOR, 20}, {VK_HOME, 0},  {VK_END, 100}};
    const ReachCase dialog{"", false, kWithPercentage, false, kAllTen};
    std::unique_ptr<CImageSaveExt> dlg = MakeDialog(dialog);
    Script s;
    s.ChooseType(2)
        .Do([](Script& s) { ::SetFocus(s.Find(IDC_COMPRESS_PERCENT)); })
        .Press(VK_TAB)
        .Do([](Script& s) { ASSERT_EQ(::GetFocus(), s.Find(IDC_COMPRESS_SLIDER)); });
    for (const SliderKey& k : keys) {
        s.Do([](Script& s) { ::SendMessageA(s.Find(IDC_COMPRESS_SLIDER), TBM_SETPOS, TRUE, 40); })
            .Press(k.vk)
            .Do([k](Script& s) {
                SCOPED_TRACE(k.vk);
                EXPECT_EQ(s.SliderPos(IDC_COMPRESS_SLIDER), k.percent);
                EXPECT_EQ(s.Text(IDC_COMPRESS_PERCENT), std::to_string(k.percent));
                EXPECT_EQ(::GetFocus(), s.Find(IDC_COMPRESS_SLIDER));
            });
    }
    s.Cancel();
    RunDialog(*dlg, s);
    EXPECT_EQ(dlg->GetCompressPercent(), 100);
}

// ---- The depths by keyboard --------------------------------------------------------------------------

// Tab reaches the checked depth (24 bit); each Down arrow moves the focus to the next depth of its
// group and checks it, as a click would, round to where it started. In the old style 32 bit is in
// another group (with Compressed).
TEST(ReachesDepths, DownArrowWalksTheDepthsOfTheGroup) {
    const std::vector<int> walk =
        ExplorerStyle()
            ? std::vector<int>{IDC_TRUE_COLOR32, IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR}
            : std::vector<int>{IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR};
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY, kWithPercentage,
                         ThreeCodes());
    Script s;
    s.Do([](Script& s) {
        const std::vector<HWND> cycle = s.TabCycle(s.FileNameField(), false);
        ASSERT_NE(std::find(cycle.begin(), cycle.end(), s.Find(IDC_TRUE_COLOR)), cycle.end());
        ::SetFocus(s.Find(IDC_TRUE_COLOR));
    });
    for (int id : walk) {
        s.Press(VK_DOWN).Do([&dlg, id](Script& s) {
            SCOPED_TRACE(id);
            EXPECT_EQ(::GetFocus(), s.Find(id));
            EXPECT_EQ(s.Checked(id), 1);
            const int bits = kDepthBits[id - IDC_256_COLOR];
            EXPECT_EQ(dlg.GetBitDepth(), bits);
        });
    }
    s.Cancel();
    RunDialog(dlg, s);
}

// ---- The Bevel ---------------------------------------------------------------------------------------

// The separator of the explorer-style templates is no tab stop, although its template says so, and
// does not become one; the focus given to it goes back.
TEST(ReachesBevel, NeverTakesTheFocus) {
    if (!ExplorerStyle()) GTEST_SKIP() << "the old-style templates have no Bevel";
    TestImageSaveExt dlg(320, 200, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY, kWithPercentage,
                         ThreeCodes());
    Script s;
    s.Do([](Script& s) {
         HWND bevel = s.Find(IDC_BEVEL);
         ASSERT_NE(bevel, nullptr);
         EXPECT_EQ(::GetWindowLongA(bevel, GWL_STYLE) & WS_TABSTOP, 0);
         SetStyle(bevel, GWL_STYLE, WS_TABSTOP, true);
         EXPECT_EQ(::GetWindowLongA(bevel, GWL_STYLE) & WS_TABSTOP, 0);
         HWND width = s.Find(IDC_IMAGE_WIDTH);
         ::SetFocus(width);
         ::SetFocus(bevel);
         EXPECT_EQ(::GetFocus(), width);
     }).Cancel();
    RunDialog(dlg, s);
}

}  // namespace
