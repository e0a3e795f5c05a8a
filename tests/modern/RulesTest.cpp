// The file-type rule, the fixed-size rule and the rule of codes the host describes on the real
// modern dialog: what the image attribute controls show when the dialog opens on a type, and after
// every type change, depth choice and Compressed toggle of a walk through every code. Judged by the
// result tables of the test kit, never by the library's own rule.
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

// Without the control the result's transparency is the host's, on a type that allows it (GIF).
TEST(OpensVariant, HidesTransparentWhenAsked) {
    const IMAGESAVE_FILTER filters[] = {{L"GIF (*.gif)", L"*.gif", 6}};
    for (BOOL host : {TRUE, FALSE}) {
        SCOPED_TRACE(host ? "the host's TRUE" : "the host's FALSE");
        OwnFolder folder;
        IMAGESAVE_OPTIONS o = Options(filters);
        o.pszFolder = folder.c_str();
        o.pszFileName = L"picture.gif";
        o.dwFlags = IMAGESAVE_HIDE_TRANSPARENT;
        o.bTransparent = host;
        Script s;
        s.Do([](Script& d) {
             EXPECT_EQ(d.Button(kTransparent), nullptr);
             EXPECT_NE(d.Button(kCompressed), nullptr);
         }).Confirm();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.r.bTransparent, host);
    }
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
// after each action the controls must show what the table gives for the states before it (for a
// code the host describes, the kit's model of that rule).
struct Model {
    bool fixed = false;
    int code = 2;
    States st;
    bool transparent = false;
    std::vector<IMAGESAVE_FORMAT> formats;
    FixedExpected fixedNow{};

    static int DepthShown(const States& st) {
        for (int b = 3; b >= 0; --b)
            if (st.checked[b]) return kDepthBits[b];
        return 0;
    }
    formattable::Expected Described(const IMAGESAVE_FORMAT& f, const States& before) const {
        return formattable::Expect(
            FormatOf(f), {DepthShown(before), before.checked[ruletable::kCompressed], transparent},
            fixed);
    }

    // Applies the rule of `code` to the states `before` and queues the check of its result.
    void Judge(Script& s, const States& before, const std::string& what) {
        if (const IMAGESAVE_FORMAT* f = DescriptionOf(formats, code)) {
            const formattable::Expected e = Described(*f, before);
            st = StatesOf(e.depth, e.compressed);
            transparent = e.transparent;
            s.Do([e, what](Script& d) {
                SCOPED_TRACE(what);
                ExpectFormatRule(Look(d), e);
            });
            return;
        }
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
        if (const IMAGESAVE_FORMAT* f = DescriptionOf(formats, code))
            return Described(*f, st).attributes;
        return fixed ? code != 0 : ruletable::Expect(true, code, st.checked).sizeEnabled;
    }
    bool Offers(int b) const {
        if (const IMAGESAVE_FORMAT* f = DescriptionOf(formats, code))
            return (f->dwDepths & formattable::Bit(kDepthBits[b])) != 0;
        return fixed || ruletable::Expect(true, code, st.checked).enabled[b];
    }
    bool CompressedUsable() const {
        if (const IMAGESAVE_FORMAT* f = DescriptionOf(formats, code))
            return Described(*f, st).compressedEnabled;
        return fixed ? code != 0
                     : ruletable::Expect(true, code, st.checked).enabled[ruletable::kCompressed];
    }
    bool TransparentUsable() const {
        const IMAGESAVE_FORMAT* f = DescriptionOf(formats, code);
        return f != nullptr && Described(*f, st).transparentEnabled;
    }
};

// Each type in turn (forward, then back), at each type every depth it offers (and Transparent
// clicked twice where it can be), then Compressed clicked twice where it can be; every action
// judged by the model.
void WalkEveryType(Script& s, Model& m, const IMAGESAVE_FILTER* types, int entries) {
    std::vector<int> order;
    for (int i = 1; i < entries; ++i) order.push_back(i);
    for (int i = entries - 2; i >= 0; --i) order.push_back(i);
    for (int i : order) {
        m.code = types[i].nFileType;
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
            for (int click = 0; click < 2 && m.TransparentUsable(); ++click) {
                s.ClickButton(kTransparent);
                m.transparent = !m.transparent;
                m.Judge(s, m.st, type + ", after clicking Transparent");
            }
        }
        for (int click = 0; click < 2 && m.CompressedUsable(); ++click) {
            s.ClickButton(kCompressed);
            States before = m.st;
            before.checked[ruletable::kCompressed] = !before.checked[ruletable::kCompressed];
            m.Judge(s, before, type + ", after clicking Compressed");
        }
    }
}

class Walk : public ::testing::TestWithParam<bool> {};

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
    WalkEveryType(s, m, kEveryCode, kEntries);
    s.Cancel();
    const Shown r = Show(o, s, 60000);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

// ---- codes the host describes -----------------------------------------------------------------

// The worked cases of the kit's table, each on a dialog of its own: one type whose code the row
// describes, the host's depth, Compressed and Transparent as the row's state before, sizes above
// the limits. The controls must show the row's results, a confirmation must warn exactly where
// the row checks the size, and the result must hold what the controls showed.
struct DescribedCase {
    const char* name;
    formattable::Format format;
    formattable::State before;
    bool fixed;
    formattable::Expected expected;
};

DescribedCase FromRow(const formattable::Row& row, bool fixed) {
    formattable::Expected e = formattable::RowResult(row);
    if (fixed) e.sizeEnabled = false;
    return DescribedCase{row.name, row.format, row.before, fixed, e};
}

