// Compression result, percentage limit, size text and the aspect partner value.
#include <gtest/gtest.h>

#include <climits>

#include "ImageSaveRules.h"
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
    struct Case {
        unsigned num;
        unsigned den;
        int value;
        int expected;
    };
    const Case cases[] = {
        {3, 4, 641, 480},  // 480.75 truncated
        {13, 3, 27, 117},  // exact: no rounding of 13/3 first
        {9, 16, 1000, 562},
        {1, 3, 3, 1},
        {27, 49, 49, 27},  // 49:27 round-trips
        {49, 27, 27, 49},
        {1, 49, 49, 1},
        {4, 3, 480, 640},
        {0, 5, 100, 0},  // no term of 0 divides
        {5, 0, 100, 0},
        {0, 0, 100, 0},
        {1, 2, -3, -1},  // toward zero
        {1, 1, INT_MAX, INT_MAX},
        {1, 1, INT_MIN, INT_MIN},
        {4000000000u, 1, 1000, INT_MAX},  // beyond the int range: clamped
        {4000000000u, 1, -1000, INT_MIN},
        {1, 4000000000u, 9999, 0},
        {4294967295u, 4294967295u, INT_MAX, INT_MAX},  // the largest product fits in 64 bits
        {4294967295u, 4294967295u, INT_MIN, INT_MIN},
        {4294967295u, 1, INT_MIN, INT_MIN},
        {1, 4294967295u, INT_MAX, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AspectPartner(c.num, c.den, c.value), c.expected)
            << c.num << "/" << c.den << " * " << c.value;
    }
}
