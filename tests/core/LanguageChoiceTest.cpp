// The choice of the texts' language among a library's tables: rows of wanted languages (a host's
// own, the thread's and the user's preferred ones) against the tables imagesavew.dll has.
#include <gtest/gtest.h>

#include <vector>

#include "LanguageChoice.h"

using imagesave::ChooseLanguage;
using imagesave::LanguageId;

namespace {

// The tables: English (US), German, French, Spanish (modern sort), Italian, Portuguese (Brazil),
// Russian, Japanese, Chinese (simplified), Korean.
const std::vector<LanguageId> kTables = {0x0409, 0x0407, 0x040C, 0x0C0A, 0x0410,
                                         0x0416, 0x0419, 0x0411, 0x0804, 0x0412};
constexpr LanguageId kEnglish = 0x0409;

}  // namespace

TEST(LanguageChoice, Rows) {
    struct Row {
        const char* name;
        std::vector<LanguageId> wanted;
        LanguageId chosen;
    };
    const Row rows[] = {
        {"nothing wanted", {}, kEnglish},
        {"a language of its own", {0x0407}, 0x0407},
        {"each wanted language in turn", {0x0408, 0x0411}, 0x0411},
        {"the first one it has wins", {0x0419, 0x0407}, 0x0419},
        {"a sublanguage falls back to its primary language (de-AT)", {0x0C07}, 0x0407},
        {"Portuguese of Portugal reads Brazil's", {0x0816}, 0x0416},
        {"Spanish of Mexico reads the modern Spanish", {0x080A}, 0x0C0A},
        {"English of Britain reads the US table", {0x0809}, kEnglish},
        {"an earlier sublanguage wins over a later exact one", {0x0C07, 0x040C}, 0x0407},
        {"none it has: the fallback", {0x0408, 0x041F}, kEnglish},
        {"0 stands for nothing", {0, 0x040C}, 0x040C},
        {"neutral, user default: matches no table", {0x0400, 0x0800}, kEnglish},
        {"an invalid identifier matches no table", {0xFFFF, 0x03FF}, kEnglish},
        {"an invalid identifier, then one it has", {0xFFFF, 0x0412}, 0x0412},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ChooseLanguage(row.wanted.data(), row.wanted.size(), kTables.data(),
                                 kTables.size(), kEnglish),
                  row.chosen)
            << row.name;
    }
}

// A primary language's first table is taken when there are several of it and none is exact.
TEST(LanguageChoice, FirstTableOfThePrimaryLanguage) {
    const LanguageId tables[] = {0x0409, 0x0804, 0x0404};  // English, Chinese (PRC, Taiwan)
    const LanguageId hongKong = 0x0C04, taiwan = 0x0404;
    EXPECT_EQ(ChooseLanguage(&hongKong, 1, tables, 3, 0x0409), 0x0804);
    EXPECT_EQ(ChooseLanguage(&taiwan, 1, tables, 3, 0x0409), 0x0404);
    EXPECT_EQ(ChooseLanguage(&taiwan, 1, nullptr, 0, 0x0409), 0x0409);
}
