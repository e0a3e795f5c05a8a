// The plain save dialog CImageSave as it opens: the size controls disabled for every type, the
// other attribute controls enabled exactly for a type with a code other than 0, check states,
// visibility and Transparent left alone.
#include "DialogTestSupport.h"

using namespace dialogtest;
using uidriver::Script;

namespace {

struct PlainCase {
    const char* name;
    bool table;
    int code;
    bool active;
};

class OpensPlain : public ::testing::TestWithParam<PlainCase> {};

// The text limit of an edit that nobody limited, read from a fresh one.
int UnlimitedEditLimit() {
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 50, 20, NULL,
                                  NULL, ::GetModuleHandleA(NULL), NULL);
    const int limit = static_cast<int>(::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    ::DestroyWindow(edit);
    return limit;
}

TEST_P(OpensPlain, SizeStaysDisabledAndTheRestFollowsWhetherTheTypeHasACode) {
    const PlainCase& c = GetParam();
    int table[] = {c.code};
    // 32 bit and Compressed: states that the full rules would change for most codes.
    TestImageSave dlg(320, 200, 32, 1, NULL, "photo.jpg", OFN_HIDEREADONLY, kJpgOnly,
                      c.table ? table : nullptr);

    const int unlimited = UnlimitedEditLimit();
    ASSERT_GT(unlimited, 4);
    Script s;
    s.Do([&](Script& s) {
         for (int id : kSizeIds) EXPECT_FALSE(s.IsEnabled(id)) << id;
         for (int id : kButtonIds) EXPECT_EQ(s.IsEnabled(id), c.active) << id;
         for (int id : kPercentIds) {
             EXPECT_EQ(s.IsEnabled(id), c.active) << id;
             EXPECT_FALSE(s.IsVisible(id)) << id;
         }
         EXPECT_EQ(s.Checked(IDC_TRUE_COLOR32), 1);
         EXPECT_EQ(s.Checked(IDC_COMPRESSED), 1);
         EXPECT_EQ(CheckedDepths(s), 1);  // 32 bit alone
         EXPECT_TRUE(s.IsEnabled(IDC_TRANSPARENT));
         EXPECT_TRUE(s.IsVisible(IDC_TRANSPARENT));
         // The size edits show the size all the same, and take no text limit.
         EXPECT_EQ(s.Text(IDC_IMAGE_WIDTH), "320");
         EXPECT_EQ(s.TextLimit(IDC_IMAGE_WIDTH), unlimited);
         EXPECT_EQ(s.TextLimit(IDC_IMAGE_HEIGHT), unlimited);
     }).Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.m_bCompressed, 1);
    EXPECT_EQ(dlg.GetBitDepth(), 32);
}

INSTANTIATE_TEST_SUITE_P(
    Plain, OpensPlain,
    ::testing::Values(PlainCase{"NoTable", false, 0, false}, PlainCase{"Code0", true, 0, false},
                      PlainCase{"Code1", true, 1, true}, PlainCase{"Code2", true, 2, true},
                      PlainCase{"Code3", true, 3, true}, PlainCase{"Code6", true, 6, true},
                      PlainCase{"Code7", true, 7, true}, PlainCase{"Code8", true, 8, true},
                      PlainCase{"Code9", true, 9, true}, PlainCase{"Code10", true, 10, true},
                      PlainCase{"CodeNegative", true, -1, true}),
    [](const ::testing::TestParamInfo<PlainCase>& i) { return std::string(i.param.name); });

TEST(OpensPlainVariant, HidesTransparentWhenAsked) {
    int table[] = {6};
    TestImageSave dlg(320, 200, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, kJpgOnly, table);
    dlg.HideTransparent(TRUE);

    Script s;
    s.Do([](Script& s) {
         EXPECT_TRUE(s.Exists(IDC_TRANSPARENT));
         EXPECT_FALSE(s.IsVisible(IDC_TRANSPARENT));
     }).Cancel();
    RunDialog(dlg, s);
}

}  // namespace
