// Compression result, percentage limit, size text and the aspect partner value.
#include <gtest/gtest.h>

#include <climits>

#include "ImageSaveRules.h"
#include "PartnerRows.h"
#include "PercentRows.h"

using namespace imagesave;

TEST(Options, CompressResult) {
    struct Case {
        int compressed;
        bool hasTable;
        int code;
        int percent;
        int expected;
    };
    const Case cases[] = {
        {0, true, 8, 75, 0},  // not compressed: 0 for every code
        {0, true, 2, 75, 0},   {0, false, 0, 75, 0},
        {1, true, 8, 75, 75},  // code 8: the percentage
        {1, true, 8, 0, 0},    {5, true, 8, 100, 100},
        {1, true, 2, 75, 1},                          // any other code: the flag as stored
        {5, true, 3, 100, 5},  {5, false, 8, 75, 5},  // without a table no filter has code 8
        {-1, true, 0, 40, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompressResult(c.compressed, c.hasTable, c.code, c.percent), c.expected)
            << c.compressed << " " << c.hasTable << " " << c.code << " " << c.percent;
    }
}

// The rows that the dialog tests also run through the dialog's setter (tests/dialog).
TEST(Options, LimitPercent) {
    for (const kit::PercentRow& r : kit::kPercentRows)
        EXPECT_EQ(LimitPercent(r.given), r.stored) << r.given;
}

TEST(SizeLink, ReadSizeText) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"641", true, 641},
        {"  12", true, 12},
        {"\t\n-7", true, -7},
        {"+5", true, 5},
        {"12ab", true, 12},
        {"0", true, 0},
        {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", true, INT_MAX},  // beyond the range: clamped
        {"99999999999999999999", true, INT_MAX},
        {"-99999999999999999999", true, INT_MIN},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"- 5", false, 0},
        {"a1", false, 0},
        {"+-1", false, 0},
    };
    for (const Case& c : cases) {
        int value = 12345;
        EXPECT_EQ(ReadSizeText(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
    int value = 0;
    EXPECT_FALSE(ReadSizeText(nullptr, &value));
}

TEST(SizeLink, AspectPartner) {
    for (const kit::PartnerRow& r : kit::kPartnerRows) {
        EXPECT_EQ(AspectPartner(r.numerator, r.denominator, r.value), r.partner)
            << r.numerator << "/" << r.denominator << " * " << r.value;
    }
}

// The random sessions' expected partner is held to the same worked cases.
TEST(SizeLink, SessionsExpectedPartner) {
    for (const kit::PartnerRow& r : kit::kPartnerRows) {
        EXPECT_EQ(kit::ExpectedPartner(r.numerator, r.denominator, r.value), r.partner)
            << r.numerator << "/" << r.denominator << " * " << r.value;
    }
}
