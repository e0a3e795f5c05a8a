// The modern dialog in the DLL's languages: with a host's wLanguage each language shows its own
// table (labels, depth names, a field message, the large-image warning and their captions; the
// texts read from the DLL's resources, not copied here), a sublanguage its primary language's;
// and, in the program's run under a German user (LC_ALL=de_DE.UTF-8, the ctest entry
// modern_language_tests-de), the German table where the host asks for none, for a 1.0 host too,
// the host's language where it asks for one the DLL has, German where it has not that one.
#include <string>
#include <vector>

#include "ImageSaveWIds.h"
#include "LayoutCheck.h"
#include "ModernTestSupport.h"

using namespace moderntest;
using stringtables::DllText;
using uidriver::Script;

namespace {

using moderntest::operator<<;

const ::testing::Environment* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// JPEG first, where the percentage shows and sizes are checked; an entry of code 1 offers every
// depth.
const IMAGESAVE_FILTER kJpegAndOther[] = {
    {L"JPEG (*.jpg)", L"*.jpg", 8},
    {L"Other (*.oth)", L"*.oth", 1},
};

// The items of a combo box in UTF-8, exact in any language.
std::vector<std::string> Items(HWND combo) {
    std::vector<std::string> items;
    const LRESULT count = combo != NULL ? SendMessageW(combo, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring item(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item[0]));
        item.resize(static_cast<size_t>(n > 0 ? n : 0));
        items.push_back(Utf8(item));
    }
    return items;
}

// A session that meets every text of the language's table in its place, each with the room it
// needs in its control at the DPI of the run: the labels (the
// percentage's too, Compressed being checked on JPEG), a width that is no number (its message,
// answered OK), one above the limits (the warning, answered Cancel), and, on the type of code 1,
// the four depth names in the depth box. The options are the host's but for the types, the name,
// the sizes' limits and Compressed.
void ExpectTable(IMAGESAVE_OPTIONS o, LANGID language, const std::string& where) {
    SCOPED_TRACE(where);
    o.pFilters = kJpegAndOther;
    o.nFilters = 2;
    o.nFilterIndex = 1;
    o.pszFileName = L"picture.jpg";
    o.bCompressed = TRUE;
    o.nMaxWidth = 100;
    o.nMaxHeight = 100;
    const auto text = [language](UINT id) { return stringtables::Shown(DllText(language, id)); };
    const std::string width = text(IDS_W_WIDTH);
    Script s;
    s.Do([&](Script& d) {
         std::vector<HWND> shown;
         for (UINT id : {IDS_W_GROUP, IDS_W_WIDTH, IDS_W_HEIGHT, IDS_W_DEPTH, IDS_W_COMPRESS_TO,
                         IDS_W_PERCENT}) {
             shown.push_back(d.Label(text(id)));
             EXPECT_TRUE(d.IsVisible(shown.back())) << "label " << id << ": " << text(id);
         }
         for (UINT id : {IDS_W_COMPRESSED, IDS_W_TRANSPARENT}) {
             shown.push_back(d.Button(text(id)));
             EXPECT_TRUE(d.IsVisible(shown.back())) << "button " << id << ": " << text(id);
         }
         for (const uidriver::ControlFit& f : uidriver::MeasureFits(d.Dialog(), shown)) {
             EXPECT_TRUE(f.Fits()) << f.name << " needs " << f.needWidth << " x " << f.needHeight
                                   << " pixels, has " << f.roomWidth << " x " << f.roomHeight;
         }
     })
        .ReplaceIn(width, "x")
        .AnswerBoxes({IDOK})
        .Confirm()
        .ReplaceIn(width, "640")
        .AnswerBoxes({IDCANCEL})
        .Confirm()
        .ChooseType(1)
        .Do([&](Script& d) {
            const std::vector<std::string> depths = {text(IDS_W_DEPTH8), text(IDS_W_DEPTH16),
                                                     text(IDS_W_DEPTH24), text(IDS_W_DEPTH32)};
            EXPECT_EQ(Items(d.ComboBox(text(IDS_W_DEPTH))), depths);
        })
        .Cancel();
    const moderntest::Shown r = moderntest::Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
    ASSERT_EQ(s.Boxes().size(), 2u);
    EXPECT_EQ(Utf8(s.Boxes()[0].wideText), DllText(language, IDS_W_WIDTH_INVALID));
    EXPECT_EQ(Utf8(s.Boxes()[0].wideCaption), DllText(language, IDS_W_SAVE_ERROR));
    EXPECT_EQ(Utf8(s.Boxes()[1].wideText), DllText(language, IDS_W_LARGE_IMAGE_WARNING));
    EXPECT_EQ(Utf8(s.Boxes()[1].wideCaption), DllText(language, IDS_W_RESOURCE_WARNING));
}

