// Filter-list walks and the rules built on them.
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::FilterList;
using coretest::kUtf8;

namespace {

// Runs the functions that read a host's filter list, a run of description and pattern pairs, and
// checks their answers. A row of the table gives a list, one query and the answer as text;
// RunQuery builds the list, calls the function the query stands for and turns its result into a
// string, and EdgeCases compares the two. Rows share no state, since the list is built again for
// each. Null lists and the address of a returned pattern cannot be written as rows, so two tests
// after the table call the functions directly.
enum class Query { Find, ByIndex, Default, Extended, Initial, Count };

// One row of the table. Rows are filled by position, so a new or moved field shifts the values in
// all of them. Fields that a query does not read hold fillers: 0 for the index, null for the text.
struct FilterCase {
    const char* what;
    const char* list;  // host form, '|' separated
    // Tells which bytes start a longer character. With null every byte is a character of its own,
    // so the same list can give another answer: in "*\x81.gif" the '.' is a real one with null,
    // but the second half of a character with Cp932Lead.
    LeadByteFn lead;
    Query query;
    int index;             // ByIndex, Default
    const char* text;      // Find: the extension; Initial: the file name (may be null)
    const char* expected;  // number, text, "true"/"false", or null for no default extension
};

// Pairs count from 0: .bmp is 0, .gif is 1 and .jpg is 2, so 3 is the first index past the end.
// PatternPointsIntoTheList repeats the start of this text to work out an offset; change both
// together.
const char kStd[] = "Windows Bitmap|*.bmp|GIF|*.gif|JPEG|*.jpg||";

// Returns a std::string and not a pointer because some answers point into the local list: the text
// is copied before the list is destroyed on return.
std::string RunQuery(const FilterCase& c) {
    FilterList list(c.list);
    switch (c.query) {
    case Query::Find:
        // The text must equal the whole rest of a pattern from its first '.', case included:
        // "*.jpg;*.jpeg" answers to ".jpg;*.jpeg" but not to ".jpg". A result of 0 means either a
        // match in the first pair or no match, so a row that has to prove a match needs the
        // extension in a later pair.
        return std::to_string(FindExtensionInFilter(list.get(), c.text, c.lead));
    case Query::ByIndex:
        // The answer is the pattern without its first character, whatever that is: "*.jpg;*.jpeg"
        // gives ".jpg;*.jpeg". For "\x81\x40.gif" it is ".gif" when the lead function makes the
        // two bytes one character, and "\x40.gif" with null. An index without a pair gives an
        // empty string, never null, so it converts directly.
        return FindFilterByIndex(list.get(), c.index, c.lead);
    case Query::Default: {
        // Here the text after the last '.' counts, without the dot: "*.jpg;*.jpeg" gives "jpeg"
        // and "*.x.gif" gives "gif".
        const char* ext = DefaultExtension(list.get(), c.index, c.lead);
        // A null result cannot be made into a std::string, so it becomes "(none)", which also
        // keeps it apart from an empty extension.
        return ext ? ext : "(none)";
    }
    case Query::Extended:
        // True when a pattern's extension is exactly gif, avi or jpg. Unlike Find, this can tell a
        // gif in the first pair from no gif at all.
        return NamesExtendedType(list.get(), c.lead) ? "true" : "false";
    case Query::Initial:
        // The name is cut at its last '.', folders included: "C:\my.jpg\photo.gif" is looked up as
        // .gif and gives 1, while "old.gif\photo" leaves "gif\photo" after the dot, which no
        // pattern has, and gives 0. A null name also gives 0.
        return std::to_string(InitialFilter(list.get(), c.text, c.lead));
    case Query::Count:
        // Takes no lead function, so the row's one has no effect. A last description without a
        // pattern still counts, and an empty description ends the count.
        return std::to_string(FilterEntryCount(list.get()));
    }
    // Not reached for the enumerators above, as each returns from its own case; Count is a query
    // too, not the number of queries.
    return "?";
}

// Many rows come in pairs that differ in one respect, often only the lead function, so change them
// together. Several fix where a walk stops. A description of one byte ends the Find, ByIndex and
// Extended walks, but one of two bytes does not, even if it is a single character. A pattern
// without '.' ends Find and Extended, while ByIndex steps past it: in "Windows
// Bitmap|*.bmp|All|*|GIF|*.gif||" Find gives 0 for .gif, yet index 2 gives ".gif". In the literals
// a \x escape takes in every hex digit that follows, so split the string before a letter from a to
// f.
const FilterCase kFilterCases[] = {
    {"gif in the second pair", kStd, nullptr, Query::Find, 0, ".gif", "1"},
    {"jpg in the third pair", kStd, nullptr, Query::Find, 0, ".jpg", "2"},
    {"match on the first pair gives 0", kStd, nullptr, Query::Find, 0, ".bmp", "0"},
    {"not listed", kStd, nullptr, Query::Find, 0, ".png", "0"},
    {"comparison is case-sensitive", kStd, nullptr, Query::Find, 0, ".GIF", "0"},
    {"pattern of pair 0", kStd, nullptr, Query::ByIndex, 0, nullptr, ".bmp"},
    {"pattern of pair 1", kStd, nullptr, Query::ByIndex, 1, nullptr, ".gif"},
    {"pattern of pair 2", kStd, nullptr, Query::ByIndex, 2, nullptr, ".jpg"},
    {"index past the end", kStd, nullptr, Query::ByIndex, 3, nullptr, ""},
    {"negative index", kStd, nullptr, Query::ByIndex, -1, nullptr, ""},

    {"gif named after the first pair", kStd, nullptr, Query::Extended, 0, nullptr, "true"},
    {"gif named only in the first pair", "GIF|*.gif|Windows Bitmap|*.bmp||", nullptr,
     Query::Extended, 0, nullptr, "true"},
    {"first-pair gif is not found", "GIF|*.gif|Windows Bitmap|*.bmp||", nullptr, Query::Find, 0,
     ".gif", "0"},
    {"avi names the extended type", "Windows Bitmap|*.bmp|Video|*.avi||", nullptr, Query::Extended,
     0, nullptr, "true"},
    {"jpg alone names the extended type", "JPEG|*.jpg||", nullptr, Query::Extended, 0, nullptr,
     "true"},
    {"no gif, avi or jpg", "Windows Bitmap|*.bmp|Targa|*.tga||", nullptr, Query::Extended, 0,
     nullptr, "false"},
    {"near misses do not name the extended type",
     "Aa|*.gi|Bb|*.gifs|Cc|*.av|Dd|*.jpgx|Ee|*.|Ff|*.g|Gg|*.gjf|Hh|*.bmp||", nullptr,
     Query::Extended, 0, nullptr, "false"},
    {"extended type after near misses", "Aa|*.gi|Bb|*.avis|Cc|*.jpg||", nullptr, Query::Extended, 0,
     nullptr, "true"},
    {"a prefix of the extension is no match",
     "Windows Bitmap|*.bmp|Short|*.gi|Long|*.gifs|GIF|*.gif||", nullptr, Query::Find, 0, ".gif",
     "3"},
    {"an extension longer than the part is no match", "Windows Bitmap|*.bmp|GIF|*.gif||", nullptr,
     Query::Find, 0, ".gifs", "0"},
    {"jpg;jpeg is not exactly jpg", "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||", nullptr,
     Query::Extended, 0, nullptr, "false"},

    {"pattern without '.' ends the walk", "Windows Bitmap|*.bmp|All|*|GIF|*.gif||", nullptr,
     Query::Find, 0, ".gif", "0"},
    {"pattern without '.' ends the extended test", "Windows Bitmap|*.bmp|All|*|GIF|*.gif||",
     nullptr, Query::Extended, 0, nullptr, "false"},
    {"index walk passes a pattern without '.'", "Windows Bitmap|*.bmp|All|*|GIF|*.gif||", nullptr,
     Query::ByIndex, 2, nullptr, ".gif"},
    {"pattern without '.' has no default extension", "Windows Bitmap|*.bmp|All|*|GIF|*.gif||",
     nullptr, Query::Default, 1, nullptr, "(none)"},

    {"extension part runs to the pattern's end", "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||",
     nullptr, Query::Find, 0, ".jpg", "0"},
    {"whole extension part matches", "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||", nullptr,
     Query::Find, 0, ".jpg;*.jpeg", "1"},
    {"default extension after the last '.'", "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||", nullptr,
     Query::Default, 1, nullptr, "jpeg"},
    {"field extension keeps the whole rest", "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||", nullptr,
     Query::ByIndex, 1, nullptr, ".jpg;*.jpeg"},
    {"two-dot pattern found whole", "Windows Bitmap|*.bmp|Odd|*.x.gif||", nullptr, Query::Find, 0,
     ".x.gif", "1"},
    {"two-dot pattern not found for its tail", "Windows Bitmap|*.bmp|Odd|*.x.gif||", nullptr,
     Query::Find, 0, ".gif", "0"},
    {"two-dot pattern default extension", "Windows Bitmap|*.bmp|Odd|*.x.gif||", nullptr,
     Query::Default, 1, nullptr, "gif"},
    {"default extension gif", kStd, nullptr, Query::Default, 1, nullptr, "gif"},
    {"default extension of *.*", "All files|*.*||", nullptr, Query::Default, 0, nullptr, "*"},
    {"no default extension past the end", kStd, nullptr, Query::Default, 7, nullptr, "(none)"},

    {"one-byte description ends the walk", "Windows Bitmap|*.bmp|X|*.gif||", nullptr, Query::Find,
     0, ".gif", "0"},
    {"one-byte description ends the index walk", "Windows Bitmap|*.bmp|X|*.gif||", nullptr,
     Query::ByIndex, 1, nullptr, ""},
    {"one-byte description ends the extended test", "Windows Bitmap|*.bmp|X|*.gif||", nullptr,
     Query::Extended, 0, nullptr, "false"},
    {"one-byte first description", "X|*.gif||", nullptr, Query::ByIndex, 0, nullptr, ""},
    {"two-byte description does not end the walk", "Windows Bitmap|*.bmp|\x82\xa0|*.gif||",
     Cp932Lead, Query::Find, 0, ".gif", "1"},
    {"two-byte description does not end the index walk", "Windows Bitmap|*.bmp|\x82\xa0|*.gif||",
     Cp932Lead, Query::ByIndex, 1, nullptr, ".gif"},

    {"empty list: lookup", "", nullptr, Query::Find, 0, ".gif", "0"},
    {"empty list: pattern", "", nullptr, Query::ByIndex, 0, nullptr, ""},
    {"empty list: default extension", "", nullptr, Query::Default, 0, nullptr, "(none)"},
    {"empty list: extended test", "", nullptr, Query::Extended, 0, nullptr, "false"},
    {"description without pattern: lookup", "Windows Bitmap|*.bmp|Broken||", nullptr, Query::Find,
     0, ".x", "0"},
    {"description without pattern: its index", "Windows Bitmap|*.bmp|Broken||", nullptr,
     Query::ByIndex, 1, nullptr, ""},
    {"description without pattern: the index after", "Windows Bitmap|*.bmp|Broken||", nullptr,
     Query::ByIndex, 2, nullptr, ""},

    {"initial filter from the extension", kStd, nullptr, Query::Initial, 0, "photo.jpg", "2"},
    {"initial filter uses the last '.'", kStd, nullptr, Query::Initial, 0, "C:\\my.jpg\\photo.gif",
     "1"},
    {"initial filter: extension in a folder name", kStd, nullptr, Query::Initial, 0,
     "old.gif\\photo", "0"},
    {"initial filter: unknown extension", kStd, nullptr, Query::Initial, 0, "a.b\\photo.tga", "0"},
    {"initial filter: no '.'", kStd, nullptr, Query::Initial, 0, "photo", "0"},
    {"initial filter: no name", kStd, nullptr, Query::Initial, 0, nullptr, "0"},

    // Double-byte characters: a lead byte and its trail are one character.
    {"first character of two bytes stepped over", "Windows Bitmap|*.bmp|Wide|\x81\x40.gif||",
     Cp932Lead, Query::ByIndex, 1, nullptr, ".gif"},
    {"single-byte page steps one byte", "Windows Bitmap|*.bmp|Wide|\x81\x40.gif||", nullptr,
     Query::ByIndex, 1, nullptr, "\x40.gif"},
    {"trail '.' is not the first '.'", "Windows Bitmap|*.bmp|Wide|*\x81.x.gif||", Cp932Lead,
     Query::Find, 0, ".gif", "1"},
    {"single-byte page: that byte is a '.'", "Windows Bitmap|*.bmp|Wide|*\x81.x.gif||", nullptr,
     Query::Find, 0, ".x.gif", "1"},
    {"trail '.' is not the last '.'", "Windows Bitmap|*.bmp|Wide|*.ab\x81.||", Cp932Lead,
     Query::Default, 1, nullptr, "ab\x81."},
    {"trail '.' hides a gif from the extended test", "Windows Bitmap|*.bmp|Wide|*\x81.gif||",
     Cp932Lead, Query::Extended, 0, nullptr, "false"},
    {"single-byte page: the same '.' names gif", "Windows Bitmap|*.bmp|Wide|*\x81.gif||", nullptr,
     Query::Extended, 0, nullptr, "true"},
    {"pattern with only a trail '.' ends the walk", "Windows Bitmap|*.bmp|Wide|*\x81.|GIF|*.gif||",
     Cp932Lead, Query::Find, 0, ".gif", "0"},
    {"initial filter: trail '.' in the name", "Windows Bitmap|*.bmp|Wide|*.gif\x81.||", Cp932Lead,
     Query::Initial, 0, "pic.gif\x81.", "1"},
    {"initial filter: single-byte page", "Windows Bitmap|*.bmp|Wide|*.gif\x81.||", nullptr,
     Query::Initial, 0, "pic.gif\x81.", "0"},
    {"lone lead byte as the pattern", "Windows Bitmap|*.bmp|Wide|\x81||", Cp932Lead, Query::ByIndex,
     1, nullptr, ""},

    // UTF-8: a sequence is one character, a '.' after a lead byte is a '.'.
    {"first character of three bytes stepped over", "Windows Bitmap|*.bmp|Wide|\xE2\x82\xAC.gif||",
     kUtf8, Query::ByIndex, 1, nullptr, ".gif"},
    {"first character of four bytes stepped over",
     "Windows Bitmap|*.bmp|Wide|\xF0\x9F\x98\x80.gif||", kUtf8, Query::ByIndex, 1, nullptr, ".gif"},
    {"a '.' after a lead byte is the first '.'", "Windows Bitmap|*.bmp|Wide|*\xCE.gif||", kUtf8,
     Query::Find, 0, ".gif", "1"},
    {"a '.' after a lead byte names gif", "Windows Bitmap|*.bmp|Wide|*\xCE.gif||", kUtf8,
     Query::Extended, 0, nullptr, "true"},
    {"Greek description and extension",
     "Windows "
     "Bitmap|*.bmp|\xCE\x95\xCE\xB9\xCE\xBA\xCF\x8C\xCE\xBD\xCE\xB1|*.\xCE\xB5\xCE\xB9\xCE\xBA||",
     kUtf8, Query::Initial, 0, "C:\\\xCE\xB3.\xCE\xB5\xCE\xB9\xCE\xBA", "1"},
    {"Greek default extension", "Windows Bitmap|*.bmp|\xCE\x95|*.\xCE\xB5\xCE\xB9\xCE\xBA||", kUtf8,
     Query::Default, 1, nullptr, "\xCE\xB5\xCE\xB9\xCE\xBA"},
    {"two-byte description does not end the walk", "Windows Bitmap|*.bmp|\xCE\x95|*.gif||", kUtf8,
     Query::Find, 0, ".gif", "1"},

    {"entries of the list", kStd, nullptr, Query::Count, 0, nullptr, "3"},
    {"no entries", "", nullptr, Query::Count, 0, nullptr, "0"},
    {"a last description without its pattern is an entry", "Windows Bitmap|*.bmp|GIF||", nullptr,
     Query::Count, 0, nullptr, "2"},
    {"the entries end at an empty description", "Windows Bitmap|*.bmp||GIF|*.gif||", nullptr,
     Query::Count, 0, nullptr, "1"},
};

}  // namespace

