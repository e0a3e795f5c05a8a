// The rule of a described file-type code: the worked cases of the kit's table
// (tests/kit/FormatRuleTable.h), every valid description against the kit's model of the rule, the
// checks of a description, the first description of a code, and the built-in table's codes in the
// same form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatRuleTable.h"
#include "ImageSaveRules.h"

using namespace imagesave;

namespace {

FormatDescription Described(const formattable::Format& f) {
    return FormatDescription{f.fileType, f.depths, f.compressedDepths, f.transparentDepths,
                             f.flags};
}

CheckStates StatesOf(const formattable::State& s) {
    CheckStates c{};
    for (int b = kDepth8; b <= kDepth32; ++b) c.checked[b] = formattable::kDepths[b] == s.depth;
    c.checked[kCompressed] = s.compressed;
    return c;
}

// The rule's result as the modern dialog shows it: the offered depths are the enabled ones of a
// format with depths (every one in a disabled box without), the one shown the checked one; a
// Transparent that the rule does not clear keeps the state it had.
formattable::Expected Shown(const RuleResult& r, const formattable::State& before,
                            bool sizeChecked) {
    formattable::Expected e{};
    e.attributes = r.sizeEnabled;
    e.sizeEnabled = r.sizeEnabled;
    e.depth = 0;
    for (int b = kDepth8; b <= kDepth32; ++b) {
        if (r.enabled[b] || !r.sizeEnabled) e.offered.push_back(formattable::kDepths[b]);
        if (r.checked[b]) e.depth = e.depth == 0 ? formattable::kDepths[b] : -1;  // -1: several
    }
    if (!r.sizeEnabled) e.depth = before.depth;
    e.compressedEnabled = r.enabled[kCompressed];
    e.compressed = r.checked[kCompressed];
    e.percentShown = r.percentGroupOn;
    e.transparentEnabled = r.transparentEnabled;
    e.transparent = !r.clearTransparent && before.transparent;
    e.sizeChecked = sizeChecked;
    return e;
}

void ExpectSame(const formattable::Expected& got, const formattable::Expected& want,
                const std::string& where) {
    EXPECT_EQ(got.attributes, want.attributes) << where;
    EXPECT_EQ(got.sizeEnabled, want.sizeEnabled) << where;
    EXPECT_EQ(got.offered, want.offered) << where;
    EXPECT_EQ(got.depth, want.depth) << where;
    EXPECT_EQ(got.compressedEnabled, want.compressedEnabled) << where;
    EXPECT_EQ(got.compressed, want.compressed) << where;
    EXPECT_EQ(got.percentShown, want.percentShown) << where;
    EXPECT_EQ(got.transparentEnabled, want.transparentEnabled) << where;
    EXPECT_EQ(got.transparent, want.transparent) << where;
    EXPECT_EQ(got.sizeChecked, want.sizeChecked) << where;
}

// Every description that a host may give: each set of depths, each subset of it for Compressed
// and for Transparent, each combination of the two flags.
std::vector<formattable::Format> EveryValidFormat() {
    std::vector<formattable::Format> all;
    for (unsigned depths = 0; depths <= formattable::kAll; ++depths)
        for (unsigned compressed = 0; compressed <= depths; ++compressed)
            for (unsigned transparent = 0; transparent <= depths; ++transparent)
                for (unsigned flags = 0; flags < 4; ++flags)
                    if ((compressed & ~depths) == 0 && (transparent & ~depths) == 0)
                        all.push_back({101, depths, compressed, transparent, flags});
    return all;
}

std::string Name(const formattable::Format& f) {
    return "depths " + std::to_string(f.depths) + ", compressed " +
           std::to_string(f.compressedDepths) + ", transparent " +
           std::to_string(f.transparentDepths) + ", flags " + std::to_string(f.flags);
}

}  // namespace

