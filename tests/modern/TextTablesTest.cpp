// imagesavew.dll's string tables as its resources hold them: a table for each of its languages,
// each with every text that any table has; the placeholders of a text kept in every language; a
// mnemonic in the text of each control the keyboard reaches, distinct within its language, and in
// no other text; the large-image warning of the picture alone (no file extension in any
// language); and the words of the classes' own tables where the text is the same: the German ones
// of the sample satellite, the English ones of imagesave.dll.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "ImageSaveIds.h"
#include "ImageSaveWIds.h"
#include "LibraryTexts.h"
#include "StringTables.h"
#include "TestPaths.h"

using stringtables::DllTables;
using stringtables::kLanguages;
using stringtables::Table;
using stringtables::Utf8;

namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The texts of the controls a user reaches by the keyboard: each has a mnemonic.
constexpr UINT kMnemonicTexts[] = {IDS_W_WIDTH,      IDS_W_HEIGHT,      IDS_W_DEPTH,
                                   IDS_W_COMPRESSED, IDS_W_COMPRESS_TO, IDS_W_TRANSPARENT};

// The characters that a text marks with '&' ("&&" marks none).
std::vector<wchar_t> Mnemonics(const std::wstring& text) {
    std::vector<wchar_t> marked;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') marked.push_back(text[i + 1]);
        ++i;
    }
    return marked;
}

