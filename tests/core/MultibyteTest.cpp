// Character stepping and searches in a double-byte code page.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;

// The step is the distance from the pointer passed in to the one returned, so 0 means the walk
// stays on the terminator. With a null lead function each byte counts as one character:
// "\x81\x40z" steps 2 under Cp932Lead but 1 without it.
TEST(Multibyte, NextChar) {
    struct Case {
        const char* text;
        LeadByteFn lead;
        long step;
    };
    const Case cases[] = {
        {"a", Cp932Lead, 1},
        {"\x81\x40z", Cp932Lead, 2},
        {"\x95\\z", Cp932Lead, 2},  // trail byte '\'
        {"\x81\x40z", nullptr, 1},
        {"\x81", Cp932Lead, 1},  // lead byte before the terminator: one byte only
        {"", Cp932Lead, 0},      // never past the terminator
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(NextChar(text.get(), c.lead) - text.get(), c.step) << c.text;
    }
}

// A trail byte equal to the sought character must not match. In "\x81.a.b" the '.' at offset 1
// belongs to 0x81, so first and last are both 3; with a null lead function first is 1.
TEST(Multibyte, Searches) {
    struct Case {
        const char* text;
        char c;
        LeadByteFn lead;
        long first;
        long last;
    };  // -1: none
    // Offsets count bytes, not characters. "\x81\x81\x81.." pairs as bytes 0-1 and 2-3, which
    // leaves only the '.' at 4 to find.
    const Case cases[] = {
        {"\x81.a.b", '.', Cp932Lead, 3, 3},       {"\x81.a.b", '.', nullptr, 1, 3},
        {"\x81.", '.', Cp932Lead, -1, -1},        {"\x95\\x\\y", '\\', Cp932Lead, 3, 3},
        {"a\\\x95\\", '\\', Cp932Lead, 1, 1},     {"a\\\x95\\", '\\', nullptr, 1, 3},
        {"\x81\x81\x81..", '.', Cp932Lead, 4, 4},  // a trail that looks like a lead
        {"abc", '.', Cp932Lead, -1, -1},          {"", '.', Cp932Lead, -1, -1},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        const char* first = FindFirstChar(text.get(), c.c, c.lead);
        const char* last = FindLastChar(text.get(), c.c, c.lead);
        // A null result has no offset to compute, so it becomes -1, which no match can yield.
        EXPECT_EQ(first ? first - text.get() : -1, c.first) << c.text;
        EXPECT_EQ(last ? last - text.get() : -1, c.last) << c.text;
    }
    EXPECT_EQ(FindFirstChar(nullptr, '.', nullptr), nullptr);
    EXPECT_EQ(FindLastChar(nullptr, '.', nullptr), nullptr);
}

TEST(Multibyte, Blanks) {
    // Trying every byte value also pins the non-blanks, among them lead bytes such as 0x81. The
    // six blanks are spelled out because isspace depends on the locale.
    for (unsigned c = 0; c < 256; ++c) {
        const bool blank =
            c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(IsBlank(static_cast<unsigned char>(c)), blank) << c;
    }
}