TEST(FormatRule, WorkedCases) {
    for (const formattable::Row& row : formattable::kRows) {
        const FormatDescription d = Described(row.format);
        ASSERT_EQ(CheckFormat(d), FormatProblem::kFormatOk) << row.name;
        const RuleResult r = FormatRule(d, StatesOf(row.before));
        const formattable::Expected want = formattable::RowResult(row);
        ExpectSame(Shown(r, row.before, ChecksSizeLimits(d)), want, row.name);
        EXPECT_EQ(r.clearCompressed, !want.compressed) << row.name;
        EXPECT_EQ(r.percentAllowed, want.attributes && (row.format.flags & kFormatPercent) != 0)
            << row.name;
        // The kit's model, which the sessions judge by, gives the same.
        ExpectSame(formattable::Expect(row.format, row.before), want,
                   std::string(row.name) + " (the kit's model)");
    }
}

TEST(FormatRule, EveryValidDescriptionAndStateAsTheModelSays) {
    for (const formattable::Format& f : EveryValidFormat()) {
        const FormatDescription d = Described(f);
        EXPECT_EQ(CheckFormat(d), FormatProblem::kFormatOk) << Name(f);
        for (int depth : formattable::kDepths) {
            for (bool compressed : {false, true}) {
                for (bool transparent : {false, true}) {
                    const formattable::State before{depth, compressed, transparent};
                    const std::string where = Name(f) + "; " + std::to_string(depth) + " bit" +
                                              (compressed ? ", compressed" : "") +
                                              (transparent ? ", transparent" : "");
                    const RuleResult r = FormatRule(d, StatesOf(before));
                    ExpectSame(Shown(r, before, ChecksSizeLimits(d)),
                               formattable::Expect(f, before), where);
                    // Run again on what it left, the rule changes nothing more.
                    CheckStates again{};
                    for (int b = 0; b < kAttributeButtons; ++b) again.checked[b] = r.checked[b];
                    const RuleResult twice = FormatRule(d, again);
                    for (int b = 0; b < kAttributeButtons; ++b)
                        EXPECT_EQ(twice.checked[b], r.checked[b]) << where << ", again";
                }
            }
        }
    }
}

// A state of the classes, with no depth or several checked: the deepest checked is the current
// one; with none the deepest offered is checked.
TEST(FormatRule, NoneOrSeveralDepthsChecked) {
    const FormatDescription d{101, kDepthBit8 | kDepthBit16 | kDepthBit24, kDepthBit16, 0, 0};
    struct Case {
        const char* name;
        bool checked[kAttributeButtons];
        int after;  // the one depth checked after
        bool compressedEnabled;
    };
    const Case cases[] = {
        {"none", {false, false, false, false, true}, kDepth24, false},
        {"8 and 16 bit", {true, true, false, false, true}, kDepth16, true},
        {"16 and 32 bit", {false, true, false, true, true}, kDepth24, false},
    };
    for (const Case& c : cases) {
        CheckStates s{};
        for (int b = 0; b < kAttributeButtons; ++b) s.checked[b] = c.checked[b];
        const RuleResult r = FormatRule(d, s);
        for (int b = kDepth8; b <= kDepth32; ++b)
            EXPECT_EQ(r.checked[b], b == c.after) << c.name << ", button " << b;
        EXPECT_EQ(r.enabled[kCompressed], c.compressedEnabled) << c.name;
        EXPECT_EQ(r.checked[kCompressed], c.compressedEnabled) << c.name;
    }
}

TEST(FormatRule, BadDescriptions) {
    struct Case {
        const char* name;
        FormatDescription format;
        FormatProblem problem;
    };
    const Case cases[] = {
        {"a depth bit above the four", {5, 0x10u, 0, 0, 0}, FormatProblem::kUnknownDepth},
        {"the highest bit", {5, kDepthBit24 | 0x80000000u, 0, 0, 0}, FormatProblem::kUnknownDepth},
        {"Compressed with a depth not offered",
         {5, kDepthBit24, kDepthBit32, 0, 0},
         FormatProblem::kCompressedNotOffered},
        {"Compressed with a bit above the four",
         {5, kDepthBit24, 0x10u, 0, 0},
         FormatProblem::kCompressedNotOffered},
        {"Compressed without depths",
         {5, 0, kDepthBit8, 0, 0},
         FormatProblem::kCompressedNotOffered},
        {"Transparent with a depth not offered",
         {5, kDepthBit24, 0, kDepthBit8, 0},
         FormatProblem::kTransparentNotOffered},
        {"Transparent without depths",
         {5, 0, 0, kDepthBit32, 0},
         FormatProblem::kTransparentNotOffered},
        {"flags of no meaning are no fault",
         {5, kDepthBit24, 0, 0, 0xFFFFFFF0u},
         FormatProblem::kFormatOk},
        {"no depths at all", {5, 0, 0, 0, kFormatPercent}, FormatProblem::kFormatOk},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckFormat(c.format), c.problem) << c.name;
}

