// The attribute controls as the user works them: the size edits with and without the aspect link,
// the percentage edit and its slider, the depth buttons, Compressed and Transparent.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "ReactsSupport.h"

namespace {

using dialogtest::RunDialog;
using reacts::Ext;
using uidriver::Script;

int codesOne[] = {1, 1};

// ---- Size edits ------------------------------------------------------------------------------

constexpr int kSame = INT_MIN;              // the value or text the row started with
constexpr const char* kRestored = nullptr;  // the edit shows its stored value again

struct SizeRow {
    unsigned aspectX, aspectY;
    int edit;           // the edit typed into
    const char* typed;  // replaces the edit's text
    const char* shown;  // the edit's text afterwards
    int stored;         // the typed edit's option afterwards
    int partner;        // the other edit's value (its text and option) afterwards
};

const SizeRow kSizeRows[] = {
    {4, 3, IDC_IMAGE_WIDTH, "641", "641", 641, 480},  // 480.75 truncated
    {4, 3, IDC_IMAGE_HEIGHT, "480", "480", 480, 640},
    {3, 13, IDC_IMAGE_WIDTH, "27", "27", 27, 117},  // exact: 27 * 13 / 3
    {49, 27, IDC_IMAGE_WIDTH, "49", "49", 49, 27},  // round trips through the terms
    {49, 27, IDC_IMAGE_HEIGHT, "27", "27", 27, 49},
    {16, 9, IDC_IMAGE_WIDTH, "1000", "1000", 1000, 562},
    {0, 9, IDC_IMAGE_WIDTH, "777", "777", 777, kSame},  // no link without the width term
    {0, 9, IDC_IMAGE_HEIGHT, "555", "555", 555, kSame},
    {5, 0, IDC_IMAGE_WIDTH, "333", "333", 333, kSame},  // a partner of 0 is refused
    {5, 0, IDC_IMAGE_HEIGHT, "222", "222", 222, kSame},
    {0, 0, IDC_IMAGE_WIDTH, "12ab", "12ab", 12, kSame},  // read up to the first non-digit
    {4, 3, IDC_IMAGE_WIDTH, "", kRestored, kSame, kSame},
    {4, 3, IDC_IMAGE_WIDTH, "0", kRestored, kSame, kSame},
    {4, 3, IDC_IMAGE_WIDTH, "-", kRestored, kSame, kSame},
    {4, 3, IDC_IMAGE_HEIGHT, "", kRestored, kSame, kSame},
    {1, 4000000000u, IDC_IMAGE_WIDTH, "9999", "9999", 9999, INT_MAX},  // clamped to the int range
};

int& SizeOption(Ext& dlg, int id) {
    return id == IDC_IMAGE_WIDTH ? dlg.m_nImageWidth : dlg.m_nImageHeight;
}

// The rows run one after the other in one dialog, on the plain and on the extended template (the
// latter reads the edits back whenever the rules run).
TEST(ReactsSizeEdits, TypingFollowsTheAspectLink) {
    struct Template {
        const char* filter;
        const char* file;
    };
    const Template templates[] = {{dialogtest::kBmpTga, "photo.tga"},
                                  {dialogtest::kBmpJpg, "photo.jpg"}};
    for (const Template& t : templates) {
        SCOPED_TRACE(t.filter);
        Ext dlg(640, 480, 24, 0, NULL, t.file, OFN_HIDEREADONLY, t.filter, codesOne);
        Script s;
        for (const SizeRow& row : kSizeRows) {
            const int partner = row.edit == IDC_IMAGE_WIDTH ? IDC_IMAGE_HEIGHT : IDC_IMAGE_WIDTH;
            auto before = std::make_shared<std::pair<std::string, std::string>>();
            auto beforeValues = std::make_shared<std::pair<int, int>>();
            s.Do([&dlg, row, partner, before, beforeValues](Script& sc) {
                dlg.SetAspectRatioFilter(row.aspectX, row.aspectY);
                *before = {sc.Text(row.edit), sc.Text(partner)};
                *beforeValues = {SizeOption(dlg, row.edit), SizeOption(dlg, partner)};
            });
            s.Replace(row.edit, row.typed);
            s.Do([&dlg, row, partner, before, beforeValues](Script& sc) {
                SCOPED_TRACE(std::string("typed \"") + row.typed + "\" into " +
                             std::to_string(row.edit) + ", terms " + std::to_string(row.aspectX) +
                             ":" + std::to_string(row.aspectY));
                const int stored = row.stored == kSame ? beforeValues->first : row.stored;
                EXPECT_EQ(SizeOption(dlg, row.edit), stored);
                EXPECT_EQ(sc.Text(row.edit),
                          row.shown ? std::string(row.shown) : std::to_string(beforeValues->first));
                if (row.partner == kSame) {
                    EXPECT_EQ(sc.Text(partner), before->second);
                    EXPECT_EQ(SizeOption(dlg, partner), beforeValues->second);
                } else {
                    EXPECT_EQ(sc.Text(partner), std::to_string(row.partner));
                    EXPECT_EQ(SizeOption(dlg, partner), row.partner);
                }
                EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
            });
        }
        s.Cancel();
        EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
        // The accessors keep what the edits last stored.
        CSize& size = dlg.GetImageSize();
        EXPECT_EQ(size.cx, 9999);
        EXPECT_EQ(size.cy, INT_MAX);
    }
}

// The dialog's own writes are each guarded: shown and stored as the options hold them, the value
// exchange of the extended template at the opening as well as every redisplay.
TEST(ReactsSizeEdits, DialogWritesDoNotFeedEachOther) {
    struct Case {
        const char* filter;
        const char* file;
        int openHeight;
    };
    const Case cases[] = {{dialogtest::kBmpTga, "photo.tga", 500},
                          {dialogtest::kBmpJpg, "photo.jpg", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Ext dlg(640, 500, 24, 0, NULL, c.file, OFN_HIDEREADONLY, c.filter, codesOne);
        dlg.SetAspectRatioFilter(4, 3);
        Script s;
        s.Do([&dlg, c](Script& sc) {
            EXPECT_EQ(sc.Text(IDC_IMAGE_WIDTH), "640");
            EXPECT_EQ(sc.Text(IDC_IMAGE_HEIGHT), std::to_string(c.openHeight));
            EXPECT_EQ(dlg.m_nImageHeight, c.openHeight);
            // A redisplay writes both edits; neither moves the other.
            dlg.m_nImageHeight = 500;
        });
        s.Click(IDC_256_COLOR);
        s.Do([&dlg](Script& sc) {
            EXPECT_EQ(sc.Text(IDC_IMAGE_WIDTH), "640");
            EXPECT_EQ(sc.Text(IDC_IMAGE_HEIGHT), "500");
            EXPECT_EQ(dlg.m_nImageWidth, 640);
            EXPECT_EQ(dlg.m_nImageHeight, 500);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
        s.Cancel();
        RunDialog(dlg, s);
    }
}

// A caller's size below 1 cannot be put back when the user empties the edit: the edit keeps its
// text, the option its value, and nothing loops.
TEST(ReactsSizeEdits, StoredSizeBelowOneEnds) {
    // The extended template writes the size once more by the value exchange, unguarded.
    struct Case {
        const char* filter;
        int width, height;
        int edit;
        const char* shown;
    };
    const Case cases[] = {
        {dialogtest::kBmpTga, 0, 200, IDC_IMAGE_WIDTH, "0"},
        {dialogtest::kBmpJpg, -5, 200, IDC_IMAGE_WIDTH, "-5"},
        {dialogtest::kBmpJpg, 320, 0, IDC_IMAGE_HEIGHT, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        Ext dlg(c.width, c.height, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, c.filter, codesOne);
        const int stored = c.edit == IDC_IMAGE_WIDTH ? c.width : c.height;
        Script s;
        s.Do([&dlg, c, stored](Script& sc) {
            EXPECT_EQ(sc.Text(c.edit), c.shown);
            EXPECT_EQ(SizeOption(dlg, c.edit), stored);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
        s.Replace(c.edit, "");
        s.Do([&dlg, c, stored](Script& sc) {
            EXPECT_EQ(sc.Text(c.edit), "");
            EXPECT_EQ(SizeOption(dlg, c.edit), stored);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
            // A size of 0 from the host while the dialog is open ends just as well.
            CSize none(0, 0);
            dlg.SetImageSize(none);
            EXPECT_EQ(sc.Text(IDC_IMAGE_WIDTH), "0");
            EXPECT_EQ(sc.Text(IDC_IMAGE_HEIGHT), "0");
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
        s.Replace(c.edit, "7");
        s.Cancel();
        EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
        EXPECT_EQ(SizeOption(dlg, c.edit), 7);
    }
}

// ---- Percentage edit and slider -------------------------------------------------------------

int codeEight[] = {8};

TEST(ReactsPercent, EditKeepsWithinRangeAndMovesTheSlider) {
    struct Row {
        const char* typed;
        const char* shown;
        int percent;
    };
    const Row rows[] = {
        {"150", "100", 100},
        {"-3", "0", 0},
        {"42", "42", 42},
        {"", "", 0},  // no number: 0 for the option and the slider, the text stays
    };
    Ext dlg(640, 480, 24, 1, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly, codeEight);
    dlg.SetCompressPercent(50);
    Script s;
    s.Do([](Script& sc) {
        EXPECT_TRUE(sc.IsVisible(IDC_COMPRESS_PERCENT));
        EXPECT_EQ(sc.SliderPos(IDC_COMPRESS_SLIDER), 50);
    });
    for (const Row& row : rows) {
        s.Replace(IDC_COMPRESS_PERCENT, row.typed);
        s.Do([&dlg, row](Script& sc) {
            SCOPED_TRACE(std::string("typed \"") + row.typed + "\"");
            EXPECT_EQ(sc.Text(IDC_COMPRESS_PERCENT), row.shown);
            EXPECT_EQ(dlg.m_nCompressPercent, row.percent);
            EXPECT_EQ(sc.SliderPos(IDC_COMPRESS_SLIDER), row.percent);
        });
    }
    s.Replace(IDC_COMPRESS_PERCENT, "150");
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
    EXPECT_EQ(dlg.GetCompressPercent(), 100);
    EXPECT_EQ(dlg.GetImageCompress(), 100);
}

// Every move of the slider sets the percentage and its edit to the slider's position.
TEST(ReactsPercent, EveryMoveOfTheSliderSetsThePercentage) {
    // up: the thumb ends above 50 (toward 100), else below it.
    struct Row {
        const char* what;
        std::function<void(Script&)> act;
        bool up;
    };
    const Row rows[] = {
        {"Page Up", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_PRIOR); }, false},
        {"Page Down", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_NEXT); }, true},
        {"click right of the thumb", [](Script& s) { s.ClickSlider(IDC_COMPRESS_SLIDER, true); },
         true},
        {"click left of the thumb", [](Script& s) { s.ClickSlider(IDC_COMPRESS_SLIDER, false); },
         false},
        {"drag", [](Script& s) { s.DragSlider(IDC_COMPRESS_SLIDER, 50, 80); }, true},
        {"Left", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_LEFT); }, false},
        {"Right", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_RIGHT); }, true},
        {"Up", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_UP); }, false},
        {"Down", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_DOWN); }, true},
        {"Home", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_HOME); }, false},
        {"End", [](Script& s) { s.Key(IDC_COMPRESS_SLIDER, VK_END); }, true},
    };
    Ext dlg(640, 480, 24, 1, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly, codeEight);
    Script s;
    int last = -1;
    for (const Row& row : rows) {
        s.Replace(IDC_COMPRESS_PERCENT, "50");
        row.act(s);
        s.Do([&dlg, &row, &last](Script& sc) {
            SCOPED_TRACE(row.what);
            const int pos = sc.SliderPos(IDC_COMPRESS_SLIDER);
            EXPECT_NE(pos, 50) << "the slider did not move";
            EXPECT_EQ(pos > 50, row.up) << pos;
            EXPECT_EQ(dlg.m_nCompressPercent, pos);
            EXPECT_EQ(sc.Text(IDC_COMPRESS_PERCENT), std::to_string(pos));
            last = pos;
        });
    }
    s.Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetCompressPercent(), last) << "the host gets what the slider showed";
    EXPECT_EQ(dlg.GetImageCompress(), last);
}

