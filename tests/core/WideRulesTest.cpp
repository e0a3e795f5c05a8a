// The UTF-16 rules of imagesavew.dll: the path clean-up (held to the classes' clean-up on ASCII
// paths, and on Greek, Cyrillic and Japanese ones), the case folding of extensions, the type that
// a typed extension names, the name after a type change, and the whole numbers of the edit boxes.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ImageSaveRules.h"
#include "ImageSaveRulesW.h"

using namespace imagesave;

namespace {

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The extensions these rows' names may have: those of the rows' patterns, and ".xyz", which the
// platform of these rows has registered.
const char16_t* const kKnownPatterns[] = {u"*.bmp", u"*.gif", u"*.jpg;*.jpeg", u"*.png",
                                          u"*.tar.gz"};
bool XyzRegistered(const char16_t* dotExtension, void*) {
    std::size_t n = 0;
    while (dotExtension[n] != u'\0') ++n;
    return EqualNoCaseW(dotExtension, n, u".xyz", 4);
}
const KnownExtensionsW kKnown{kKnownPatterns, 5, &XyzRegistered, nullptr};

}  // namespace

TEST(WideRules, CleanPath) {
    struct Row {
        std::u16string path, cleaned;
    };
    const Row rows[] = {
        {u"  C:\\Pictures\\  photo  .bmp  ", u"C:\\Pictures\\photo.bmp"},
        {u"C:\\old dir .bak\\photo", u"C:\\old dir .bak\\photo"},
        {u"C:\\my.dir\\ photo .jpg", u"C:\\my.dir\\photo.jpg"},
        {u"C:photo \t.png", u"C:photo.png"},
        {u"C:\\dir/ name .png", u"C:\\dir/ name.png"},  // only a '\' drops the blanks after it
        {u"\\\\server\\share\\\t a b .c", u"\\\\server\\share\\a b.c"},
        {u"   \t  ", u""},
        {u"", u""},
        {u"C:\\Εικόνες \\  γάτα .gif ", u"C:\\Εικόνες \\γάτα.gif"},
        {u"C:\\Картинки\\ кот  .png", u"C:\\Картинки\\кот.png"},
        {u"C:\\画像 .d\\ 猫 .jpg", u"C:\\画像 .d\\猫.jpg"},
        {u"C:\\a\\b \u3000.bmp", u"C:\\a\\b \u3000.bmp"},  // the ideographic space is no blank
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CleanPathW(row.path.c_str()), row.cleaned) << Narrow(row.path);
        // ASCII paths clean exactly as the classes clean them.
        const std::string narrow = Narrow(row.path);
        if (Widen(narrow) == row.path) {
            EXPECT_EQ(CleanPathW(row.path.c_str()), Widen(CleanPath(narrow.c_str(), nullptr)))
                << narrow;
        }
    }
    EXPECT_EQ(CleanPathW(nullptr), u"");
}

TEST(WideRules, ExtensionsCompareWithoutCase) {
    struct Row {
        std::u16string a, b;
        bool equal;
    };
    // clang-format off
    const Row rows[] = {
        {u"JPG", u"jpg", true},
        {u"JpEg", u"jPeG", true},
        {u"ÄÖÜ", u"äöü", true},
        {u"ΕΙΚ", u"εικ", true},
        {u"ЖЁЇ", u"жёї", true},         // U+0401 and U+0407 fold by 0x50
        {u"\u00D7", u"\u00F7", false},  // the multiplication sign is no capital
        {u"\u03A2", u"\u03C2", false},  // no capital final sigma
        {u"ß", u"ss", false},
        {u"\u0130", u"i", false},        // no special casing
        {u"\uFF2A", u"\uFF4A", false},  // full-width letters do not fold
        {u"jpg", u"jpe", false},
        {u"jpg", u"jpgx", false},
    };
    // clang-format on
    for (const Row& row : rows) {
        EXPECT_EQ(EqualNoCaseW(row.a.data(), row.a.size(), row.b.data(), row.b.size()), row.equal)
            << Narrow(row.a);
        EXPECT_EQ(EqualNoCaseW(row.b.data(), row.b.size(), row.a.data(), row.a.size()), row.equal)
            << Narrow(row.a) << " (swapped)";
    }
}