std::vector<DescribedCase> DescribedCases(bool fixed) {
    std::vector<DescribedCase> cases;
    for (const formattable::Row& row : formattable::kRows) {
        // With a fixed size, the rows of the sample host's formats and of no depths.
        const std::string name = row.name;
        if (fixed && name.find("Like") == std::string::npos && name.find("NoDepths") != 0) continue;
        cases.push_back(FromRow(row, fixed));
    }
    return cases;
}

class OpensDescribed : public ::testing::TestWithParam<DescribedCase> {};

TEST_P(OpensDescribed, TheDescriptionSetsTheAttributeControls) {
    const DescribedCase& c = GetParam();
    const formattable::Expected& e = c.expected;
    OwnFolder folder;
    const IMAGESAVE_FILTER filters[] = {{L"Described (*.dsc)", L"*.dsc", c.format.fileType}};
    const IMAGESAVE_FORMAT format = {c.format.fileType, c.format.depths, c.format.compressedDepths,
                                     c.format.transparentDepths, c.format.flags};
    IMAGESAVE_OPTIONS o = Options(filters);
    o.pFormats = &format;
    o.nFormats = 1;
    o.pszFolder = folder.c_str();
    o.pszFileName = L"photo.dsc";
    o.dwFlags = c.fixed ? IMAGESAVE_FIXED_SIZE : 0;
    o.nMaxWidth = 100;
    o.nMaxHeight = 100;
    o.nBitDepth = c.before.depth;
    o.bCompressed = c.before.compressed ? TRUE : FALSE;
    o.bTransparent = c.before.transparent ? TRUE : FALSE;

    Script s;
    s.Do([&](Script& d) {
         const Seen v = Look(d);
         ExpectFormatRule(v, e);
         EXPECT_EQ(v.width, "640");
         EXPECT_EQ(v.height, "480");
     })
        .AnswerBoxes({IDOK})
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_EQ(s.Boxes().size(), e.sizeChecked ? 1u : 0u);
    if (e.sizeChecked) {
        EXPECT_EQ(s.Boxes()[0].text, kLargeImageWarning);
    }
    EXPECT_EQ(r.r.nFileType, c.format.fileType);
    EXPECT_EQ(r.r.nBitDepth, e.depth);
    EXPECT_EQ(r.r.bCompressed, e.compressed ? TRUE : FALSE);
    EXPECT_EQ(r.r.bTransparent, e.transparent ? TRUE : FALSE);
    EXPECT_EQ(r.r.nWidth, 640);
    EXPECT_EQ(r.r.nHeight, 480);
}

INSTANTIATE_TEST_SUITE_P(Rows, OpensDescribed, ::testing::ValuesIn(DescribedCases(false)),
                         [](const ::testing::TestParamInfo<DescribedCase>& i) {
                             return std::string(i.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(FixedSize, OpensDescribed, ::testing::ValuesIn(DescribedCases(true)),
                         [](const ::testing::TestParamInfo<DescribedCase>& i) {
                             return std::string(i.param.name);
                         });

// Described types beside built-in ones: TIFF-like, WebP-like and HDR-like codes, JPEG's code
// described anew, a code described without depths, a second description of TIFF's code (not
// taken), the bitmap type by the built-in table.
const IMAGESAVE_FILTER kDescribedTypes[] = {
    {L"TIFF (*.tif)", L"*.tif", 101},   {L"WebP (*.webp)", L"*.webp", 102},
    {L"HDR (*.hdr)", L"*.hdr", 103},    {L"JPEG (*.jpg)", L"*.jpg", 8},
    {L"Vector (*.vec)", L"*.vec", 104}, {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
};
const std::vector<IMAGESAVE_FORMAT> kDescriptions = {
    {101, IMAGESAVE_DEPTH_8 | IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32,
     IMAGESAVE_DEPTH_8 | IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32, IMAGESAVE_DEPTH_32, 0},
    {102, IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32, IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32,
     IMAGESAVE_DEPTH_32, IMAGESAVE_FORMAT_PERCENT},
    {103, IMAGESAVE_DEPTH_32, 0, 0, IMAGESAVE_FORMAT_SIZE_CHECK},
    {8, IMAGESAVE_DEPTH_16 | IMAGESAVE_DEPTH_32, IMAGESAVE_DEPTH_16, IMAGESAVE_DEPTH_16,
     IMAGESAVE_FORMAT_PERCENT},
    {104, 0, 0, 0, IMAGESAVE_FORMAT_PERCENT},
    {101, IMAGESAVE_DEPTH_16, 0, 0, 0},
};

class DescribedWalk : public ::testing::TestWithParam<bool> {};

TEST_P(DescribedWalk, EveryActionLeavesTheControlsAsTheRulesSay) {
    const bool fixed = GetParam();
    IMAGESAVE_OPTIONS o = Options(kDescribedTypes);
    o.pFormats = kDescriptions.data();
    o.nFormats = static_cast<UINT>(kDescriptions.size());
    o.pszFileName = L"photo.tif";
    o.dwFlags = fixed ? IMAGESAVE_FIXED_SIZE : 0;
    o.nBitDepth = 16;
    o.bCompressed = TRUE;
    o.bTransparent = TRUE;

    Script s;
    Model m;
    m.fixed = fixed;
    m.code = 101;
    m.transparent = true;
    m.formats = kDescriptions;
    m.Judge(s, StatesOf(16, true), "opening on TIFF");
    WalkEveryType(s, m, kDescribedTypes,
                  static_cast<int>(sizeof kDescribedTypes / sizeof kDescribedTypes[0]));
    s.Cancel();
    const Shown r = Show(o, s, 60000);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

INSTANTIATE_TEST_SUITE_P(Rules, DescribedWalk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "FixedSize" : "FileType");
                         });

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
