// The file-type rule and the fixed-size rule on the real modern dialog: what the image attribute
// controls show when the dialog opens on a type, and after every type change, depth choice and
// Compressed toggle of a walk through every code. Judged by the result tables of the test kit,
// never by the library's own rule.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::Script;

namespace {

using moderntest::operator<<;

const ::testing::Environment* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// ---- opening ----------------------------------------------------------------------------------

struct RuleCase {
    const char* name;
    int code;         // the one entry's code
    int depth;        // the host's depth ...
    BOOL compressed;  // ... and compression flag
};

class OpensRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(OpensRules, TheCodeOfTheTypeSetsTheAttributeControls) {
    const RuleCase& c = GetParam();
    const States before = StatesOf(c.depth, c.compressed != FALSE);
    const ruletable::Expected e = ruletable::Expect(true, c.code, before.checked);
    const IMAGESAVE_FILTER filters[] = {{L"Picture (*.jpg)", L"*.jpg", c.code}};
    IMAGESAVE_OPTIONS o = Options(filters);
    o.pszFileName = L"photo.jpg";
    o.nWidth = 320;
    o.nHeight = 200;
    o.nBitDepth = c.depth;
    o.bCompressed = c.compressed;
    o.nCompressPercent = 40;

    Script s;
    s.Do([&](Script& d) {
         EXPECT_EQ(d.GetStyle(), uidriver::Style::Modern);
         EXPECT_NE(d.Label(kGroup), nullptr);
         const Seen v = Look(d);
         ExpectRule(v, e);
         EXPECT_EQ(v.width, "320");
         EXPECT_EQ(v.height, "200");
         EXPECT_EQ(v.percent, "40");  // also when hidden
         EXPECT_TRUE(v.transparentExists);
         EXPECT_FALSE(v.transparent);
     }).Cancel();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
    EXPECT_TRUE(r.pathNull);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OpensRules,
    ::testing::Values(
        RuleCase{"Code0", 0, 32, TRUE}, RuleCase{"Code2With32Bit", 2, 32, TRUE},
        RuleCase{"Code2With8Bit", 2, 8, TRUE}, RuleCase{"Code2With16Bit", 2, 16, TRUE},
        RuleCase{"Code3With16Bit", 3, 16, TRUE}, RuleCase{"Code3With32Bit", 3, 32, FALSE},
        RuleCase{"Code6", 6, 24, TRUE}, RuleCase{"Code7", 7, 32, FALSE},
        RuleCase{"Code10", 10, 16, TRUE}, RuleCase{"Code8Compressed", 8, 32, TRUE},
        RuleCase{"Code8NotCompressed", 8, 8, FALSE},
        // 16 bit goes, and 24 bit takes its place: a type with depths always shows one.
        RuleCase{"Code9With16Bit", 9, 16, TRUE}, RuleCase{"Code9With32Bit", 9, 32, FALSE},
        RuleCase{"Code1", 1, 8, FALSE}, RuleCase{"Code4", 4, 32, TRUE},
        RuleCase{"CodeNegative", -1, 16, FALSE}, RuleCase{"Code11", 11, 8, TRUE}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// The fixed-size rule: 32 bit and Compressed, states that the full rule changes for most codes.
class OpensFixed : public ::testing::TestWithParam<int> {};

TEST_P(OpensFixed, SizeStaysDisabledAndTheRestFollowsWhetherTheTypeHasACode) {
    const int code = GetParam();
    const IMAGESAVE_FILTER filters[] = {{L"Picture (*.jpg)", L"*.jpg", code}};
    IMAGESAVE_OPTIONS o = Options(filters);
    o.pszFileName = L"photo.jpg";
    o.dwFlags = IMAGESAVE_FIXED_SIZE;
    o.nBitDepth = 32;
    o.bCompressed = TRUE;

    Script s;
    s.Do([&](Script& d) {
         const Seen v = Look(d);
         ExpectFixedRule(v, FixedExpected{code != 0, DepthText(32), true});
         EXPECT_EQ(v.width, "640");  // shown all the same
         EXPECT_EQ(v.height, "480");
     }).Cancel();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

INSTANTIATE_TEST_SUITE_P(Fixed, OpensFixed, ::testing::Values(0, 1, 2, 3, 6, 8, 9, 10, -1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param < 0 ? std::string("CodeNegative")
                                                : "Code" + std::to_string(i.param);
                         });

TEST(OpensVariant, HidesTransparentWhenAsked) {
    const IMAGESAVE_FILTER filters[] = {{L"GIF (*.gif)", L"*.gif", 6}};
    IMAGESAVE_OPTIONS o = Options(filters);
    o.dwFlags = IMAGESAVE_HIDE_TRANSPARENT;
    o.bTransparent = TRUE;
    Script s;
    s.Do([](Script& d) {
         EXPECT_EQ(d.Button(kTransparent), nullptr);
         EXPECT_NE(d.Button(kCompressed), nullptr);
     }).Cancel();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
    EXPECT_FALSE(r.r.bTransparent);
}

// ---- a walk through every code -------------------------------------------------------------

// One entry per code of the rule's rows, and codes outside them.
const IMAGESAVE_FILTER kEveryCode[] = {
    {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
    {L"Targa (*.tga)", L"*.tga", 3},
    {L"GIF (*.gif)", L"*.gif", 6},
    {L"Seven (*.sev)", L"*.sev", 7},
    {L"JPEG (*.jpg)", L"*.jpg", 8},
    {L"PNG (*.png)", L"*.png", 9},
    {L"AVI (*.avi)", L"*.avi", 10},
    {L"Windows Metafile (*.wmf)", L"*.wmf", 0},
    {L"Other (*.oth)", L"*.oth", 1},
    {L"Negative (*.neg)", L"*.neg", -1},
};
constexpr int kEntries = static_cast<int>(sizeof kEveryCode / sizeof kEveryCode[0]);

// The walk's own account of the states, kept by the tables alone while the script is written:
// after each action the controls must show what the table gives for the states before it.
struct Model {
    bool fixed = false;
    int code = 2;
    States st;
    FixedExpected fixedNow{};

    // Applies the rule of `code` to the states `before` and queues the check of its result.
    void Judge(Script& s, const States& before, const std::string& what) {
        if (fixed) {
            std::string depth;
            for (int b = 3; b >= 0 && depth.empty(); --b)
                if (before.checked[b]) depth = kDepthTexts[b];
            fixedNow = FixedExpected{code != 0, depth, before.checked[ruletable::kCompressed]};
            st = before;
            const FixedExpected e = fixedNow;
            s.Do([e, what](Script& d) {
                SCOPED_TRACE(what);
                ExpectFixedRule(Look(d), e);
            });
            return;
        }
        const ruletable::Expected e = ruletable::Expect(true, code, before.checked);
        for (int b = 0; b < ruletable::kButtons; ++b) st.checked[b] = e.checked[b];
        // A combo box shows one depth: the deepest checked one.
        bool seen = false;
        for (int b = ruletable::k32; b >= ruletable::k8; --b) {
            if (st.checked[b] && seen) st.checked[b] = false;
            if (st.checked[b]) seen = true;
        }
        s.Do([e, what](Script& d) {
            SCOPED_TRACE(what);
            ExpectRule(Look(d), e);
        });
    }
    bool DepthsUsable() const {
        return fixed ? code != 0 : ruletable::Expect(true, code, st.checked).sizeEnabled;
    }
    bool Offers(int b) const {
        return fixed || ruletable::Expect(true, code, st.checked).enabled[b];
    }
    bool CompressedUsable() const {
        return fixed ? code != 0
                     : ruletable::Expect(true, code, st.checked).enabled[ruletable::kCompressed];
    }
};

class Walk : public ::testing::TestWithParam<bool> {};

// Each type in turn (forward, then back), at each type every depth it offers, then Compressed
// clicked twice where it can be.
TEST_P(Walk, EveryActionLeavesTheControlsAsTheTableSays) {
    const bool fixed = GetParam();
    IMAGESAVE_OPTIONS o = Options(kEveryCode);
    o.dwFlags = fixed ? IMAGESAVE_FIXED_SIZE : 0;
    o.nBitDepth = 32;
    o.bCompressed = TRUE;

    Script s;
    Model m;
    m.fixed = fixed;
    m.Judge(s, StatesOf(32, true), "opening on code 2");
    std::vector<int> order;
    for (int i = 1; i < kEntries; ++i) order.push_back(i);
    for (int i = kEntries - 2; i >= 0; --i) order.push_back(i);
    for (int i : order) {
        m.code = kEveryCode[i].nFileType;
        const std::string type = "type " + std::to_string(m.code);
        s.ChooseType(i);
        m.Judge(s, m.st, "after choosing " + type);
        if (!m.DepthsUsable()) continue;
        for (int b = 0; b < 4; ++b) {
            if (!m.Offers(b)) continue;
            s.ChooseItem(kDepth, kDepthTexts[b]);
            States before = m.st;
            for (int k = 0; k < 4; ++k) before.checked[k] = k == b;
            m.Judge(s, before, type + ", after choosing " + kDepthTexts[b]);
        }
        for (int click = 0; click < 2 && m.CompressedUsable(); ++click) {
            s.ClickButton(kCompressed);
            States before = m.st;
            before.checked[ruletable::kCompressed] = !before.checked[ruletable::kCompressed];
            m.Judge(s, before, type + ", after clicking Compressed");
        }
    }
    s.Cancel();
    const Shown r = Show(o, s, 60000);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

// ---- a seeded random walk --------------------------------------------------------------------

// IMAGESAVE_SESSION_SEED and IMAGESAVE_SESSION_ACTIONS choose another walk, or a longer one.
unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? static_cast<unsigned>(std::strtoul(v, nullptr, 10))
                                      : fallback;
}

class RandomWalk : public ::testing::TestWithParam<bool> {};

// Random type changes, depth choices, Compressed and Transparent clicks and linked widths typed,
// each judged as in the walk above; at the end the result must be what the controls showed.
TEST_P(RandomWalk, EveryActionAsTheTableSaysAndTheResultAsSeen) {
    const bool fixed = GetParam();
    const unsigned seed = EnvNumber("IMAGESAVE_SESSION_SEED", 21u);
    const unsigned actions = EnvNumber("IMAGESAVE_SESSION_ACTIONS", 150u);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    OwnFolder folder;
    IMAGESAVE_OPTIONS o = Options(kEveryCode);
    o.pszFolder = folder.c_str();
    o.dwFlags = fixed ? IMAGESAVE_FIXED_SIZE : 0;
    o.nBitDepth = 16;
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;

    Script s;
    Model m;
    m.fixed = fixed;
    m.Judge(s, StatesOf(16, false), "opening on code 2");
    int entry = 0;
    for (unsigned n = 0; n < actions; ++n) {
        const std::string step = "action " + std::to_string(n + 1) + ": ";
        switch (pick(5)) {
        case 0: {
            entry = pick(kEntries);
            m.code = kEveryCode[entry].nFileType;
            s.ChooseType(entry);
            m.Judge(s, m.st, step + "type " + std::to_string(m.code));
            break;
        }
        case 1: {
            if (!m.DepthsUsable()) break;
            const int b = pick(4);
            if (!m.Offers(b)) break;
            s.ChooseItem(kDepth, kDepthTexts[b]);
            States before = m.st;
            for (int k = 0; k < 4; ++k) before.checked[k] = k == b;
            m.Judge(s, before, step + kDepthTexts[b]);
            break;
        }
        case 2: {
            if (!m.CompressedUsable()) break;
            s.ClickButton(kCompressed);
            States before = m.st;
            before.checked[ruletable::kCompressed] = !before.checked[ruletable::kCompressed];
            m.Judge(s, before, step + "Compressed");
            break;
        }
        case 3:
            // Transparent follows the clicks where the type enables it.
            s.Do([](Script& d) {
                if (d.IsEnabled(d.Button(kTransparent)))
                    SendMessageW(d.Button(kTransparent), BM_CLICK, 0, 0);
            });
            break;
        default: {
            const bool sizes = !fixed && ruletable::Expect(true, m.code, m.st.checked).sizeEnabled;
            if (!sizes) break;
            const int width = 4 + pick(3997);
            const std::string partner = std::to_string(width * 3 / 4);
            s.ReplaceIn(kWidth, std::to_string(width))
                .Wait(kLinkWaitMs)
                .Do([partner, step](Script& d) {
                    EXPECT_EQ(d.Text(d.EditBox(kHeight)), partner) << step << "the linked height";
                });
            break;
        }
        }
    }
    Seen last;
    s.Do([&last](Script& d) { last = Look(d); }).Confirm();
    const Shown r = Show(o, s, 120000);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.r.nFilterIndex, static_cast<UINT>(entry + 1));
    EXPECT_EQ(r.r.nFileType, kEveryCode[entry].nFileType);
    EXPECT_EQ(DepthText(r.r.nBitDepth), last.depth);
    EXPECT_EQ(r.r.bCompressed != FALSE, last.compressed);
    EXPECT_EQ(r.r.bTransparent != FALSE, last.transparent);
    EXPECT_EQ(std::to_string(r.r.nWidth), last.width);
    EXPECT_EQ(std::to_string(r.r.nHeight), last.height);
}

INSTANTIATE_TEST_SUITE_P(Rules, RandomWalk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "FixedSize" : "FileType");
                         });

INSTANTIATE_TEST_SUITE_P(Rules, Walk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "FixedSize" : "FileType");
                         });

}  // namespace
