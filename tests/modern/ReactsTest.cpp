// How the modern dialog reacts to the user: the aspect link while the sizes are typed, the
// messages for a size or percentage that is not a whole number in range, the large-image
// warning, cancelling, and what the host gets back: the values the controls showed.
#include <climits>
#include <string>
#include <vector>

#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::MessageBoxRecord;
using uidriver::Script;

namespace {

using moderntest::operator<<;

// ---- the aspect link ------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    UINT aspectWidth, aspectHeight;
    const char* label;  // the size typed
    const char* typed;
    const char* partnerLabel;
    const char* partner;  // value * term / term, exact, truncated
};

class Link : public ::testing::TestWithParam<LinkCase> {};

// The partner is exact integer arithmetic, and it never flows back: 1001 at 4:3 gives 750, whose
// own partner would be 1000.
TEST_P(Link, TypingASizeGivesThePartnerOnceAndExact) {
    const LinkCase& c = GetParam();
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.nAspectWidth = c.aspectWidth;
    o.nAspectHeight = c.aspectHeight;
    Script s;
    s.ReplaceIn(c.label, c.typed)
        .Wait(kLinkWaitMs)
        .Do([&](Script& d) {
            EXPECT_EQ(d.Text(d.EditBox(c.partnerLabel)), c.partner);
            EXPECT_EQ(d.Text(d.EditBox(c.label)), c.typed);
        })
        .Wait(3 * kLinkWaitMs)  // no ping-pong: both stay
        .Do([&](Script& d) {
            EXPECT_EQ(d.Text(d.EditBox(c.partnerLabel)), c.partner);
            EXPECT_EQ(d.Text(d.EditBox(c.label)), c.typed);
        })
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    const bool widthTyped = std::string(c.label) == kWidth;
    EXPECT_EQ(r.r.nWidth, std::stoi(widthTyped ? c.typed : c.partner));
    EXPECT_EQ(r.r.nHeight, std::stoi(widthTyped ? c.partner : c.typed));
}