// ---- Depth buttons, Compressed, Transparent ---------------------------------------------------

template <class T>
class ReactsButtons : public ::testing::Test {};
TYPED_TEST_SUITE(ReactsButtons, reacts::DialogClasses);

TYPED_TEST(ReactsButtons, DepthButtonsSetTheDepthAndReapplyTheRules) {
    const bool ext = std::is_same<TypeParam, Ext>::value;
    struct Row {
        int code;
        int button;
        int depth;
        bool compressedEnabled;
    };
    // Code 2 allows Compressed only with 8 bit (in the full rules); code 1 allows every depth.
    const Row rows[] = {
        {2, IDC_256_COLOR, 8, true},   {2, IDC_HIGH_COLOR, 16, !ext},
        {2, IDC_TRUE_COLOR, 24, !ext}, {1, IDC_TRUE_COLOR32, 32, true},
        {1, IDC_HIGH_COLOR, 16, true},
    };
    for (int code : {2, 1}) {
        int table[] = {code};
        TypeParam dlg(640, 480, 12, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly,
                      table);
        Script s;
        for (const Row& row : rows) {
            if (row.code != code) continue;
            s.Click(row.button);
            s.Do([&dlg, row](Script& sc) {
                SCOPED_TRACE("clicked " + std::to_string(row.button) + " with code " +
                             std::to_string(row.code));
                EXPECT_EQ(dlg.GetBitDepth(), row.depth);
                EXPECT_EQ(sc.Checked(row.button), 1);
                EXPECT_EQ(sc.IsEnabled(IDC_COMPRESSED), row.compressedEnabled);
            });
        }
        s.Cancel();
        RunDialog(dlg, s);
        EXPECT_EQ(dlg.GetBitDepth(), code == 2 ? 24 : 16);  // kept after a cancel
    }
}

