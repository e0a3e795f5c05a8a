// The file-type rule against the table of results by case, for every code from -1 to
// 11, with and without a table, and every combination of the five check states; where a row
// would leave no depth checked, the deepest enabled one is.
#include <gtest/gtest.h>

#include <string>

#include "ImageSaveRules.h"

using namespace imagesave;

namespace {

// One row of the result table. Cells of the five buttons:
//   "EK" enabled, kept     "EC" enabled, checked    "EU" enabled, unchecked
//   "DK" disabled, kept    "DU" disabled, unchecked
//   "E8K" enabled if 8 bit was checked, else disabled; kept
struct ResultRow {
    const char* name;
    bool sizeEnabled;
    const char* cells[kAttributeButtons];   // 8, 16, 24, 32 bit, Compressed
    bool percentAllowed;
    bool groupOn;
    bool transparent;
};

const ResultRow kInactive = {"no table, or code 0", false, {"DK", "DK", "DK", "DK", "DK"}, false, false, false};
const ResultRow k2With32 = {"2, 32 bit checked", true, {"EK", "EK", "EC", "DU", "DU"}, false, false, false};
const ResultRow k2No32 = {"2, 32 bit not checked", true, {"EK", "EK", "EK", "DU", "E8K"}, false, false, false};
const ResultRow k3With16 = {"3, 16 bit checked", true, {"EK", "DU", "EC", "EK", "DU"}, false, false, false};
const ResultRow k3No16 = {"3, 16 bit not checked", true, {"EK", "DU", "EK", "EK", "DU"}, false, false, false};
const ResultRow k6 = {"6", true, {"EC", "DU", "DU", "DU", "DU"}, false, false, true};
const ResultRow k7And10 = {"7, 10", true, {"EC", "DU", "DU", "DU", "DU"}, false, false, false};
const ResultRow k8Compressed = {"8, Compressed checked", true, {"DU", "DU", "EC", "DU", "EC"}, true, true, false};
const ResultRow k8Plain = {"8, Compressed not checked", true, {"DU", "DU", "EC", "DU", "EU"}, true, false, false};
const ResultRow k9 = {"9", true, {"EK", "DU", "EK", "DU", "DU"}, false, false, false};
const ResultRow kOther = {"any other code", true, {"EK", "EK", "EK", "EK", "EK"}, false, false, false};

const ResultRow& RowFor(bool hasTable, int code, const CheckStates& s) {
    if (!hasTable || code == 0) return kInactive;
    switch (code) {
    case 2: return s.checked[kDepth32] ? k2With32 : k2No32;
    case 3: return s.checked[kDepth16] ? k3With16 : k3No16;
    case 6: return k6;
    case 7: case 10: return k7And10;
    case 8: return s.checked[kCompressed] ? k8Compressed : k8Plain;
    case 9: return k9;
    default: return kOther;
    }
}

// What a cell gives for the states read before the rule.
void Cell(const std::string& cell, const CheckStates& s, int button, bool* enabled, bool* checked) {
    const bool was = s.checked[button];
    *enabled = cell[0] == 'E';
    if (cell == "E8K") {
        *enabled = s.checked[kDepth8];
        *checked = was;
    } else if (cell[1] == 'K') {
        *checked = was;
    } else {
        *checked = cell[1] == 'C';
    }
}

// An active code never leaves every depth unchecked: the deepest enabled one is checked then.
void CheckADepth(bool active, bool enabled[], bool checked[]) {
    if (!active) return;
    for (int b = kDepth8; b <= kDepth32; ++b) {
        if (checked[b]) return;
    }
    for (int b = kDepth32; b >= kDepth8; --b) {
        if (enabled[b]) {
            checked[b] = true;
            return;
        }
    }
}

}  // namespace

TEST(FileTypeRule, EveryCodeAndCheckCombination) {
    for (bool hasTable : {false, true}) {
        for (int code = -1; code <= 11; ++code) {
            for (unsigned mask = 0; mask < 32; ++mask) {
                CheckStates s{};
                for (int b = 0; b < kAttributeButtons; ++b) s.checked[b] = (mask >> b) & 1u;
                const ResultRow& row = RowFor(hasTable, code, s);
                const std::string where = std::string(hasTable ? "table" : "no table") + ", code " +
                                          std::to_string(code) + ", checks " + std::to_string(mask) +
                                          " (" + row.name + ")";
                const RuleResult r = FileTypeRule(hasTable, code, s);

                EXPECT_EQ(r.sizeEnabled, row.sizeEnabled) << where;
                bool enabled[kAttributeButtons];
                bool checked[kAttributeButtons];
                for (int b = 0; b < kAttributeButtons; ++b) {
                    Cell(row.cells[b], s, b, &enabled[b], &checked[b]);
                }
                CheckADepth(row.sizeEnabled, enabled, checked);
                for (int b = 0; b < kAttributeButtons; ++b) {
                    EXPECT_EQ(r.enabled[b], enabled[b]) << where << " button " << b << " enabled";
                    EXPECT_EQ(r.checked[b], checked[b]) << where << " button " << b << " checked";
                }
                EXPECT_EQ(r.percentAllowed, row.percentAllowed) << where;
                EXPECT_EQ(r.percentGroupOn, row.groupOn) << where;
                EXPECT_EQ(r.transparentEnabled, row.transparent) << where;
                EXPECT_EQ(r.clearCompressed, !r.checked[kCompressed]) << where;
                EXPECT_EQ(IsActive(hasTable, code), row.sizeEnabled) << where;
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
