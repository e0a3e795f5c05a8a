// The fixed-size rule (CImageSave, and imagesavew.dll with IMAGESAVE_FIXED_SIZE): rows of what it
// gives where it differs from the file-type rule, and the property over every code and check
// combination that it never changes a check but for the 32 bit it adds.
#include <gtest/gtest.h>

#include <string>

#include "ImageSaveRules.h"

using namespace imagesave;

namespace {

// Starts with all checks clear and sets the listed ones, so Checks({}) means that nothing is
// checked, not even a depth.
CheckStates Checks(std::initializer_list<int> on) {
    CheckStates s{};
    for (int b : on) s.checked[b] = true;
    return s;
}

}  // namespace

TEST(FixedSizeRule, Rows) {
    struct Row {
        const char* name;
        bool hasTable;
        int code;
        CheckStates before;
        bool active;  // depths, Compressed and the percentage enabled
        CheckStates after;
    };
    // An active code, with a table, is any code but 0, so -1 is active too. Only an active row
    // without a depth gains a check: code 8 with Compressed alone ends with 32 bit and Compressed,
    // while code 0 with nothing checked stays empty.
    const Row rows[] = {
        {"no table", false, 8, Checks({kDepth24, kCompressed}), false,
         Checks({kDepth24, kCompressed})},
        {"code 0 keeps its checks", true, 0, Checks({kDepth16, kCompressed}), false,
         Checks({kDepth16, kCompressed})},
        {"code 0 with no depth checks none", true, 0, Checks({}), false, Checks({})},
        {"code 2 keeps 32 bit (the file-type rule moves it to 24)", true, 2, Checks({kDepth32}),
         true, Checks({kDepth32})},
        {"code 6 keeps 24 bit and Compressed (the file-type rule forces 8)", true, 6,
         Checks({kDepth24, kCompressed}), true, Checks({kDepth24, kCompressed})},
        {"code 8 with no depth gets 32 bit", true, 8, Checks({kCompressed}), true,
         Checks({kDepth32, kCompressed})},
        {"code 9 with 16 bit keeps it", true, 9, Checks({kDepth16}), true, Checks({kDepth16})},
        {"code -1 with no depth gets 32 bit", true, -1, Checks({}), true, Checks({kDepth32})},
    };
    for (const Row& row : rows) {
        const RuleResult r = FixedSizeRule(row.hasTable, row.code, row.before);
        // The size stays disabled even in active rows; this is where the rule parts from the
        // file-type rule for every such code.
        EXPECT_FALSE(r.sizeEnabled) << row.name;
        for (int b = 0; b < kAttributeButtons; ++b) {
            EXPECT_EQ(r.enabled[b], row.active) << row.name << " button " << b;
            EXPECT_EQ(r.checked[b], row.after.checked[b]) << row.name << " button " << b;
        }
        EXPECT_EQ(r.percentAllowed, row.active) << row.name;
        EXPECT_FALSE(r.percentGroupOn) << row.name;  // never shown
        EXPECT_TRUE(r.transparentEnabled) << row.name;
        EXPECT_FALSE(r.clearCompressed) << row.name;
    }
}

// Covers what the rows above only sample: both table states, 13 codes and all 32 combinations of
// the five checks.
TEST(FixedSizeRule, ChangesNoCheckButAddsThirtyTwoWhereNoDepthIs) {
    for (bool hasTable : {false, true}) {
        for (int code = -1; code <= 11; ++code) {
            for (unsigned mask = 0; mask < 32; ++mask) {
                CheckStates s{};
                // Bit b of the mask is the check of button b.
                for (int b = 0; b < kAttributeButtons; ++b) s.checked[b] = (mask >> b) & 1u;
                const RuleResult r = FixedSizeRule(hasTable, code, s);
                const bool active = hasTable && code != 0;
                // The low four bits are the depths and bit 4 is Compressed, so mask 16 has no
                // depth and mask 17 has one. This depends on the depths being buttons 0 to 3.
                const bool noDepth = (mask & 15u) == 0;
                const std::string where = std::to_string(hasTable) + "/" + std::to_string(code) +
                                          "/" + std::to_string(mask);
                for (int b = 0; b < kAttributeButtons; ++b) {
                    const bool added = b == kDepth32 && active && noDepth;
                    // The expected state is the old check or the added one, so the test fails if
                    // the rule clears a check or sets a different one. With a table, code 8 and
                    // mask 16, only 32 bit is new.
                    EXPECT_EQ(r.checked[b], s.checked[b] || added) << where << " button " << b;
                    EXPECT_EQ(r.enabled[b], active) << where;
                }
                EXPECT_FALSE(r.sizeEnabled) << where;
            }
        }
    }
}