// The typed extension that names another listed type (the first such) switches to it; one of
// the chosen type's, of no type, or of a folder leaves the chosen type.
TEST(WideRules, TypedExtensionSwitch) {
    const char16_t* const patterns[] = {u"*.bmp",        u"*.gif", u"*.jpg;*.jpeg", u"*.png",
                                        u"*.PNG;*.apng", u"*.*",   u"*.?if",        u"*.tar.gz"};
    const int count = 8;
    struct Row {
        const char16_t* name;
        int chosen;
        int switchTo;
    };
    const Row rows[] = {
        {u"picture.jpg", 0, 2},
        {u"PICTURE.JPG", 0, 2},
        {u"photo.jpeg", 0, 2},
        {u"photo.jpeg", 2, -1},
        {u"picture.bmp", 0, -1},
        {u"holiday.xyz", 0, -1},
        {u"holiday", 0, -1},
        {u"C:\\my.gif\\picture", 0, -1},
        {u"C:\\my.gif\\picture.gif", 0, 1},
        {u"shared.png", 0, 3},   // two entries list it: the first wins
        {u"shared.png", 4, -1},  // the chosen one lists it too
        {u"anim.APNG", 0, 4},
        {u"wild.tif", 0, -1},       // wildcard patterns name nothing
        {u"archive.tar.gz", 0, 7},  // the text after the last '.'
        {u"кот.GIF", 2, 1},
        {u"trailing.", 0, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TypedExtensionSwitchW(patterns, count, row.chosen, row.name), row.switchTo)
            << Narrow(row.name) << " chosen " << row.chosen;
    }
    EXPECT_EQ(TypedExtensionSwitchW(nullptr, 0, 0, u"a.bmp"), -1);
    EXPECT_EQ(TypedExtensionSwitchW(patterns, count, 0, nullptr), -1);
    // The initial type by the name's extension.
    EXPECT_EQ(FindTypeOfNameW(patterns, count, u"photo.JPEG"), 2);
    EXPECT_EQ(FindTypeOfNameW(patterns, count, u"photo"), -1);
    EXPECT_EQ(FindTypeOfNameW(patterns, count, u"photo.tga"), -1);
}

TEST(WideRules, NameAfterTypeChange) {
    struct Row {
        const char16_t* name;
        const char16_t* pattern;
        const char16_t* edited;  // nullptr: kept
    };
    const Row rows[] = {
        {u"photo.bmp", u"*.gif", u"photo.gif"},
        {u"photo", u"*.gif", u"photo.gif"},
        {u"C:\\my.dir\\photo", u"*.gif", u"C:\\my.dir\\photo.gif"},
        {u"photo.bmp", u"*.jpg;*.jpeg", u"photo.jpg"},
        {u"photo.jpeg", u"*.jpg;*.jpeg", nullptr},
        {u"photo.JPEG", u"*.jpg;*.jpeg", nullptr},
        {u"archive.tar.gz", u"*.tar.gz", nullptr},
        {u"photo.bmp", u"*.*", nullptr},
        {u"photo.bmp", u"*", nullptr},
        {u"", u"*.gif", nullptr},
        {u"γάτα.bmp", u"*.png", u"γάτα.png"},
        {u"猫", u"*.jpg", u"猫.jpg"},
        {u"photo.gif", u"*.gif", nullptr},
        {u"photo.gif", u"bmp", nullptr},  // a pattern without '.' gives no extension
        // Only an extension is replaced: a '.' of the name itself stays.
        {u"photo.final", u"*.gif", u"photo.final.gif"},
        {u"holiday.xyz", u"*.gif", u"holiday.gif"},
        {u"photo.", u"*.gif", u"photo.gif"},
    };
    for (const Row& row : rows) {
        std::u16string out = u"untouched";
        const FieldEditW edit = EditFileNameW(row.name, row.pattern, kKnown, &out);
        if (row.edited == nullptr) {
            EXPECT_EQ(edit, FieldEditW::Keep) << Narrow(row.name) << " " << Narrow(row.pattern);
            EXPECT_EQ(out, u"untouched");
        } else {
            EXPECT_EQ(edit, FieldEditW::Set) << Narrow(row.name) << " " << Narrow(row.pattern);
            EXPECT_EQ(out, row.edited) << Narrow(row.name);
        }
    }
    EXPECT_EQ(PatternExtensionW(u"*.jpg;*.jpeg"), u".jpg");
    EXPECT_EQ(PatternExtensionW(u"bmp"), u"");
    EXPECT_TRUE(IsWildcardPatternW(u"*.?if"));
    EXPECT_FALSE(IsWildcardPatternW(u"*.gif"));
}