TEST(FormatRule, TheFirstDescriptionOfACode) {
    const FormatDescription formats[] = {
        {7, kDepthBit8, 0, 0, 0},
        {101, kDepthBit24, 0, 0, 0},
        {101, kDepthBit32, 0, 0, 0},
        {-3, 0, 0, 0, 0},
    };
    EXPECT_EQ(FindFormat(formats, 4, 101), &formats[1]);
    EXPECT_EQ(FindFormat(formats, 4, 7), &formats[0]);
    EXPECT_EQ(FindFormat(formats, 4, -3), &formats[3]);
    EXPECT_EQ(FindFormat(formats, 4, 8), nullptr);
    EXPECT_EQ(FindFormat(formats, 2, -3), nullptr);  // past the count
    EXPECT_EQ(FindFormat(formats, 0, 7), nullptr);
    EXPECT_EQ(FindFormat(nullptr, 4, 7), nullptr);
}

// The built-in table's codes in the form of a description: a code has one exactly when some
// description gives the same results as its rule in every state the modern dialog can be in (one
// depth shown, Compressed either way), but for Transparent's check, which the built-in rules
// leave as it is and a description's rule unchecks where it disables Transparent (the worked cases
// show that). Codes 2 and 3
// have none, and BuiltInFormat gives one of the matching descriptions for every other code.
TEST(FormatRule, TheBuiltInCodesInTheSameForm) {
    const std::vector<formattable::Format> every = EveryValidFormat();
    auto sameEverywhere = [](int code, const FormatDescription& d) {
        for (int depth = kDepth8; depth <= kDepth32; ++depth) {
            for (bool compressed : {false, true}) {
                CheckStates s{};
                s.checked[depth] = true;
                s.checked[kCompressed] = compressed;
                const RuleResult table = FileTypeRule(true, code, s);
                const RuleResult form = FormatRule(d, s);
                for (int b = 0; b < kAttributeButtons; ++b) {
                    if (table.enabled[b] != form.enabled[b] || table.checked[b] != form.checked[b])
                        return false;
                }
                if (table.sizeEnabled != form.sizeEnabled ||
                    table.percentAllowed != form.percentAllowed ||
                    table.percentGroupOn != form.percentGroupOn ||
                    table.transparentEnabled != form.transparentEnabled ||
                    table.clearCompressed != form.clearCompressed ||
                    ChecksSizeLimits(code) != ChecksSizeLimits(d))
                    return false;
            }
        }
        return true;
    };
    for (int code = -1; code <= 11; ++code) {
        bool expressible = false;
        for (const formattable::Format& f : every)
            expressible = expressible || sameEverywhere(code, Described(f));
        EXPECT_EQ(expressible, code != 2 && code != 3) << "code " << code;
        FormatDescription d{};
        ASSERT_EQ(BuiltInFormat(code, &d), expressible) << "code " << code;
        if (!expressible) continue;
        EXPECT_EQ(d.fileType, code);
        EXPECT_EQ(CheckFormat(d), FormatProblem::kFormatOk) << "code " << code;
        EXPECT_TRUE(sameEverywhere(code, d)) << "code " << code;
    }
    EXPECT_FALSE(BuiltInFormat(2, nullptr));
    EXPECT_TRUE(BuiltInFormat(1000, nullptr));
}
