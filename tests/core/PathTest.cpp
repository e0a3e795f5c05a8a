// Large-image test, path form check and path clean-up at file name acceptance.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;
using coretest::kUtf8;

TEST(Acceptance, IsLargeImage) {
    struct Case {
        int width;
        int height;
        unsigned maxWidth;
        unsigned maxHeight;
        bool large;
    };
    const Case cases[] = {
        {3000, 3000, 3000, 3000, false},  // equal to the limit is not large
        {3001, 3000, 3000, 3000, true},
        {3000, 3001, 3000, 3000, true},
        {-1, 100, 3000, 3000, true},  // unsigned: negative is above any limit
        {100, INT_MIN, 3000, 3000, true},
        {0, 100, 3000, 3000, false},  // an empty edit reads 0
        {5000, 5000, 0, 0, false},    // 0: no limit
        {0, 101, 0, 100, true},
        {5000, 100, 0, 100, false},
        {-1, -1, 0, 0, false},
        {-1, 0, 0xFFFFFFFFu, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLargeImage(c.width, c.height, c.maxWidth, c.maxHeight), c.large)
            << c.width << "x" << c.height << " limits " << c.maxWidth << "x" << c.maxHeight;
    }
}

TEST(Acceptance, PathFormOk) {
    const std::string drive259 = "C:\\" + std::string(252, 'a') + ".gif";     // 259 bytes
    const std::string unc258 = "\\\\srv\\" + std::string(248, 'b') + ".gif";  // 258 bytes
    ASSERT_EQ(drive259.size(), 259u);
    ASSERT_EQ(unc258.size(), 258u);
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {drive259, true},
        {drive259 + "x", false},
        {unc258, true},
        {unc258 + "x", false},
        {"\\folder\\photo.gif", false},  // one leading '\'
        {"photo.gif", false},            // no drive
        {" C:\\photo.gif", false},       // checked before trimming
        {"C", false},
        {"", false},
        {"C:", true},
        {"C:\\a", true},
        {"\\\\", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFormOk(c.path.c_str(), c.path.size()), c.ok)
            << c.path.size() << ": " << c.path;
    }
    EXPECT_FALSE(PathFormOk(nullptr, 5));
}

TEST(Acceptance, CleanPath) {
    struct Case {
        const char* path;
        LeadByteFn lead;
        const char* cleaned;
    };
    const Case cases[] = {
        {"C:\\  photo  .gif", nullptr, "C:\\photo.gif"},
        {"  C:\\  photo  .gif \t ", nullptr, "C:\\photo.gif"},
        {"C:\\my photo.gif", nullptr, "C:\\my photo.gif"},        // inner blank stays
        {"C:\\photo. gif", nullptr, "C:\\photo. gif"},            // blank after '.' stays
        {"C:\\dir \\photo.gif", nullptr, "C:\\dir \\photo.gif"},  // blank before '\' stays
        {"C:\\ \t\r\n\v\f x .gif", nullptr, "C:\\x.gif"},
        {"C:\\ .gif", nullptr, "C:\\.gif"},
        {"photo  .gif", nullptr, "photo.gif"},
        {"C:\\a", nullptr, "C:\\a"},
        {"C:\\a.b.c  .d", nullptr, "C:\\a.b.c.d"},
        {"   ", nullptr, ""},
        {"", nullptr, ""},
        // Double-byte characters are never blanks, and their trail bytes are never
        // taken for '\' or '.'.
        {"C:\\\x95\\ x.gif", Cp932Lead, "C:\\\x95\\ x.gif"},
        {"C:\\\x95\\ x.gif", nullptr, "C:\\\x95\\x.gif"},
        {"C:\\a\x81 .gif", Cp932Lead, "C:\\a\x81 .gif"},
        {"C:\\a\x81 .gif", nullptr, "C:\\a\x81.gif"},
        {"C:\\a\x81 ", Cp932Lead, "C:\\a\x81 "},
        {"C:\\a\x81 ", nullptr, "C:\\a\x81"},
        {"C:\\dir .x\\a \x81.", nullptr, "C:\\dir .x\\a \x81."},
        {"C:\\  \x81\x40  .gif", Cp932Lead, "C:\\\x81\x40.gif"},
        {"C:\\a\x81", Cp932Lead, "C:\\a\x81"},  // lone lead byte at the end
        // UTF-8: a character of several bytes is never a blank (U+00A0 and U+3000 neither), and
        // the blanks around it go as around any other.
        {"C:\\  \xCE\xB3\xCE\xAC  .gif ", kUtf8, "C:\\\xCE\xB3\xCE\xAC.gif"},
        {"C:\\\xC2\xA0x\xC2\xA0.gif", kUtf8, "C:\\\xC2\xA0x\xC2\xA0.gif"},
        {"\xE3\x80\x80"
         "C:\\x.gif\xE3\x80\x80",
         kUtf8,
         "\xE3\x80\x80"
         "C:\\x.gif\xE3\x80\x80"},
        {"C:\\a\xCE .gif", kUtf8, "C:\\a\xCE.gif"},  // a lone lead byte takes no blank along
    };
    for (const Case& c : cases) {
        ExactText path(c.path);
        const std::string cleaned = CleanPath(path.get(), c.lead);
        EXPECT_EQ(cleaned, c.cleaned) << '"' << c.path << '"' << coretest::CodePageName(c.lead);
        EXPECT_LE(cleaned.size(), std::strlen(c.path));
    }
    EXPECT_EQ(CleanPath(nullptr, nullptr), "");
}