TYPED_TEST(ReactsButtons, CompressedFollowsItsCheckBox) {
    const bool ext = std::is_same<TypeParam, Ext>::value;
    TypeParam dlg(640, 480, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly,
                  codeEight);
    Script s;
    s.Click(IDC_COMPRESSED);
    s.Do([&dlg, ext](Script& sc) {
        EXPECT_TRUE(dlg.m_bCompressed);
        // The full rules show the percentage for code 8 when compressed; the plain rule never.
        for (int id : dialogtest::kPercentIds) {
            EXPECT_EQ(sc.IsVisible(id), ext) << id;
            EXPECT_TRUE(sc.IsEnabled(id)) << id;
        }
    });
    s.Click(IDC_COMPRESSED);
    s.Do([&dlg, ext](Script& sc) {
        EXPECT_FALSE(dlg.m_bCompressed);
        for (int id : dialogtest::kPercentIds) {
            EXPECT_FALSE(sc.IsVisible(id)) << id;
            EXPECT_EQ(sc.IsEnabled(id), !ext) << id;
        }
    });
    s.Click(IDC_COMPRESSED);
    s.Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetImageCompress(), 100);  // code 8: the percentage
}

TYPED_TEST(ReactsButtons, TransparentIsReadBackAndNothingElse) {
    int table[] = {6};
    TypeParam dlg(640, 480, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly,
                  table);
    Script s;
    s.Do([&dlg](Script&) {
        // The rules, were they run, would clear this: code 6 leaves Compressed unchecked.
        dlg.m_bCompressed = TRUE;
    });
    s.Click(IDC_TRANSPARENT);
    s.Do([&dlg](Script& sc) {
        EXPECT_EQ(sc.Checked(IDC_TRANSPARENT), 1);
        EXPECT_TRUE(dlg.m_bTransparent);
        EXPECT_TRUE(dlg.m_bCompressed);
    });
    s.Click(IDC_TRANSPARENT);
    s.Do([&dlg](Script&) { EXPECT_FALSE(dlg.m_bTransparent); });
    s.Click(IDC_TRANSPARENT);
    s.Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetTransparent(), 1);
}

