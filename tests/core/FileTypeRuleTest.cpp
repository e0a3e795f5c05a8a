// The file-type rule against the table of results by case (FileTypeRuleTable.h), for every code
// from -1 to 11, with and without a table, and every combination of the five check states; where a
// row would leave no depth checked, the deepest enabled one is.
#include <gtest/gtest.h>

#include <string>

#include "FileTypeRuleTable.h"
#include "ImageSaveRules.h"

using namespace imagesave;

TEST(FileTypeRule, EveryCodeAndCheckCombination) {
    for (bool hasTable : {false, true}) {
        for (int code = -1; code <= 11; ++code) {
            for (unsigned mask = 0; mask < 32; ++mask) {
                CheckStates s{};
                for (int b = 0; b < kAttributeButtons; ++b) s.checked[b] = (mask >> b) & 1u;
                bool before[kAttributeButtons];
                for (int b = 0; b < kAttributeButtons; ++b) before[b] = s.checked[b];
                const ruletable::Expected e = ruletable::Expect(hasTable, code, before);
                const std::string where = std::string(hasTable ? "table" : "no table") + ", code " +
                                          std::to_string(code) + ", checks " +
                                          std::to_string(mask) + " (" + e.row + ")";
                const RuleResult r = FileTypeRule(hasTable, code, s);

                EXPECT_EQ(r.sizeEnabled, e.sizeEnabled) << where;
                for (int b = 0; b < kAttributeButtons; ++b) {
                    EXPECT_EQ(r.enabled[b], e.enabled[b]) << where << " button " << b << " enabled";
                    EXPECT_EQ(r.checked[b], e.checked[b]) << where << " button " << b << " checked";
                }
                EXPECT_EQ(r.percentAllowed, e.percentAllowed) << where;
                EXPECT_EQ(r.percentGroupOn, e.groupOn) << where;
                EXPECT_EQ(r.transparentEnabled, e.transparent) << where;
                EXPECT_EQ(r.clearCompressed, e.clearCompressed) << where;
                EXPECT_EQ(IsActive(hasTable, code), e.sizeEnabled) << where;
            }
        }
    }
}

// The rules that would leave no depth checked check the deepest enabled one, so that a type never
// hands back a depth it forbids.
TEST(FileTypeRule, ADepthIsAlwaysChecked) {
    struct Case {
        const char* name;
        int code;
        int onlyChecked;   // the one depth checked before (-1: none)
        int checkedAfter;  // the one depth checked after
    };
    const Case cases[] = {
        {"code 9, only 16 bit", 9, kDepth16, kDepth24},
        {"code 9, only 32 bit", 9, kDepth32, kDepth24},
        {"code 9, none", 9, -1, kDepth24},
        {"code 3, none", 3, -1, kDepth32},
        {"code 2, none", 2, -1, kDepth24},
        {"code 1, none", 1, -1, kDepth32},
        {"code 9, 8 bit stays", 9, kDepth8, kDepth8},
    };
    for (const Case& c : cases) {
        CheckStates s{};
        if (c.onlyChecked >= 0) s.checked[c.onlyChecked] = true;
        const RuleResult r = FileTypeRule(true, c.code, s);
        for (int b = kDepth8; b <= kDepth32; ++b) {
            EXPECT_EQ(r.checked[b], b == c.checkedAfter) << c.name << ", button " << b;
        }
        EXPECT_TRUE(r.enabled[c.checkedAfter]) << c.name;
    }
    // Without a code nothing is enabled, and nothing is checked for it.
    const RuleResult none = FileTypeRule(true, 0, CheckStates{});
    for (int b = kDepth8; b <= kDepth32; ++b) EXPECT_FALSE(none.checked[b]) << b;
}

TEST(FileTypeRule, CodesThatCheckTheSizeLimits) {
    for (int code = -1; code <= 11; ++code) {
        const bool expected = code == 2 || code == 3 || (code >= 6 && code <= 10);
        EXPECT_EQ(ChecksSizeLimits(code), expected) << code;
    }
    EXPECT_FALSE(ChecksSizeLimits(-2147483647 - 1));
}

// The code of a filter entry from the host's table: none without a table or outside the list.
TEST(FileTypeRule, CodeOfAnEntry) {
    const int table[] = {2, 8, 0};
    struct Case {
        const char* name;
        const int* table;
        int index;
        int count;
        bool has;
        int code;
    };
    const Case cases[] = {
        {"first entry", table, 0, 3, true, 2},
        {"last entry", table, 2, 3, true, 0},
        {"no table", nullptr, 0, 3, false, -7},
        {"negative index", table, -1, 3, false, -7},
        {"index at the count", table, 3, 3, false, -7},
        {"index past a shorter list", table, 1, 1, false, -7},
        {"list not known: the index is trusted", table, 1, -1, true, 8},
        {"list not known, no table", nullptr, 1, -1, false, -7},
    };
    for (const Case& c : cases) {
        int code = -7;
        EXPECT_EQ(FileTypeCode(c.table, c.index, c.count, &code), c.has) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(FileTypeCode(c.table, c.index, c.count, nullptr), c.has) << c.name;
    }
}