struct LanguageRow {
    const char* name;
    LANGID wanted;  // the host's wLanguage
    LANGID table;   // the table the dialog speaks
};

std::vector<LanguageRow> HostLanguageRows() {
    std::vector<LanguageRow> rows;
    for (const auto& language : stringtables::kLanguages) {
        rows.push_back({language.name, language.id, language.id});
    }
    rows.push_back({"German (Austria)", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), kGerman});
    rows.push_back({"Portuguese (Portugal)", MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE),
                    MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN)});
    rows.push_back({"French (Canada)", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN),
                    MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)});
    return rows;
}

class HostLanguage : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(HostLanguage, ShowsItsTable) {
    const LanguageRow& row = GetParam();
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.wLanguage = row.wanted;
    ExpectTable(o, row.table, row.name);
}

std::string RowName(const ::testing::TestParamInfo<LanguageRow>& i) {
    std::string name;
    for (const char* c = i.param.name; *c != '\0'; ++c) {
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')) name += *c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, HostLanguage, ::testing::ValuesIn(HostLanguageRows()), RowName);

// ---- under a German user (the ctest entry modern_language_tests-de) --------------------------

struct GermanUserRow {
    const char* name;
    DWORD cbSize;
    LANGID wanted;
    LANGID table;
};

class GermanUser : public ::testing::TestWithParam<GermanUserRow> {};

TEST_P(GermanUser, SpeaksGermanUnlessTheHostAsksForALanguageItHas) {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN)
        << "runs under a German user: LC_ALL=de_DE.UTF-8";
    const GermanUserRow& row = GetParam();
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.wLanguage = row.wanted;
    o.cbSize = row.cbSize;
    ExpectTable(o, row.table, row.name);
}

// The platform's own texts are German too: its Save button.
TEST(GermanUserPlatform, SaveButtonIsGerman) {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN)
        << "runs under a German user: LC_ALL=de_DE.UTF-8";
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    Script s;
    s.Do([](Script& d) { EXPECT_EQ(Utf8(d.WideText(d.Find(IDOK))), "Speichern"); }).Cancel();
    const moderntest::Shown r = moderntest::Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GermanUser,
    ::testing::Values(GermanUserRow{"NoLanguageAsked", sizeof(IMAGESAVE_OPTIONS), 0, kGerman},
                      GermanUserRow{"OneZeroHost", IMAGESAVE_OPTIONS_SIZE_1_0, 0, kGerman},
                      GermanUserRow{"FrenchAsked", sizeof(IMAGESAVE_OPTIONS),
                                    MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH),
                                    MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
                      GermanUserRow{"GreekAskedWhichItLacks", sizeof(IMAGESAVE_OPTIONS),
                                    MAKELANGID(LANG_GREEK, SUBLANG_DEFAULT), kGerman},
                      GermanUserRow{"InvalidLanguageAsked", sizeof(IMAGESAVE_OPTIONS), 0xFFFF,
                                    kGerman}),
    [](const ::testing::TestParamInfo<GermanUserRow>& i) { return std::string(i.param.name); });

}  // namespace
