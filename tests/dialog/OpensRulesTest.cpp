// The file-type rules as they show on the real controls when the dialog opens on a type: enabled
// and check states of the depth buttons and Compressed, the size controls, the percentage group,
// Transparent, the compression flag and the text limit of the size edits.
#include <string>

#include "DialogTestSupport.h"
#include "FileTypeRuleTable.h"
#include "ImageSaveRules.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

// A type the dialog opens on, and the check states it opens with; what the controls then show is
// the shared table's row for them (tests/kit/FileTypeRuleTable.h).
struct RuleCase {
    const char* name;
    int code;        // the one entry's code, or kNoTable
    int depth;       // the option shown when the dialog opens ...
    int compressed;  // ... and the compression flag
};

// The check states the dialog opens with: the option's depth (none for a depth without a button)
// and Compressed.
imagesave::CheckStates StatesFor(int depth, int compressed) {
    imagesave::CheckStates states{};
    for (int b = 0; b < 4; ++b) states.checked[b] = depth == kDepthBits[b];
    states.checked[imagesave::kCompressed] = compressed != 0;
    return states;
}

class OpensRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(OpensRules, TheCodeOfTheTypeSetsTheAttributeControls) {
    const RuleCase& c = GetParam();
    const imagesave::CheckStates before = StatesFor(c.depth, c.compressed);
    const ruletable::Expected e = ruletable::Expect(c.code != kNoTable, c.code, before.checked);
    SCOPED_TRACE(e.row);
    int table[] = {c.code};
    // The one entry names .jpg: the templates with the percentage and Transparent.
    TestImageSaveExt dlg(320, 200, c.depth, c.compressed, NULL, "photo.jpg", OFN_HIDEREADONLY,
                         kJpgOnly, c.code == kNoTable ? nullptr : table);

    Script s;
    s.Do([&](Script& s) {
         for (int id : kSizeIds) EXPECT_EQ(s.IsEnabled(id), e.sizeEnabled) << id;
         for (int i = 0; i < 5; ++i) {
             EXPECT_EQ(s.IsEnabled(kButtonIds[i]), e.enabled[i]) << kButtonIds[i];
             EXPECT_EQ(s.Checked(kButtonIds[i]), e.checked[i] ? 1 : 0) << kButtonIds[i];
         }
         for (int id : kPercentIds) {
             EXPECT_EQ(s.IsVisible(id), e.groupOn) << id;
             EXPECT_EQ(s.IsEnabled(id), e.groupOn) << id;
         }
         EXPECT_EQ(s.IsEnabled(IDC_TRANSPARENT), e.transparent);
         EXPECT_EQ(s.Checked(IDC_TRANSPARENT), 0);
         EXPECT_EQ(s.TextLimit(IDC_IMAGE_WIDTH), 4);
         EXPECT_EQ(s.TextLimit(IDC_IMAGE_HEIGHT), 4);
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.m_bCompressed, e.checked[imagesave::kCompressed] ? 1 : 0);
    EXPECT_EQ(dlg.GetBitDepth(), c.depth);  // the rules move checks, never the option
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OpensRules,
    ::testing::Values(
        RuleCase{"NoTable", kNoTable, 24, 1}, RuleCase{"Code0", 0, 32, 1},
        RuleCase{"Code2With32Bit", 2, 32, 1}, RuleCase{"Code2With8Bit", 2, 8, 1},
        RuleCase{"Code2With16Bit", 2, 16, 1}, RuleCase{"Code3With16Bit", 3, 16, 1},
        RuleCase{"Code3With32Bit", 3, 32, 0}, RuleCase{"Code6", 6, 24, 1},
        RuleCase{"Code7", 7, 32, 0}, RuleCase{"Code10", 10, 16, 1},
        RuleCase{"Code8Compressed", 8, 32, 1}, RuleCase{"Code8NotCompressed", 8, 8, 0},
        // 16 bit goes, and 24 bit takes the check: a type with depths always has one checked.
        RuleCase{"Code9With16Bit", 9, 16, 1}, RuleCase{"Code9With32Bit", 9, 32, 0},
        // A depth that no button stands for: the deepest enabled one is checked.
        RuleCase{"Code1With12Bit", 1, 12, 0}, RuleCase{"Code4", 4, 32, 1},
        RuleCase{"CodeNegative", -1, 16, 0}, RuleCase{"Code11", 11, 8, 1}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// ---- The size edits take four characters ----------------------------------------------------

class OpensSizeLimit : public ::testing::TestWithParam<int> {};

TEST_P(OpensSizeLimit, AFifthCharacterIsRefused) {
    const int id = GetParam();
    int codes[] = {1, 1};
    TestImageSaveExt dlg(320, 200, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, kBmpTga, codes);

    Script s;
    s.Replace(id, "12345").Do([&](Script& s) { EXPECT_EQ(s.Text(id), "1234"); }).Cancel();
    RunDialog(dlg, s);
}

INSTANTIATE_TEST_SUITE_P(SizeLimit, OpensSizeLimit,
                         ::testing::Values(IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == IDC_IMAGE_WIDTH ? std::string("Width")
                                                               : std::string("Height");
                         });

}  // namespace