TEST(FilterList, EdgeCases) {
    for (const FilterCase& c : kFilterCases) {
        // Compares contents, as the left side is a std::string. A failed row does not stop the
        // loop, and its description tells which one it was.
        EXPECT_EQ(RunQuery(c), c.expected) << c.what;
    }
}

// A null list gives the same answers as an empty one. The real list serves only the check of a
// null extension, where the list itself must not be the reason for the 0.
TEST(FilterList, NullArgumentsAreHarmless) {
    FilterList list(kStd);
    EXPECT_EQ(FindExtensionInFilter(nullptr, ".gif", nullptr), 0);
    EXPECT_EQ(FindExtensionInFilter(list.get(), nullptr, nullptr), 0);
    // Compares text, so this also requires a non-null result: EXPECT_STREQ does not treat null and
    // "" as equal.
    EXPECT_STREQ(FindFilterByIndex(nullptr, 0, nullptr), "");
    EXPECT_FALSE(NamesExtendedType(nullptr, nullptr));
    EXPECT_EQ(DefaultExtension(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(InitialFilter(nullptr, "a.gif", nullptr), 0);
    EXPECT_EQ(FilterEntryCount(nullptr), 0);
}

// The caller gets a place inside its own list, not a copy, so the pattern is valid only as long as
// the list is.
TEST(FilterList, PatternPointsIntoTheList) {
    FilterList list(kStd);
    const char* pattern = FindFilterByIndex(list.get(), 1, nullptr);
    // Both sides are const char*, so EXPECT_EQ compares addresses, not text. The prefix is 14 + 1
    // + 5 + 1 + 3 + 1 + 1 = 26 bytes, which is the offset of the '.' in "*.gif"; this works
    // because a separator takes one byte in the built list too.
    EXPECT_EQ(pattern, list.get() + std::string("Windows Bitmap|*.bmp|GIF|*").size());
}
