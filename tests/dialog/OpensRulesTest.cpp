// The file-type rules as they show on the real controls when the dialog opens on a type: enabled
// and check states of the depth buttons and Compressed, the size controls, the percentage group,
// Transparent, the compression flag and the text limit of the size edits.
#include "DialogTestSupport.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

struct RuleCase {
    const char* name;
    int code;          // the one entry's code, or kNoTable
    int depth;         // the option shown when the dialog opens ...
    int compressed;    // ... and the compression flag
    bool sizeEnabled;
    int enabled[5];    // 8, 16, 24, 32 bit, Compressed
    int checked[5];
    bool groupOn;      // the percentage group shown and enabled
    bool transparent;  // Transparent enabled
    int compressedAfter;
};

class OpensRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(OpensRules, TheCodeOfTheTypeSetsTheAttributeControls) {
    const RuleCase& c = GetParam();
    int table[] = {c.code};
    // The one entry names .jpg: the templates with the percentage and Transparent.
    TestImageSaveExt dlg(320, 200, c.depth, c.compressed, NULL, "photo.jpg", OFN_HIDEREADONLY,
                         kJpgOnly, c.code == kNoTable ? nullptr : table);

    Script s;
    s.Do([&](Script& s) {
         for (int id : kSizeIds) EXPECT_EQ(s.IsEnabled(id), c.sizeEnabled) << id;
         for (int i = 0; i < 5; ++i) {
             EXPECT_EQ(s.IsEnabled(kButtonIds[i]), c.enabled[i] != 0) << kButtonIds[i];
             EXPECT_EQ(s.Checked(kButtonIds[i]), c.checked[i]) << kButtonIds[i];
         }
         for (int id : kPercentIds) {
             EXPECT_EQ(s.IsVisible(id), c.groupOn) << id;
             EXPECT_EQ(s.IsEnabled(id), c.groupOn) << id;
         }
         EXPECT_EQ(s.IsEnabled(IDC_TRANSPARENT), c.transparent);
         EXPECT_EQ(s.Checked(IDC_TRANSPARENT), 0);
         EXPECT_EQ(s.TextLimit(IDC_IMAGE_WIDTH), 4);
         EXPECT_EQ(s.TextLimit(IDC_IMAGE_HEIGHT), 4);
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.m_bCompressed, c.compressedAfter);
    EXPECT_EQ(dlg.GetBitDepth(), c.depth);   // the rules move checks, never the option
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OpensRules,
    ::testing::Values(
        RuleCase{"NoTable", kNoTable, 24, 1, false, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, false, false, 1},
        RuleCase{"Code0", 0, 32, 1, false, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 1}, false, false, 1},
        RuleCase{"Code2With32Bit", 2, 32, 1, true, {1, 1, 1, 0, 0}, {0, 0, 1, 0, 0}, false, false, 0},
        RuleCase{"Code2With8Bit", 2, 8, 1, true, {1, 1, 1, 0, 1}, {1, 0, 0, 0, 1}, false, false, 1},
        RuleCase{"Code2With16Bit", 2, 16, 1, true, {1, 1, 1, 0, 0}, {0, 1, 0, 0, 1}, false, false, 1},
        RuleCase{"Code3With16Bit", 3, 16, 1, true, {1, 0, 1, 1, 0}, {0, 0, 1, 0, 0}, false, false, 0},
        RuleCase{"Code3With32Bit", 3, 32, 0, true, {1, 0, 1, 1, 0}, {0, 0, 0, 1, 0}, false, false, 0},
        RuleCase{"Code6", 6, 24, 1, true, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, false, true, 0},
        RuleCase{"Code7", 7, 32, 0, true, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, false, false, 0},
        RuleCase{"Code10", 10, 16, 1, true, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, false, false, 0},
        RuleCase{"Code8Compressed", 8, 32, 1, true, {0, 0, 1, 0, 1}, {0, 0, 1, 0, 1}, true, false, 1},
        RuleCase{"Code8NotCompressed", 8, 8, 0, true, {0, 0, 1, 0, 1}, {0, 0, 1, 0, 0}, false, false, 0},
        // 16 bit goes, and 24 bit takes the check: a type with depths always has one checked.
        RuleCase{"Code9With16Bit", 9, 16, 1, true, {1, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, false, false, 0},
        RuleCase{"Code9With32Bit", 9, 32, 0, true, {1, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, false, false, 0},
        // A depth that no button stands for: the deepest enabled one is checked.
        RuleCase{"Code1With12Bit", 1, 12, 0, true, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, false, false, 0},
        RuleCase{"Code4", 4, 32, 1, true, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 1}, false, false, 1},
        RuleCase{"CodeNegative", -1, 16, 0, true, {1, 1, 1, 1, 1}, {0, 1, 0, 0, 0}, false, false, 0},
        RuleCase{"Code11", 11, 8, 1, true, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, false, false, 1}),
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