// The blanks before the extension are the file name's: a '.' of a folder is never taken for it,
// so the folder the user chose stays the one named.
TEST(Acceptance, CleanPathKeepsTheFolders) {
    struct Case {
        const char* path;
        LeadByteFn lead;
        const char* cleaned;
    };
    const Case cases[] = {
        {"C:\\old dir .bak\\photo", nullptr, "C:\\old dir .bak\\photo"},
        {"C:/old dir .bak/photo", nullptr, "C:/old dir .bak/photo"},
        {"C:\\a .b\\c:photo", nullptr, "C:\\a .b\\c:photo"},
        {"\\\\srv\\share .x\\photo", nullptr, "\\\\srv\\share .x\\photo"},
        // The folder's '.' before a name that ends in a character with the trail byte 0x5C.
        {"C:\\dir .x\\a \x95\\", Cp932Lead, "C:\\dir .x\\a \x95\\"},
        {"C:\\dir .x\\a \x81.", Cp932Lead, "C:\\dir .x\\a \x81."},
    };
    for (const Case& c : cases) {
        ExactText path(c.path);
        EXPECT_EQ(CleanPath(path.get(), c.lead), c.cleaned)
            << '"' << c.path << '"' << coretest::CodePageName(c.lead);
    }
}

TEST(Acceptance, CleanPathKeepsLongPathsWhole) {
    const std::string path = "C:\\" + std::string(400, 'p') + " .gif ";
    EXPECT_EQ(CleanPath(path.c_str(), nullptr), "C:\\" + std::string(400, 'p') + ".gif");
}

