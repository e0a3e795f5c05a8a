// The interface's bad-input rows that open the dialog, each with its defined outcome on the real
// modern dialog (the rows that show nothing are modern_api_tests'): patterns without '.', codes
// outside the rule's table, sizes 0, -1 and INT_MAX, aspect terms 0 and 4294967295, percentages
// -1 and 1000, formats described twice, for no filter or beyond the structure's size, a folder
// that does not exist, a file name of 40,000 characters.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::Script;

namespace {

using moderntest::operator<<;

struct Row {
    const char* name;
    std::function<void(IMAGESAVE_OPTIONS&)> host;  // the bad input
    std::function<void(Script&)> user;             // what the user does, ending the dialog
    HRESULT hr;
    std::function<void(const Shown&, const Script&)> outcome;
};

// The host's data that rows point into: alive for the whole program.
const IMAGESAVE_FILTER kNoDot[] = {
    {L"All files (*)", L"*", 1},
    {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
    {L"Raw (raw)", L"raw", 3},
};
const IMAGESAVE_FILTER kOutside[] = {
    {L"Eleven (*.elv)", L"*.elv", 11},
    {L"Minimum (*.min)", L"*.min", INT_MIN},
    {L"Thousand (*.tho)", L"*.tho", 1000},
};

std::wstring& Folder() {
    static std::wstring f;
    return f;
}

// What a row's script read from the dialog, for its outcome.
std::wstring& Captured() {
    static std::wstring c;
    return c;
}

void ExpectSizeText(Script& d, const char* label, const char* text) {
    EXPECT_EQ(d.Text(d.EditBox(label)), text) << label;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Patterns without '.': a wildcard entry leaves the name, and so does an entry whose pattern
    // has no extension to give; each is a type like another. The name's .bmp then names the
    // bitmap entry: the first confirmation switches to it, the second saves.
    rows.push_back(
        {"PatternsWithoutDot",
         [](IMAGESAVE_OPTIONS& o) {
             o.pFilters = kNoDot;
             o.nFilters = 3;
             o.nFilterIndex = 2;
         },
         [](Script& s) {
             s.ChooseType(0)
                 .Do([](Script& d) {
                     EXPECT_EQ(d.Text(d.FileNameField()), "picture.bmp");
                     ExpectRule(Look(d), ruletable::Expect(true, 1, StatesOf(24, false).checked));
                 })
                 .ChooseType(2)
                 .Do([](Script& d) {
                     EXPECT_EQ(d.Text(d.FileNameField()), "picture.bmp");
                     ExpectRule(Look(d), ruletable::Expect(true, 3, StatesOf(24, false).checked));
                 })
                 .Confirm()
                 .Do([](Script& d) {
                     EXPECT_TRUE(IsWindowVisible(d.Dialog()));
                     EXPECT_EQ(d.ComboSel(1136), 1);
                     EXPECT_TRUE(d.Boxes().empty());
                 })
                 .Confirm();
         },
         S_OK,
         [](const Shown& r, const Script& s) {
             EXPECT_EQ(BaseName(r.path), L"picture.bmp") << Utf8(r.path);
             EXPECT_EQ(r.r.nFileType, 2);
             EXPECT_EQ(r.r.nFilterIndex, 2u);
             EXPECT_TRUE(s.Boxes().empty());
         }});
    // Codes outside the table: the rule's row for any other code; no size check.
    rows.push_back({"CodesOutsideTheTable",
                    [](IMAGESAVE_OPTIONS& o) {
                        o.pFilters = kOutside;
                        o.nFilters = 3;
                        o.pszFileName = L"picture.elv";
                        o.nMaxWidth = 100;
                        o.nMaxHeight = 100;
                    },
                    [](Script& s) {
                        for (int i : {1, 2, 0}) {
                            s.ChooseType(i).Do([i](Script& d) {
                                ExpectRule(Look(d), ruletable::Expect(true, kOutside[i].nFileType,
                                                                      StatesOf(24, false).checked));
                            });
                        }
                        s.ChooseType(1).Confirm();
                    },
                    S_OK,
                    [](const Shown& r, const Script& s) {
                        EXPECT_EQ(r.r.nFileType, INT_MIN);
                        EXPECT_TRUE(s.Boxes().empty());  // 640 x 480 above 100 x 100: not checked
                    }});
    // Sizes 0 and -1 show as given and are no whole number from 1 on: the field's message.
    for (int size : {0, -1}) {
        rows.push_back({size == 0 ? "SizeZero" : "SizeMinusOne",
                        [size](IMAGESAVE_OPTIONS& o) {
                            o.nWidth = size;
                            o.nHeight = size;
                        },
                        [size](Script& s) {
                            const std::string text = std::to_string(size);
                            s.Do([text](Script& d) {
                                 ExpectSizeText(d, kWidth, text.c_str());
                                 ExpectSizeText(d, kHeight, text.c_str());
                             })
                                .AnswerBoxes({IDOK})
                                .Confirm()
                                .ReplaceIn(kWidth, "320")
                                .AnswerBoxes({IDOK})
                                .Confirm()
                                .ReplaceIn(kHeight, "200")
                                .Confirm();
                        },
                        S_OK,
                        [](const Shown& r, const Script& s) {
                            ASSERT_EQ(s.Boxes().size(), 2u);
                            EXPECT_EQ(s.Boxes()[0].text, kWidthInvalid);
                            EXPECT_EQ(s.Boxes()[1].text, kHeightInvalid);
                            EXPECT_EQ(r.r.nWidth, 320);
                            EXPECT_EQ(r.r.nHeight, 200);
                        }});
    }
    // INT_MAX shows whole and is taken; above the limits it gets the warning.
    rows.push_back({"SizeIntMax",
                    [](IMAGESAVE_OPTIONS& o) {
                        o.nWidth = INT_MAX;
                        o.nHeight = INT_MAX;
                        o.nMaxWidth = 3000;
                        o.nMaxHeight = 3000;
                    },
                    [](Script& s) {
                        s.Do([](Script& d) {
                             ExpectSizeText(d, kWidth, "2147483647");
                             ExpectSizeText(d, kHeight, "2147483647");
                         })
                            .AnswerBoxes({IDOK})
                            .Confirm();
                    },
                    S_OK,
                    [](const Shown& r, const Script& s) {
                        ASSERT_EQ(s.Boxes().size(), 1u);
                        EXPECT_EQ(s.Boxes()[0].text, kLargeImageWarning);
                        EXPECT_EQ(r.r.nWidth, INT_MAX);
                        EXPECT_EQ(r.r.nHeight, INT_MAX);
                    }});
    // Aspect terms: a term of 0 links nothing (a partner of 0 is refused, and a width term of 0
    // gives none); 4294967295 terms are exact: 1:1, a partner below 1 refused (the other size
    // stays), one beyond the int range kept at 2147483647.
    struct Aspect {
        const char* name;
        UINT w, h;
        const char* label;
        const char* typed;
        const char* partnerLabel;
        const char* partner;
    };
    static const Aspect aspects[] = {
        {"AspectWidthTermZero", 0, 3, kWidth, "800", kHeight, "480"},
        {"AspectHeightTermZero", 4, 0, kWidth, "800", kHeight, "480"},
        {"AspectTermsMax", 4294967295u, 4294967295u, kWidth, "1000", kHeight, "1000"},
        {"AspectPartnerBelowOne", 4294967295u, 1, kWidth, "9999", kHeight, "480"},
        {"AspectPartnerBeyondInt", 4294967295u, 1, kHeight, "2", kWidth, "2147483647"},
    };
    for (const Aspect& a : aspects) {
        rows.push_back({a.name,
                        [a](IMAGESAVE_OPTIONS& o) {
                            o.nAspectWidth = a.w;
                            o.nAspectHeight = a.h;
                        },
                        [a](Script& s) {
                            s.ReplaceIn(a.label, a.typed).Wait(kLinkWaitMs).Do([a](Script& d) {
                                ExpectSizeText(d, a.partnerLabel, a.partner);
                                ExpectSizeText(d, a.label, a.typed);
                            });
                            s.Cancel();
                        },
                        kCancelled, nullptr});
    }
    // Percentages outside 0 to 100 from the host: shown as given, and like a typed one a
    // confirmation gets the field's message (nothing is clamped silently); the user's 50 saves.
    for (int percent : {-1, 1000}) {
        rows.push_back(
            {percent < 0 ? "PercentMinusOne" : "PercentThousand",
             [percent](IMAGESAVE_OPTIONS& o) {
                 o.nFilterIndex = 3;  // JPEG
                 o.pszFileName = L"picture.jpg";
                 o.bCompressed = TRUE;
                 o.nCompressPercent = percent;
             },
             [percent](Script& s) {
                 const std::string text = std::to_string(percent);
                 s.Do([text](Script& d) { ExpectSizeText(d, kCompressTo, text.c_str()); })
                     .AnswerBoxes({IDOK})
                     .Confirm()
                     .Do([text](Script& d) {
                         EXPECT_TRUE(IsWindowVisible(d.Dialog()));
                         ExpectSizeText(d, kCompressTo, text.c_str());
                     })
                     .ReplaceIn(kCompressTo, "50")
                     .Confirm();
             },
             S_OK,
             [](const Shown& r, const Script& s) {
                 ASSERT_EQ(s.Boxes().size(), 1u);
                 EXPECT_EQ(s.Boxes()[0].text, kPercentInvalid);
                 EXPECT_EQ(r.r.nCompressPercent, 50);
             }});
    }
    // Formats the host describes: the first description of a code wins; a description for a
    // code no filter uses changes nothing, nor does a list with a count of 0, nor a list beyond
    // the size of a 1.0 structure. The controls of the bitmap type (code 2), then of JPEG (8).
    struct Described {
        const char* name;
        std::function<void(IMAGESAVE_OPTIONS&)> host;
        std::vector<int> bitmapDepths;  // offered for code 2
    };
    static const IMAGESAVE_FORMAT kOnly24[] = {
        {2, IMAGESAVE_DEPTH_24, 0, 0, 0}, {2, IMAGESAVE_DEPTH_8 | IMAGESAVE_DEPTH_16, 0, 0, 0}};
    static const IMAGESAVE_FORMAT kUnused[] = {{77, IMAGESAVE_DEPTH_8, 0, 0, 0}};
    const Described described[] = {
        {"TwoFormatsForOneCode",
         [](IMAGESAVE_OPTIONS& o) {
             o.pFormats = kOnly24;
             o.nFormats = 2;
         },
         {24}},
        {"FormatOfACodeNoFilterUses",
         [](IMAGESAVE_OPTIONS& o) {
             o.pFormats = kUnused;
             o.nFormats = 1;
         },
         {}},
        {"FormatListWithCountZero", [](IMAGESAVE_OPTIONS& o) { o.pFormats = kOnly24; }, {}},
        {"FormatsBeyondA10Structure",
         [](IMAGESAVE_OPTIONS& o) {
             o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0;
             o.pFormats = kOnly24;
             o.nFormats = 2;
         },
         {}},
    };
    for (const Described& d : described) {
        const std::vector<int> depths = d.bitmapDepths;
        rows.push_back(
            {d.name, d.host,
             [depths](Script& s) {
                 s.Do([depths](Script& v) {
                      const Seen seen = Look(v);
                      if (depths.empty()) {
                          ExpectRule(seen, ruletable::Expect(true, 2, StatesOf(24, false).checked));
                          return;
                      }
                      std::vector<std::string> texts;
                      for (int bits : depths) texts.push_back(DepthText(bits));
                      EXPECT_EQ(seen.depths, texts);
                  })
                     .ChooseType(2)
                     .Do([](Script& v) {
                         ExpectRule(Look(v),
                                    ruletable::Expect(true, 8, StatesOf(24, false).checked));
                     })
                     .Cancel();
             },
             kCancelled, nullptr});
    }
    // A folder that does not exist: the dialog opens elsewhere, and a name confirmed is saved
    // where the dialog shows.
    rows.push_back({"FolderMissing",
                    [](IMAGESAVE_OPTIONS& o) {
                        Folder() = L"C:\\no such folder\\below it";
                        o.pszFolder = Folder().c_str();
                    },
                    [](Script& s) { s.Confirm(); }, S_OK,
                    [](const Shown& r, const Script&) {
                        EXPECT_EQ(BaseName(r.path), L"picture.bmp");
                        EXPECT_EQ(r.path.find(L"no such folder"), std::wstring::npos);
                    }});
    // A file name of 40,000 characters: the field takes exactly what fits after the folder in a
    // path of 259 characters, the extension kept (Wine 8's dialog itself hangs on Save with the
    // whole name, and crashes from a path of about 269 characters); Save hands back what the field
    // showed, in the folder the dialog opened on.
    rows.push_back(
        {"FileName40000",
         [](IMAGESAVE_OPTIONS& o) {
             static const std::wstring name = std::wstring(39996, L'a') + L".bmp";
             o.pszFileName = name.c_str();
         },
         [](Script& s) {
             s.Do([](Script& d) { Captured() = d.WideText(d.FileNameField()); }).Confirm();
         },
         S_OK,
         [](const Shown& r, const Script&) {
             const size_t slash = r.path.rfind(L'\\');
             ASSERT_NE(slash, std::wstring::npos) << Utf8(r.path);
             const size_t room = 259 - (slash + 1);  // after the folder and its '\'
             EXPECT_EQ(Captured(), std::wstring(room - 4, L'a') + L".bmp");
             EXPECT_EQ(r.path.substr(slash + 1), Captured()) << Utf8(r.path);
             EXPECT_EQ(r.path.size(), 259u);
         }});
    return rows;
}

class BadInput : public ::testing::TestWithParam<Row> {};

TEST_P(BadInput, HasADefinedOutcome) {
    const Row& row = GetParam();
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    row.host(o);
    Script s;
    row.user(s);
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, row.hr);
    EXPECT_EQ(r.pathNull, r.hr != S_OK);
    if (row.outcome) row.outcome(r, s);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