// The placeholders of a text (%1 to %9), sorted.
std::vector<std::wstring> Placeholders(const std::wstring& text) {
    std::vector<std::wstring> found;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
            found.push_back(text.substr(i, 2));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Where(LANGID language, UINT id) {
    char where[48];
    wsprintfA(where, "language %04x, text %u", language, id);
    return where;
}

TEST(TextTables, EveryLanguageHasItsTable) {
    for (const auto& language : kLanguages) {
        EXPECT_EQ(DllTables().count(language.id), 1u) << language.name;
    }
}

// Every text id of any table is in every table, not empty.
TEST(TextTables, EveryTableHasEveryText) {
    std::set<UINT> ids;
    for (const auto& table : DllTables()) {
        for (const auto& text : table.second) ids.insert(text.first);
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_TRUE(ids.count(IDS_W_LARGE_IMAGE_WARNING) && ids.count(IDS_W_GROUP));
    for (const auto& table : DllTables()) {
        for (UINT id : ids) {
            const auto text = table.second.find(id);
            EXPECT_TRUE(text != table.second.end() && !text->second.empty())
                << Where(table.first, id) << " is missing";
        }
    }
}

TEST(TextTables, PlaceholdersKeptInEveryLanguage) {
    const Table& english = DllTables().at(kEnglish);
    EXPECT_FALSE(Placeholders(english.at(IDS_W_REPLACE_FILE)).empty());
    for (const auto& table : DllTables()) {
        for (const auto& text : table.second) {
            const auto own = english.find(text.first);
            ASSERT_NE(own, english.end()) << Where(table.first, text.first);
            EXPECT_EQ(Placeholders(text.second), Placeholders(own->second))
                << Where(table.first, text.first) << ": " << Utf8(text.second);
        }
    }
}

// One mnemonic in each text of kMnemonicTexts, no letter twice in a language; no other text has one.
TEST(TextTables, MnemonicsOfTheControlsDistinct) {
    for (const auto& table : DllTables()) {
        std::set<std::wstring> letters;
        for (const auto& text : table.second) {
            const std::vector<wchar_t> marked = Mnemonics(text.second);
            const bool control = std::find(std::begin(kMnemonicTexts), std::end(kMnemonicTexts),
                                           text.first) != std::end(kMnemonicTexts);
            const std::string where = Where(table.first, text.first) + ": " + Utf8(text.second);
            if (!control) {
                EXPECT_TRUE(marked.empty()) << where;
                continue;
            }
            EXPECT_EQ(marked.size(), 1u) << where;
            if (marked.size() != 1) continue;
            wchar_t letter[2] = {marked[0], L'\0'};
            CharUpperW(letter);
            EXPECT_TRUE(letters.insert(letter).second) << where << ": its letter twice";
        }
    }
}

// The warning speaks of the picture: no file extension (".kvx") in any language.
TEST(TextTables, WarningNamesNoFileFormat) {
    for (const auto& table : DllTables()) {
        const std::wstring& warning = table.second.at(IDS_W_LARGE_IMAGE_WARNING);
        for (size_t i = 0; i + 1 < warning.size(); ++i) {
            EXPECT_FALSE(warning[i] == L'.' && IsCharAlphaNumericW(warning[i + 1]))
                << Where(table.first, IDS_W_LARGE_IMAGE_WARNING) << ": " << Utf8(warning);
        }
    }
    EXPECT_NE(Utf8(DllTables().at(kEnglish).at(IDS_W_LARGE_IMAGE_WARNING)),
              texts::kLargeImageWarning);
}

// A text of the classes' resources: a control's in a dialog template, or a string.
struct ClassesText {
    UINT dllId;
    WORD dialog;  // 0: `id` is a string's
    int id;
};
const ClassesText kSameTexts[] = {
    {IDS_W_GROUP, IDD_IMAGESAVEEXT_OLD, IDC_ATTRIBUTES_GROUP},
    {IDS_W_WIDTH, IDD_IMAGESAVEEXT_EXPLORER, IDC_WIDTH_LABEL},
    {IDS_W_HEIGHT, IDD_IMAGESAVEEXT_EXPLORER, IDC_HEIGHT_LABEL},
    {IDS_W_DEPTH8, IDD_IMAGESAVEEXT_EXPLORER, IDC_256_COLOR},
    {IDS_W_DEPTH16, IDD_IMAGESAVEEXT_EXPLORER, IDC_HIGH_COLOR},
    {IDS_W_DEPTH24, IDD_IMAGESAVEEXT_EXPLORER, IDC_TRUE_COLOR},
    {IDS_W_DEPTH32, IDD_IMAGESAVEEXT_EXPLORER, IDC_TRUE_COLOR32},
    {IDS_W_COMPRESSED, IDD_IMAGESAVEEXT_EXPLORER, IDC_COMPRESSED},
    {IDS_W_COMPRESS_TO, IDD_IMAGESAVEEXT_EXPLORER, IDC_COMPRESS_LABEL},
    {IDS_W_PERCENT, IDD_IMAGESAVEEXT_EXPLORER, IDC_PERCENT_LABEL},
    {IDS_W_TRANSPARENT, IDD_IMAGESAVEEXT_EXPLORER, IDC_TRANSPARENT},
    {IDS_W_RESOURCE_WARNING, 0, IDS_RESOURCE_WARNING},
    {IDS_W_FILENAME_TOO_LONG, 0, IDS_FILENAME_TOO_LONG},
    {IDS_W_FILENAME_ERROR, 0, IDS_FILENAME_ERROR},
};

std::string TextOfClasses(HMODULE module, const ClassesText& t) {
    if (t.dialog == 0) {
        wchar_t text[1024];
        const int n = LoadStringW(module, static_cast<UINT>(t.id), text, 1024);
        return Utf8(std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0));
    }
    restest::DialogTemplate dialog;
    std::string error;
    if (!restest::LoadDialogTemplate(module, t.dialog, dialog, error)) return "(" + error + ")";
    for (const restest::DialogItem& item : dialog.items) {
        if (item.id == t.id) return stringtables::Shown(Utf8(item.text.text));
    }
    return "(no such control)";
}

TEST(TextTables, SameWordsAsTheClassesTables) {
    struct Source {
        const char* name;
        std::string path;
        LANGID language;
    };
    const Source sources[] = {
        {"the German satellite", restest::SampleSatellitePath(), kGerman},
        {"imagesave.dll", restest::BesideProgram("imagesave.dll"), kEnglish},
    };
    for (const Source& source : sources) {
        HMODULE module = LoadLibraryExA(source.path.c_str(), NULL,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << source.path;
        for (const ClassesText& t : kSameTexts) {
            EXPECT_EQ(stringtables::Shown(stringtables::DllText(source.language, t.dllId)),
                      TextOfClasses(module, t))
                << source.name << ", text " << t.dllId;
        }
        FreeLibrary(module);
    }
}

}  // namespace