TEST(WideRules, WholeNumbers) {
    struct Row {
        const char16_t* text;
        int min, max;
        bool ok;
        int value;
    };
    const Row rows[] = {
        {u"640", 1, INT_MAX, true, 640},
        {u" 12\t", 1, INT_MAX, true, 12},
        {u"00012", 1, INT_MAX, true, 12},
        {u"2147483647", 1, INT_MAX, true, INT_MAX},
        {u"2147483648", 1, INT_MAX, false, 0},
        {u"99999999999999999999", 1, INT_MAX, false, 0},
        {u"0", 1, INT_MAX, false, 0},
        {u"0", 0, 100, true, 0},
        {u"100", 0, 100, true, 100},
        {u"101", 0, 100, false, 0},
        {u"-1", 0, 100, false, 0},
        {u"+5", 0, 100, false, 0},
        {u"12ab", 1, INT_MAX, false, 0},
        {u"1 2", 1, INT_MAX, false, 0},
        {u"", 0, 100, false, 0},
        {u"   ", 0, 100, false, 0},
        // Full-width digits, as an input method in full-width mode types them, also mixed.
        {u"\uFF11\uFF12", 0, 100, true, 12},
        {u"\uFF10", 0, 100, true, 0},
        {u"\uFF19\uFF19", 0, 100, true, 99},
        {u"1\uFF10\uFF10", 0, 100, true, 100},
        {u" \uFF18\uFF10\uFF10\t", 1, INT_MAX, true, 800},
        {u"\uFF12\uFF11\uFF14\uFF17\uFF14\uFF18\uFF13\uFF16\uFF14\uFF18", 1, INT_MAX, false, 0},
        {u"\uFF10", 1, INT_MAX, false, 0},
        {u"\uFF0F", 0, 100, false, 0},  // the characters beside them are none
        {u"\uFF1A", 0, 100, false, 0},
        {u"\uFF0B\uFF15", 0, 100, false, 0},  // a full-width sign
        {u"\uFF15\u3000", 0, 100, false, 0},  // an ideographic space is no blank of the classes
    };
    for (const Row& row : rows) {
        int value = -12345;
        EXPECT_EQ(ParseWholeNumberW(row.text, row.min, row.max, &value), row.ok)
            << Narrow(row.text);
        EXPECT_EQ(value, row.ok ? row.value : -12345) << Narrow(row.text);
    }
    EXPECT_FALSE(ParseWholeNumberW(nullptr, 0, 100, nullptr));
    EXPECT_EQ(DecimalW(0), u"0");
    EXPECT_EQ(DecimalW(-1), u"-1");
    EXPECT_EQ(DecimalW(INT_MAX), u"2147483647");
    EXPECT_EQ(DecimalW(INT_MIN), u"-2147483648");
}

// Wine's modern dialog appends the type's first extension to every name that does not end with
// it; a name that has an extension keeps it, as the classes keep it, so the appended part goes.
TEST(WideRules, ExtensionAppendedToANameThatHasOne) {
    struct Row {
        const char16_t* path;
        const char16_t* typed;
        const char16_t* result;
    };
    // clang-format off
    const Row rows[] = {
        {u"C:\\d\\holiday.xyz.bmp", u"holiday.xyz", u"C:\\d\\holiday.xyz"},
        {u"C:\\d\\photo.jpeg.jpg", u"photo.jpeg", u"C:\\d\\photo.jpeg"},
        {u"C:\\d\\  photo  .gif  .gif", u"  photo  .gif  ", u"C:\\d\\  photo  .gif  "},
        {u"C:\\d\\holiday.xyz .bmp", u"holiday.xyz ", u"C:\\d\\holiday.xyz "},
        {u"C:\\d\\e\\photo.gif .gif", u"e\\photo.gif ", u"C:\\d\\e\\photo.gif "},
        // Kept: a name without an extension gets the type's (a '.' of the name itself, also one
        // neither listed nor registered); nothing appended; another name.
        {u"C:\\d\\кот.пнг.png", u"кот.пнг", u"C:\\d\\кот.пнг.png"},
        {u"C:\\d\\holiday.qqq.bmp", u"holiday.qqq", u"C:\\d\\holiday.qqq.bmp"},
        {u"C:\\d\\Foto 02.01.2027.bmp", u"Foto 02.01.2027", u"C:\\d\\Foto 02.01.2027.bmp"},
        {u"C:\\d\\holiday.bmp", u"holiday", u"C:\\d\\holiday.bmp"},
        {u"C:\\d\\holiday..bmp", u"holiday.", u"C:\\d\\holiday..bmp"},
        {u"C:\\d\\my.dir\\photo.bmp", u"my.dir\\photo", u"C:\\d\\my.dir\\photo.bmp"},
        {u"C:\\d\\photo.gif", u"photo.gif", u"C:\\d\\photo.gif"},
        {u"C:\\d\\other.gif.gif", u"photo.gif", u"C:\\d\\other.gif.gif"},
        {u"C:\\d\\photo.gifx", u"photo.gif", u"C:\\d\\photo.gifx"},
    };
    // clang-format on
    for (const Row& row : rows) {
        EXPECT_EQ(WithoutAppendedExtensionW(row.path, row.typed, kKnown), row.result)
            << Narrow(row.path);
    }
    EXPECT_EQ(WithoutAppendedExtensionW(u"C:\\d\\a.b", nullptr, kKnown), u"C:\\d\\a.b");
}

