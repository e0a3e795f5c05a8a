// The file type that a confirmed name's extension names, against the type chosen in the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"
#include "TypedExtensionRows.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;
using coretest::FilterList;
using coretest::kUtf8;

namespace {

struct NamedCase {
    const char* list;  // host form, '|' separated
    int chosen;
    std::string path;
    LeadByteFn lead;
    int named;
};

void ExpectNamed(const std::vector<NamedCase>& cases) {
    for (const NamedCase& c : cases) {
        const FilterList list(c.list);
        const ExactText path(c.path);
        EXPECT_EQ(FilterNamedByFileName(list.get(), c.chosen, path.get(), c.lead), c.named)
            << "\"" << c.path << "\" with " << c.chosen << " chosen in \"" << c.list << "\""
            << coretest::CodePageName(c.lead);
    }
}

const char kStd[] = "Windows Bitmap|*.bmp|GIF|*.gif|JPEG|*.jpg;*.jpeg||";

}  // namespace

// The rows that the dialog tests also run on the real dialog: a name alone and in a folder.
TEST(TypedExtension, SharedRows) {
    std::vector<NamedCase> cases;
    for (const kit::TypedExtensionRow& r : kit::kTypedExtensionRows) {
        for (const char* folder : {"", "C:\\pictures\\", "\\\\server\\share\\a.b\\"}) {
            cases.push_back({kit::kTypedExtensionFilters, r.chosen, std::string(folder) + r.name,
                             nullptr, r.named});
        }
    }
    ExpectNamed(cases);
}

TEST(TypedExtension, NamesWithoutAnExtensionOfTheList) {
    ExpectNamed({
        {kStd, 0, "picture", nullptr, -1},
        {kStd, 0, "picture.", nullptr, -1},
        {kStd, 0, "C:\\my.gif\\picture", nullptr, -1},
        {kStd, 0, "C:/my.gif/picture", nullptr, -1},
        {kStd, 0, "C:my.gif", nullptr, 1},
        // A name that only contains an extension, or one that is a prefix of it, names nothing.
        {kStd, 0, "picture.jpgx", nullptr, -1},
        {kStd, 0, "picture.jp", nullptr, -1},
        {kStd, 0, "picture.gif.bak", nullptr, -1},
        {kStd, 0, "picturegif", nullptr, -1},
        // The name's last '.' counts.
        {kStd, 0, "picture.bmp.gif", nullptr, 1},
        {kStd, 0, "C:\\dir.jpg\\.gif", nullptr, 1},
    });
}

// The pattern side: case, lists, several dots, wildcards and elements that name nothing.
TEST(TypedExtension, PatternElements) {
    ExpectNamed({
        {"Bitmap|*.bmp|JPEG|*.JPG||", 0, "photo.jpg", nullptr, 1},
        {"Bitmap|*.bmp|TIFF|*.tiff;*.tif;*.tf||", 0, "scan.TIF", nullptr, 1},
        // An element of several dots names a file name that ends with them.
        {"Bitmap|*.bmp|Archive|*.tar.gz||", 0, "backup.tar.gz", nullptr, 1},
        {"Bitmap|*.bmp|Archive|*.tar.gz||", 0, "backup.gz", nullptr, -1},
        {"Bitmap|*.bmp|Archive|*.tar.gz||", 0, "C:\\x.tar\\gz", nullptr, -1},
        {"Bitmap|*.bmp|Archive|*.tar.gz||", 0, "C:\\x.tar\\.gz", nullptr, -1},
        // Wildcard elements name nothing; the other elements of their list still do.
        {"All files|*.*|Bitmap|*.bmp|GIF|*.gif||", 1, "photo.gif", nullptr, 2},
        {"Bitmap|*.bmp|Any GIF|*.?if|GIF|*.gif||", 0, "photo.gif", nullptr, 2},
        {"Bitmap|*.bmp|Anything|*|GIF|*.gif||", 0, "photo.gif", nullptr, 2},
        {"Bitmap|*.bmp|Mixed|*.*;*.gif|GIF|*.gif||", 0, "photo.gif", nullptr, 1},
        {"Bitmap|*.bmp|Star|*.g*||", 0, "photo.gif", nullptr, -1},
        // Elements that are no extension name nothing.
        {"Bitmap|*.bmp|Dot|*.||", 0, "photo.", nullptr, -1},
        {"Bitmap|*.bmp|Plain|gif||", 0, "photo.gif", nullptr, -1},
        {"Bitmap|*.bmp|Empty|*.gif;;||", 0, "photo.gif", nullptr, 1},
        // An empty list, and one whose walk ends at a one-byte description.
        {"", 0, "photo.gif", nullptr, -1},
        {"B|*.bmp|G|*.gif||", 0, "photo.gif", nullptr, -1},
        // The chosen index need not name an entry.
        {kStd, -1, "photo.bmp", nullptr, 0},
        {kStd, 7, "photo.gif", nullptr, 1},
    });
}