// The file name field takes what a path handed back can hold: 259 bytes or the host's smaller
// buffer less one, less the current folder and the '\' a name is joined to it with.
TEST(NameField, LimitLeavesRoomForTheFolder) {
    struct Case {
        unsigned long maxFile;
        const char* folder;
        std::size_t limit;
    };
    const std::string deep(200, 'd');
    const std::string tooDeep = "C:\\" + std::string(300, 'd');
    // clang-format off
    const Case cases[] = {
        {260, nullptr, 259},
        {260, "", 259},
        {0, nullptr, 259},  // 0: the class library's own
        {32768, nullptr, 259},
        {100, nullptr, 99},
        {1, nullptr, 1},  // never 0, which would lift the limit
        {2, nullptr, 1},
        {260, "C:\\", 256},  // a root ends with its separator
        {260, "C:\\dir", 252},
        {260, deep.c_str(), 58},
        {100, "C:\\dir", 92},
        {260, tooDeep.c_str(), 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(NameFieldLimit(c.maxFile, c.folder, nullptr), c.limit)
            << c.maxFile << " " << (c.folder ? std::strlen(c.folder) : 0);
    }
    // A folder that ends in a double-byte character whose second byte is '\' still needs one.
    EXPECT_EQ(NameFieldLimit(260, "C:\\\x95\x5C", Cp932Lead), 253u);
    EXPECT_EQ(NameFieldLimit(260, "C:\\\x95\x5C", nullptr), 254u);
    // A folder of UTF-8 characters counts its bytes.
    EXPECT_EQ(NameFieldLimit(260, "C:\\\xCE\xB3\xE7\x8C\xAB", kUtf8), 250u);
}

// A text longer than the field takes loses the end of its stem, and keeps its extension whole
// where that fits; a double-byte character is never split.
TEST(NameField, FitKeepsTheExtension) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string fitted;
    };
    const Case cases[] = {
        {"photo.bmp", 9, "photo.bmp"}, {"photo.bmp", 8, "phot.bmp"},
        {"photo.jpeg", 5, "photo"},    {"C:\\my.dir\\photo", 8, "C:\\my.di"},
        {"photo", 3, "pho"},           {"", 3, ""},
        {"a\x95\x5C.gif", 5, "a.gif"},  // the cut stops before the double-byte character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitNameField(c.text.c_str(), c.max, Cp932Lead), c.fitted) << c.text;
    }
    EXPECT_EQ(FitNameField(nullptr, 5, nullptr), "");
}

// The same in UTF-8, where a character of two, three or four bytes is never split: a host's long
// name cut when the dialog opens, a name at the limit given a longer extension.
TEST(NameField, FitKeepsWholeUtf8Sequences) {
    const std::string gamma = "\xCE\xB3";          // γ, two bytes
    const std::string cat = "\xE7\x8C\xAB";        // 猫, three
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, four
    struct Case {
        std::string text;
        std::size_t max;
        std::string fitted;
    };
    const Case cases[] = {
        {gamma + gamma + gamma + ".bmp", 9, gamma + gamma + ".bmp"},
        {gamma + gamma + gamma + ".bmp", 7, gamma + ".bmp"},
        {cat + cat + ".bmp", 9, cat + ".bmp"},
        {cat + cat + ".bmp", 6, ".bmp"},  // room for two bytes of the stem: no whole character
        {"a" + smile + ".gif", 8, "a.gif"},
        {smile + smile, 7, smile},
        {std::string(100, 'n') + cat + ".jpeg", 102, std::string(97, 'n') + ".jpeg"},
        // The extension stays whole: it is cut only where it does not fit at all.
        {"a." + cat + cat, 5, "a." + cat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitNameField(c.text.c_str(), c.max, kUtf8), c.fitted) << c.text << " " << c.max;
    }
    // Cut byte by byte, the same text would end in half a character.
    EXPECT_EQ(FitNameField((gamma + gamma + gamma + ".bmp").c_str(), 7, nullptr),
              "\xCE\xB3\xCE.bmp");
}

// A type change's new name fits the field's limit with the new extension whole; read past 1023
// bytes or not.
TEST(NameField, TypeChangeFitsTheLimit) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    const Case cases[] = {
        {std::string(2000, 'a'), 100, std::string(96, 'a') + ".gif"},
        {std::string(1020, 'a') + ".bmp", 232, std::string(228, 'a') + ".gif"},
        {"photo.bmp", 9, "photo.gif"},
        {"photo.bmp", 8, "phot.gif"},
        {"", 3, ".gi"},
    };
    const coretest::FilterList list("Windows Bitmap|*.bmp|GIF|*.gif||");
    for (const Case& c : cases) {
        std::string out;
        EditFileNameField(c.text.c_str(), "*.gif", KnownExtensions{list.get(), nullptr, nullptr},
                          &out, nullptr, c.limit);
        EXPECT_EQ(out, c.shown) << c.text.size() << " bytes, limit " << c.limit;
    }
    // A Greek name at the limit: its end goes before the new extension by whole characters.
    const std::string gata = "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1";  // γάτα
    std::string out;
    EditFileNameField((gata + ".bm").c_str(), "*.gif", KnownExtensions{list.get(), nullptr, nullptr},
                      &out, kUtf8, 11);
    EXPECT_EQ(out, "\xCE\xB3\xCE\xAC\xCF\x84.gif");
}
