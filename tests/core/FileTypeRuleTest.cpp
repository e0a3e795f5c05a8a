// The file-type rule against the table of results by case, for every code from -1 to
// 11, with and without a table, and every combination of the five check states.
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

void ExpectCell(const std::string& cell, const CheckStates& s, int button, const RuleResult& r,
                const std::string& where) {
    const bool was = s.checked[button];
    bool enabled = cell[0] == 'E';
    bool checked = false;
    if (cell == "E8K") {
        enabled = s.checked[kDepth8];
        checked = was;
    } else if (cell[1] == 'K') {
        checked = was;
    } else {
        checked = cell[1] == 'C';
    }
    EXPECT_EQ(r.enabled[button], enabled) << where << " button " << button << " enabled";
    EXPECT_EQ(r.checked[button], checked) << where << " button " << button << " checked";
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
                for (int b = 0; b < kAttributeButtons; ++b) ExpectCell(row.cells[b], s, b, r, where);
                EXPECT_EQ(r.percentAllowed, row.percentAllowed) << where;
                EXPECT_EQ(r.percentGroupOn, row.groupOn) << where;
                EXPECT_EQ(r.transparentEnabled, row.transparent) << where;
                EXPECT_EQ(r.clearCompressed, !r.checked[kCompressed]) << where;
                EXPECT_EQ(IsActive(hasTable, code), row.sizeEnabled) << where;
            }
        }
    }
}

TEST(FileTypeRule, CodesThatCheckTheSizeLimits) {
    for (int code = -1; code <= 11; ++code) {
        const bool expected = code == 2 || code == 3 || (code >= 6 && code <= 10);
        EXPECT_EQ(ChecksSizeLimits(code), expected) << code;
    }
    EXPECT_FALSE(ChecksSizeLimits(-2147483647 - 1));
}