// The first entry that names the extension wins, unless the chosen one names it too.
TEST(TypedExtension, SharedExtensions) {
    const char kShared[] = "Bitmap|*.bmp|JPEG|*.jpg|JFIF|*.jfif;*.jpg|Also|*.JPG||";
    ExpectNamed({
        {kShared, 0, "photo.jpg", nullptr, 1},
        {kShared, 1, "photo.jpg", nullptr, -1},
        {kShared, 2, "photo.jpg", nullptr, -1},
        {kShared, 3, "photo.jpg", nullptr, -1},
        {kShared, 0, "photo.jfif", nullptr, 2},
        {kShared, 1, "photo.jfif", nullptr, 2},
    });
}

// Double-byte characters: a second byte is never a '.', '\' or ';', nor is it a letter to fold.
TEST(TypedExtension, DoubleByteNames) {
    ExpectNamed({
        // "\x81." is one character: the name has no '.'.
        {kStd, 0, "photo\x81.gif", Cp932Lead, -1},
        {kStd, 0, "photo\x81.gif", nullptr, 1},
        // A folder that ends in a character whose second byte is '\' is no folder.
        {kStd, 0, "a.gif\x95\\photo", Cp932Lead, -1},
        {kStd, 0, "\x95\\photo.gif", Cp932Lead, 1},
        // The second byte 0x41 ('A') is no letter: it is not folded to 'a'.
        {"Bitmap|*.bmp|Kana|*.\x82\x41||", 0, "photo.\x82\x61", Cp932Lead, -1},
        {"Bitmap|*.bmp|Kana|*.\x82\x41||", 0, "photo.\x82\x41", Cp932Lead, 1},
        {"Bitmap|*.bmp|Kana|*.\x82\x41||", 0, "photo.\x82\x61", nullptr, 1},
        // An extension that starts in the middle of a character is not the name's.
        {kStd, 0, "a.b\x81.gif", Cp932Lead, -1},
        {kStd, 0, "a.b\x81.gif", nullptr, 1},
        // A second byte ';' does not split the pattern.
        {"Bitmap|*.bmp|Kana|*.a\x81;*.gif||", 0, "photo.gif", Cp932Lead, -1},
        {"Bitmap|*.bmp|Kana|*.a\x81;*.gif||", 0, "photo.gif", nullptr, 1},
    });
}

// UTF-8: a '.' after a lead byte is the name's; letters of several bytes compare byte for byte
// (no case is folded but that of single-byte letters).
TEST(TypedExtension, Utf8Names) {
    const char kGreek[] = "Bitmap|*.bmp|Greek|*.\xCE\xB5\xCE\xB9\xCE\xBA;*.gif||";  // *.εικ
    ExpectNamed({
        {kStd, 0, "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1.GIF", kUtf8, 1},
        {kStd, 0, "photo\xCE.gif", kUtf8, 1},
        {kGreek, 0, "photo.\xCE\xB5\xCE\xB9\xCE\xBA", kUtf8, 1},
        {kGreek, 0, "photo.\xCE\x95\xCE\x99\xCE\x9A", kUtf8, -1},  // ΕΙΚ: not folded
        {kGreek, 0, "\xCE\xB5.gif", kUtf8, 1},
    });
}

TEST(TypedExtension, NullArgumentsNameNothing) {
    const FilterList list(kStd);
    EXPECT_EQ(FilterNamedByFileName(nullptr, 0, "photo.gif", nullptr), -1);
    EXPECT_EQ(FilterNamedByFileName(list.get(), 0, nullptr, nullptr), -1);
}