INSTANTIATE_TEST_SUITE_P(
    Aspect, Link,
    ::testing::Values(LinkCase{"Width4To3", 4, 3, kWidth, "1024", kHeight, "768"},
                      LinkCase{"WidthTruncated", 4, 3, kWidth, "1001", kHeight, "750"},
                      LinkCase{"HeightTruncated", 4, 3, kHeight, "500", kWidth, "666"},
                      LinkCase{"Thirteenths", 3, 13, kWidth, "27", kHeight, "117"},
                      LinkCase{"RoundTrip", 49, 27, kHeight, "270", kWidth, "490"},
                      LinkCase{"NotLinked", 0, 0, kWidth, "1001", kHeight, "480"}),
    [](const ::testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

// Digit by digit, as a user types: each whole number gets its partner; a text that is no whole
// number of at least 1 leaves the partner as it was.
TEST(LinkWhileTyping, FollowsEachKeystroke) {
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    struct Key {
        const char* chars;
        const char* width;   // the width's text after it
        const char* height;  // the partner
    };
    const Key keys[] = {{"8", "8", "6"},    {"0", "80", "60"},  {"0", "800", "600"},
                        {"\b", "80", "60"}, {"x", "80x", "60"}, {"\b", "80", "60"},
                        {"\b\b", "", "60"}, {"4", "4", "3"}};
    Script s;
    s.ReplaceIn(kWidth, "");
    for (const Key& k : keys) {
        s.TypeInto(kWidth, k.chars).Wait(kLinkWaitMs).Do([k](Script& d) {
            SCOPED_TRACE(std::string("after typing ") +
                         (k.chars[0] == '\b' ? "Backspace" : k.chars));
            EXPECT_EQ(d.Text(d.EditBox(kWidth)), k.width);
            EXPECT_EQ(d.Text(d.EditBox(kHeight)), k.height);
        });
    }
    s.Cancel();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

// Two size texts changed within one look of the DLL (a fast Tab and typing, an automation tool
// that sets both): which one the user meant is not known, so neither is linked and both stay as
// typed. A size typed alone afterwards is linked again.
TEST(LinkWhileTyping, BothSizesInOneLookLinkNeither) {
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    Script s;
    s.Do([](Script& d) {
         // Both within one step: the DLL's timer cannot run between them.
         SetWindowTextW(d.EditBox(kWidth), L"1000");
         SetWindowTextW(d.EditBox(kHeight), L"999");
     })
        .Wait(kLinkWaitMs)
        .Do([](Script& d) {
            EXPECT_EQ(d.Text(d.EditBox(kWidth)), "1000");
            EXPECT_EQ(d.Text(d.EditBox(kHeight)), "999");
        })
        .ReplaceIn(kWidth, "10000")
        .Wait(kLinkWaitMs)
        .Do([](Script& d) { EXPECT_EQ(d.Text(d.EditBox(kHeight)), "7500"); })
        .Do([](Script& d) {
            SetWindowTextW(d.EditBox(kHeight), L"300");
            SetWindowTextW(d.EditBox(kWidth), L"640");
        })
        .Wait(kLinkWaitMs)
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.r.nWidth, 640);
    EXPECT_EQ(r.r.nHeight, 300);
}

// Full-width digits (what an input method in full-width mode types), also mixed with ASCII ones,
// are digits in the three number fields: linked, taken at confirmation, in range as any others.
TEST(FullWidthDigits, CountAsDigitsInTheNumberFields) {
    struct Row {
        const char* what;
        const char* label;
        const wchar_t* typed;
        const char* partnerLabel;  // NULL: no partner
        const char* partner;
        int value;  // handed back; 0 with a message
        const char* message;
    };
    const Row rows[] = {
        {"width", kWidth, L"\uFF11\uFF10\uFF12\uFF14", kHeight, "768", 1024, ""},
        {"height, mixed", kHeight, L"3\uFF10\uFF10", kWidth, "400", 300, ""},
        {"percentage", kCompressTo, L"\uFF15\uFF10", NULL, NULL, 50, ""},
        {"percentage out of range", kCompressTo, L"\uFF11\uFF10\uFF11", NULL, NULL, 0,
         kPercentInvalid},
        {"width zero", kWidth, L"\uFF10", NULL, NULL, 0, kWidthInvalid},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.nFilterIndex = 3;  // JPEG, compressed: the percentage shows
        o.pszFileName = L"picture.jpg";
        o.bCompressed = TRUE;
        o.nAspectWidth = 4;
        o.nAspectHeight = 3;
        const bool taken = row.message[0] == '\0';
        Script s;
        s.ReplaceIn(row.label, std::wstring(row.typed)).Wait(kLinkWaitMs).Do([row](Script& d) {
            EXPECT_EQ(d.WideText(d.EditBox(row.label)), row.typed);
            if (row.partnerLabel != NULL) {
                EXPECT_EQ(d.Text(d.EditBox(row.partnerLabel)), row.partner);
            }
        });
        s.AnswerBoxes({IDOK}).Confirm();
        if (!taken) s.Cancel();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        if (!taken) {
            EXPECT_EQ(r.hr, kCancelled);
            ASSERT_EQ(s.Boxes().size(), 1u);
            EXPECT_EQ(s.Boxes()[0].text, row.message);
            continue;
        }
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_TRUE(s.Boxes().empty());
        const std::string label = row.label;
        EXPECT_EQ(label == kWidth    ? r.r.nWidth
                  : label == kHeight ? r.r.nHeight
                                     : r.r.nCompressPercent,
                  row.value);
    }
}

// ---- the field messages ---------------------------------------------------------------------

struct FieldCase {
    const char* name;
    const char* label;
    const char* typed;
    const char* message;  // "" when the value is taken
};

class FieldMessage : public ::testing::TestWithParam<FieldCase> {};

// A value that is not a whole number in range gets a message owned by the dialog, naming the
// field; the dialog stays open and the text stays as typed (nothing is clamped).
TEST_P(FieldMessage, NamesTheFieldAndKeepsTheDialogOpen) {
    const FieldCase& c = GetParam();
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.nFilterIndex = 3;  // JPEG, compressed: the percentage shows
    o.pszFileName = L"picture.jpg";
    o.bCompressed = TRUE;
    const bool taken = c.message[0] == '\0';
    Script s;
    s.ReplaceIn(c.label, c.typed).AnswerBoxes({IDOK}).Confirm();
    if (!taken) {
        s.Do([&](Script& d) {
             EXPECT_TRUE(IsWindowVisible(d.Dialog()));
             ASSERT_EQ(d.Boxes().size(), 1u);
             EXPECT_EQ(d.Text(d.EditBox(c.label)), c.typed);
         }).Cancel();
    }
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    if (taken) {
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_TRUE(s.Boxes().empty());
        return;
    }
    EXPECT_EQ(r.hr, kCancelled);
    ASSERT_EQ(s.Boxes().size(), 1u);
    const MessageBoxRecord& b = s.Boxes()[0];
    EXPECT_EQ(b.text, c.message);
    EXPECT_EQ(b.caption, kSaveError);
    EXPECT_EQ(b.owner, s.Dialog());
    EXPECT_FALSE(b.hasIcon);
    EXPECT_FALSE(b.unexpected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldMessage,
    ::testing::Values(FieldCase{"WidthEmpty", kWidth, "", kWidthInvalid},
                      FieldCase{"WidthLetters", kWidth, "abc", kWidthInvalid},
                      FieldCase{"WidthTrailingLetters", kWidth, "12ab", kWidthInvalid},
                      FieldCase{"WidthZero", kWidth, "0", kWidthInvalid},
                      FieldCase{"WidthNegative", kWidth, "-5", kWidthInvalid},
                      FieldCase{"WidthBeyondInt", kWidth, "2147483648", kWidthInvalid},
                      FieldCase{"WidthFraction", kWidth, "12.5", kWidthInvalid},
                      FieldCase{"WidthIntMax", kWidth, "2147483647", ""},
                      FieldCase{"HeightEmpty", kHeight, "", kHeightInvalid},
                      FieldCase{"HeightZero", kHeight, "0", kHeightInvalid},
                      FieldCase{"HeightLetters", kHeight, "x1", kHeightInvalid},
                      FieldCase{"PercentBeyond", kCompressTo, "101", kPercentInvalid},
                      FieldCase{"PercentNegative", kCompressTo, "-1", kPercentInvalid},
                      FieldCase{"PercentEmpty", kCompressTo, "", kPercentInvalid},
                      FieldCase{"PercentLetters", kCompressTo, "ten", kPercentInvalid},
                      FieldCase{"PercentZero", kCompressTo, "0", ""},
                      FieldCase{"PercentHundred", kCompressTo, "100", ""}),
    [](const ::testing::TestParamInfo<FieldCase>& i) { return std::string(i.param.name); });

// A hidden field is not the user's: its text is not judged, and it hands back what it shows when
// that is a whole number in range, else the host's value. An invalid percentage, the host's
// (1000 on a type without a percentage) or one typed while it showed and then hidden by
// unchecking Compressed or by choosing another type, gets no message.
TEST(FieldMessageVariant, HiddenPercentageIsNotJudged) {
    struct Row {
        const char* what;
        int host;           // the host's percentage
        const char* typed;  // typed into it while it shows (JPEG, compressed); NULL: none
        bool uncheck;       // then Compressed unchecked, else the bitmap type chosen
        int handedBack;
    };
    const Row rows[] = {
        {"the host's 1000 on a bitmap", 1000, NULL, false, 1000},
        {"abc typed, Compressed unchecked", 75, "abc", true, 75},
        {"101 typed, the bitmap chosen", 75, "101", false, 75},
        {"40 typed, Compressed unchecked", 75, "40", true, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.nCompressPercent = row.host;
        Script s;
        if (row.typed != NULL) {
            o.nFilterIndex = 3;  // JPEG, compressed: the percentage shows
            o.pszFileName = L"picture.jpg";
            o.bCompressed = TRUE;
            s.ReplaceIn(kCompressTo, row.typed);
            if (row.uncheck) {
                s.ClickButton(kCompressed);
            } else {
                s.ChooseType(0);
            }
            s.Do([](Script& d) { EXPECT_FALSE(d.IsVisible(d.EditBox(kCompressTo))); });
        }
        s.Confirm();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_TRUE(s.Boxes().empty());
        EXPECT_EQ(r.r.nCompressPercent, row.handedBack);
    }
}

// ---- the large-image warning ----------------------------------------------------------------

struct WarningCase {
    const char* name;
    int code;
    const char* label;
    const char* typed;
    bool warns;
};

class LargeImage : public ::testing::TestWithParam<WarningCase> {};

// Above the host's limits, for the codes whose sizes are checked: the warning (OK / Cancel).
// Cancel keeps the dialog open, OK saves.
TEST_P(LargeImage, WarnsAboveTheLimitsCancelStaysOkSaves) {
    const WarningCase& c = GetParam();
    const IMAGESAVE_FILTER filters[] = {{L"Picture (*.pic)", L"*.pic", c.code}};
    IMAGESAVE_OPTIONS o = Options(filters);
    o.pszFileName = L"picture.pic";
    o.nMaxWidth = 3000;
    o.nMaxHeight = 2000;
    Script s;
    s.ReplaceIn(c.label, c.typed);
    if (c.warns) {
        s.AnswerBoxes({IDCANCEL}).Confirm().Do([](Script& d) {
            EXPECT_TRUE(IsWindowVisible(d.Dialog()));
            EXPECT_EQ(d.Boxes().size(), 1u);
        });
    }
    s.AnswerBoxes({IDOK}).Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    const int value = std::stoi(c.typed);
    EXPECT_EQ(std::string(c.label) == kWidth ? r.r.nWidth : r.r.nHeight, value);
    ASSERT_EQ(s.Boxes().size(), c.warns ? 2u : 0u);
    for (const MessageBoxRecord& b : s.Boxes()) {
        EXPECT_EQ(b.text, kLargeImageWarning);
        EXPECT_EQ(b.caption, kResourceWarning);
        EXPECT_TRUE(b.hasOk);
        EXPECT_TRUE(b.hasCancel);
        EXPECT_FALSE(b.hasIcon);
        EXPECT_EQ(b.owner, s.Dialog());
        EXPECT_FALSE(b.unexpected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Warning, LargeImage,
    ::testing::Values(WarningCase{"WidthAbove", 2, kWidth, "3001", true},
                      WarningCase{"WidthAtLimit", 2, kWidth, "3000", false},
                      WarningCase{"HeightAbove", 8, kHeight, "2001", true},
                      WarningCase{"HeightAtLimit", 8, kHeight, "2000", false},
                      WarningCase{"Code9", 9, kWidth, "4000", true},
                      WarningCase{"Code10", 10, kHeight, "9999", true},
                      WarningCase{"OtherCodeNotChecked", 1, kWidth, "4000", false}),
    [](const ::testing::TestParamInfo<WarningCase>& i) { return std::string(i.param.name); });

// No warning without limits (0), nor for code 0, whose sizes are the host's and disabled.
TEST(LargeImageVariant, NoLimitsOrCodeZeroNoWarning) {
    const IMAGESAVE_FILTER metafile[] = {{L"Windows Metafile (*.wmf)", L"*.wmf", 0}};
    for (bool code0 : {false, true}) {
        SCOPED_TRACE(code0 ? "code 0, limits 3000 x 2000" : "code 2, no limits");
        IMAGESAVE_OPTIONS o = code0 ? Options(metafile) : Options(kBmpGifJpg);
        o.nWidth = 100000;
        o.nHeight = 100000;
        if (code0) {
            o.pszFileName = L"picture.wmf";
            o.nMaxWidth = 3000;
            o.nMaxHeight = 2000;
        }
        Script s;
        s.Confirm();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_TRUE(s.Boxes().empty());
        EXPECT_EQ(r.r.nWidth, 100000);
    }
}

// The host's title, else the platform's own (Wine 8: "Save").
TEST(Title, IsTheHostsOrThePlatformsOwn) {
    for (const wchar_t* title :
         {L"Export \u03b5\u03b9\u03ba\u03cc\u03bd\u03b1", static_cast<const wchar_t*>(nullptr)}) {
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.pszTitle = title;
        std::wstring caption;
        Script s;
        s.Do([&caption](Script& d) { caption = d.WideText(d.Dialog()); }).Cancel();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        EXPECT_EQ(r.hr, kCancelled);
        EXPECT_EQ(caption, title != nullptr ? std::wstring(title) : std::wstring(L"Save"))
            << Utf8(caption);
    }
}

// ---- cancel and the result ------------------------------------------------------------------

TEST(Cancel, GivesCancelledAndNoPath) {
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    Script s;
    s.ReplaceIn(kWidth, "800").SetFileName("other.bmp").Cancel();
    const Shown r = Show(o, s);  // the result's path starts as a pointer that is not NULL
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
    EXPECT_TRUE(r.pathNull);
}

// What the user saw is what the host gets: every field of the result as the controls showed it
// when the name was accepted.
TEST(Result, HoldsWhatTheControlsShowed) {
    OwnFolder folder;
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFolder = folder.c_str();
    o.bCompressed = TRUE;
    o.nCompressPercent = 75;
    Script s;
    s.ChooseType(2)  // JPEG: 24 bit only, Compressed, the percentage
        .ReplaceIn(kCompressTo, "40")
        .ReplaceIn(kWidth, "800")
        .ReplaceIn(kHeight, "600")
        .Do([](Script& d) { EXPECT_EQ(d.Text(d.FileNameField()), "picture.jpg"); })
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.path, folder / L"picture.jpg");
    EXPECT_EQ(r.r.nFilterIndex, 3u);
    EXPECT_EQ(r.r.nFileType, 8);
    EXPECT_EQ(r.r.nWidth, 800);
    EXPECT_EQ(r.r.nHeight, 600);
    EXPECT_EQ(r.r.nBitDepth, 24);
    EXPECT_TRUE(r.r.bCompressed);
    EXPECT_EQ(r.r.nCompressPercent, 40);
    EXPECT_FALSE(r.r.bTransparent);
}

TEST(Result, GifGivesEightBitAndTransparent) {
    OwnFolder folder;
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFolder = folder.c_str();
    o.nBitDepth = 32;
    Script s;
    s.ChooseItem(kDepth, kDepthTexts[0])  // 8 bit: Compressed may be checked for bitmaps
        .ClickButton(kCompressed)
        .ChooseType(1)  // GIF: 8 bit, Transparent, no Compressed
        .ClickButton(kTransparent)
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(BaseName(r.path), L"picture.gif");
    EXPECT_EQ(r.r.nFilterIndex, 2u);
    EXPECT_EQ(r.r.nFileType, 6);
    EXPECT_EQ(r.r.nBitDepth, 8);
    EXPECT_FALSE(r.r.bCompressed);  // GIF disables and clears it
    EXPECT_TRUE(r.r.bTransparent);
    EXPECT_EQ(r.r.nWidth, 640);
    EXPECT_EQ(r.r.nHeight, 480);
}

}  // namespace