// Any other notification that reaches the dialog's window re-applies the rules.
TYPED_TEST(ReactsButtons, NotificationsReapplyTheRules) {
    int table[] = {6};
    TypeParam dlg(640, 480, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly,
                  table);
    Script s;
    s.Do([](Script& sc) {
        ::EnableWindow(sc.Find(IDC_256_COLOR), FALSE);
        NMHDR hdr = {};
        hdr.hwndFrom = sc.Find(IDC_COMPRESS_SLIDER);
        hdr.idFrom = IDC_COMPRESS_SLIDER;
        hdr.code = NM_RELEASEDCAPTURE;
        ::SendMessageA(sc.Child(), WM_NOTIFY, IDC_COMPRESS_SLIDER, reinterpret_cast<LPARAM>(&hdr));
        EXPECT_TRUE(sc.IsEnabled(IDC_256_COLOR));
    });
    s.Cancel();
    RunDialog(dlg, s);
}

// A control's paint notification leaves the rules alone and gets the same answer as any other.
TYPED_TEST(ReactsButtons, PaintNotificationsDoNotReapplyTheRules) {
    int table[] = {6};
    TypeParam dlg(640, 480, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly,
                  table);
    Script s;
    s.Do([](Script& sc) {
        ::EnableWindow(sc.Find(IDC_256_COLOR), FALSE);
        NMCUSTOMDRAW draw = {};
        draw.hdr.hwndFrom = sc.Find(IDC_COMPRESS_SLIDER);
        draw.hdr.idFrom = IDC_COMPRESS_SLIDER;
        draw.hdr.code = NM_CUSTOMDRAW;
        draw.dwDrawStage = CDDS_PREPAINT;
        const LRESULT answer = ::SendMessageA(sc.Child(), WM_NOTIFY, IDC_COMPRESS_SLIDER,
                                              reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(answer, 1);
        EXPECT_FALSE(sc.IsEnabled(IDC_256_COLOR));
        NMHDR other = draw.hdr;
        other.code = NM_RELEASEDCAPTURE;
        EXPECT_EQ(::SendMessageA(sc.Child(), WM_NOTIFY, IDC_COMPRESS_SLIDER,
                                 reinterpret_cast<LPARAM>(&other)),
                  1);
        EXPECT_TRUE(sc.IsEnabled(IDC_256_COLOR));
    });
    s.Cancel();
    RunDialog(dlg, s);
}

}  // namespace