TEST(WideRules, ResolvedPathCut) {
    const std::u16string folder = u"C:\\d\\";
    const std::u16string longName(300, u'p');
    const std::u16string typed = longName + u".bmp";
    // Whole, with an appended extension, cut, and short paths that are never taken for cut.
    EXPECT_FALSE(ResolvedPathCutW(folder + typed, typed.c_str(), 259));
    EXPECT_FALSE(ResolvedPathCutW(folder + typed + u".bmp", typed.c_str(), 259));
    EXPECT_TRUE(ResolvedPathCutW((folder + typed).substr(0, 259), typed.c_str(), 259));
    EXPECT_FALSE(ResolvedPathCutW(u"C:\\d\\photo", u"photo.", 259));
    EXPECT_TRUE(ResolvedPathCutW(folder + longName.substr(0, 254), u"sub\\other.bmp", 259));
    EXPECT_FALSE(ResolvedPathCutW(folder + typed, nullptr, 259));
}

// The name field leaves room for the folder a name is joined to, and what does not fit is cut at
// the stem's end, the extension whole, never inside a surrogate pair.
TEST(WideRules, NameFieldLength) {
    struct LimitRow {
        std::size_t maxPath;
        const char16_t* folder;
        std::size_t limit;
    };
    const std::u16string deep = u"C:\\" + std::u16string(197, u'd');  // 200 units
    const std::u16string deeper = deep + deep;
    const LimitRow limits[] = {
        {260, nullptr, 259},         {260, u"", 259},
        {260, u"C:\\", 256},         {260, u"C:\\users\\Εικόνες", 242},
        {260, deep.c_str(), 58},     {260, deeper.c_str(), 1},
        {100, u"C:\\tmp", 92},       {1, u"C:\\tmp", 1},
    };
    for (const LimitRow& r : limits) {
        EXPECT_EQ(NameFieldLimitW(r.maxPath, r.folder), r.limit)
            << Narrow(r.folder ? r.folder : u"(null)") << " of " << r.maxPath;
    }
    // A name at the limit and its folder make a path of maxPath - 1 units.
    EXPECT_EQ(deep.size() + 1 + NameFieldLimitW(260, deep.c_str()), 259u);

    struct FitRow {
        std::u16string text;
        std::size_t max;
        std::u16string fitted;
    };
    const FitRow fits[] = {
        {u"photo.bmp", 9, u"photo.bmp"},
        {u"photograph.bmp", 9, u"photo.bmp"},
        {u"γάτα-μεγάλη.jpg", 8, u"γάτα.jpg"},
        {u"photograph", 5, u"photo"},
        {u"a.verylongextension", 5, u"a.ver"},               // the extension does not fit
        {u"photo.bmp", 5, u"p.bmp"},                         // one unit of the stem beside it
        {u"photo.bmp", 4, u"phot"},  // the extension alone fills the room: no name of it alone
        {u"\U0001F600.png", 5, u"\U0001F600.pn"},  // a stem of half a pair is none either
        {u".bmp", 2, u".b"},
        {u"C:\\my.dir\\photograph", 12, u"C:\\my.dir\\ph"},  // a folder's dot is no extension
        {u"ab\U0001F600.png", 7, u"ab.png"},                 // the pair is not split
        {u"ab\U0001F600.png", 8, u"ab\U0001F600.png"},
    };
    for (const FitRow& r : fits) {
        const std::u16string got = FitNameFieldW(r.text, r.max);
        EXPECT_EQ(got, r.fitted) << Narrow(r.text) << " in " << r.max;
        EXPECT_LE(got.size(), r.max);
    }
}
