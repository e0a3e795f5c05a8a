// Character stepping, cuts and searches in a double-byte code page and in UTF-8.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;
using coretest::kUtf8;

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

// A well-formed UTF-8 sequence is one character; any other byte is one of its own.
TEST(Multibyte, NextCharUtf8) {
    struct Case {
        const char* text;
        long step;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xCE\xB3z", 2},          // U+03B3
        {"\xE7\x8C\xABz", 3},      // U+732B
        {"\xF0\x9F\x98\x80z", 4},  // U+1F600
        {"\xC2\x80", 2},           // U+0080, the first of two bytes
        {"\xE0\xA0\x80", 3},       // U+0800, the first of three
        {"\xED\x9F\xBF", 3},       // U+D7FF, the last before the surrogates
        {"\xEE\x80\x80", 3},       // U+E000, the first after them
        {"\xF0\x90\x80\x80", 4},   // U+10000, the first of four
        {"\xF4\x8F\xBF\xBF", 4},   // U+10FFFF, the last
        {"\xCE", 1},               // a lead byte before the terminator
        {"\xCEz", 1},              // before a byte that continues nothing
        {"\xCE\xCE\xB3", 1},       // before another lead byte
        {"\xE7\x8C", 1},           // a sequence cut short
        {"\xE7\x8Cz", 1},
        {"\xF0\x9F\x98z", 1},
        {"\xB3\xB3", 1},  // a continuation byte alone
        {"\x95\\z", 1},   // a double-byte character of 932 is no sequence
        {"\xC0\xAF", 1},  // overlong forms of '/'
        {"\xC1\xBF", 1},
        {"\xE0\x80\xAF", 1},
        {"\xF0\x80\x80\xAF", 1},
        {"\xED\xA0\x80", 1},      // a surrogate
        {"\xF4\x90\x80\x80", 1},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 1},
        {"\xFF", 1},
        {"", 0},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(NextChar(text.get(), kUtf8) - text.get(), c.step) << c.text;
        EXPECT_EQ(kUtf8.CharLength(text.get()), static_cast<std::size_t>(c.step)) << c.text;
    }
}

// The longest start of a text that ends on a character boundary: a cut never splits a character.
TEST(Multibyte, PrefixLength) {
    struct Case {
        const char* text;
        LeadByteFn lead;
        std::size_t max;
        std::size_t prefix;
    };
    const Case cases[] = {
        {"abc", nullptr, 2, 2},
        {"abc", nullptr, 9, 3},
        {"\x81\x40"
         "a",
         Cp932Lead, 1, 0},
        {"\x81\x40"
         "a",
         Cp932Lead, 2, 2},
        {"\x81\x40"
         "a",
         nullptr, 1, 1},
        {"\xCE\xB3\xCE\xB3", kUtf8, 3, 2},
        {"\xCE\xB3\xCE\xB3", nullptr, 3, 3},
        {"\xE7\x8C\xAB", kUtf8, 2, 0},
        {"a\xF0\x9F\x98\x80", kUtf8, 4, 1},
        {"a\xF0\x9F\x98\x80", kUtf8, 5, 5},
        {"a\xCE", kUtf8, 2, 2},  // a lone lead byte is a character
        {"", kUtf8, 3, 0},
        {"abc", kUtf8, 0, 0},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(PrefixLength(text.get(), c.max, c.lead), c.prefix)
            << c.text << " " << c.max << coretest::CodePageName(c.lead);
    }
    EXPECT_EQ(PrefixLength(nullptr, 5, kUtf8), 0u);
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

// No byte below 0x80 is part of a longer UTF-8 character: a '.' or '\\' after a lead byte is
// one, which the double-byte test would take for a trail.
TEST(Multibyte, SearchesUtf8) {
    struct Case {
        const char* text;
        char c;
        long first;
        long last;
    };  // -1: none
    const Case cases[] = {
        {"\xCE\xB3.\xE2\x82\xAC.x", '.', 2, 6},
        {"\xCE.", '.', 1, 1},
        {"\x95\\x\\y", '\\', 1, 3},
        {"\xF0\x9F\x98\x80\\\xCE\xB3", '\\', 4, 4},
        {"\xCE\xB3\xCE\xAC", '.', -1, -1},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        const char* first = FindFirstChar(text.get(), c.c, kUtf8);
        const char* last = FindLastChar(text.get(), c.c, kUtf8);
        EXPECT_EQ(first ? first - text.get() : -1, c.first) << c.text;
        EXPECT_EQ(last ? last - text.get() : -1, c.last) << c.text;
    }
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
