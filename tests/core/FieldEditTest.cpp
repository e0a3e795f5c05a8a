// The file name field's new text after a change of file type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "FieldEditRows.h"
#include "ImageSaveRules.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;
using coretest::FilterList;
using coretest::kUtf8;

namespace {

const char* Name(FieldEdit e) {
    switch (e) {
    case FieldEdit::Keep:
        return "Keep";
    case FieldEdit::SetText:
        return "SetText";
    case FieldEdit::SetTextAndSelect:
        return "SetTextAndSelect";
    }
    return "?";
}

struct FieldCase {
    std::string text;
    std::string pattern;  // the filter's whole pattern
    LeadByteFn lead;
    FieldEdit edit;
    std::string result;  // unused for Keep
};

// The extensions the rows' names may have: those of the kit's list; none is registered.
KnownExtensions Known() {
    static const FilterList list(kit::kFieldEditFilters);
    return KnownExtensions{list.get(), nullptr, nullptr};
}

void ExpectEdits(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        ExactText text(c.text);
        ExactText pattern(c.pattern);
        std::string out = "untouched";
        const FieldEdit edit = EditFileNameField(text.get(), pattern.get(), Known(), &out, c.lead);
        const std::string where = "\"" + c.text.substr(0, 40) + "\" (" +
                                  std::to_string(c.text.size()) + " bytes) with \"" +
                                  c.pattern.substr(0, 20) + "\"" + coretest::CodePageName(c.lead);
        EXPECT_STREQ(Name(edit), Name(c.edit)) << where;
        if (c.edit == FieldEdit::Keep) {
            EXPECT_EQ(out, "untouched") << where;
        } else {
            EXPECT_EQ(out, c.result) << where;
        }
        EXPECT_LE(out.size(), 1023u) << where;
    }
}

}  // namespace

// The rows that the dialog tests also run on the real dialog (tests/dialog).
TEST(FileNameField, SharedRows) {
    std::vector<FieldCase> cases;
    for (const kit::FieldEditRow& r : kit::kFieldEditRows) {
        cases.push_back({r.name, r.pattern, nullptr, r.edit, r.shown});
    }
    ExpectEdits(cases);
}

// Further rows, with texts longer than the field is read and with double-byte characters.
TEST(FileNameField, Edits) {
    const std::string a1019(1019, 'a');
    const std::string a1020(1020, 'a');
    ExpectEdits({
        {"photo.", "*.gif", nullptr, FieldEdit::SetTextAndSelect, "photo.gif"},
        // A pattern the walk of the list does not reach gives no extension: the stem stays.
        {"photo.gif", "", nullptr, FieldEdit::SetTextAndSelect, "photo"},
        // At most 1023 bytes of the field are read.
        {a1019 + ".gif" + "zzzz", "*.gif", nullptr, FieldEdit::Keep, ""},
        {a1019 + ".bmp", "*.gif", nullptr, FieldEdit::SetTextAndSelect, a1019 + ".gif"},
        // Read as ...a.bm, whose "bm" is no extension: .gif goes after it, and is cut.
        {a1020 + ".bmp", "*.gif", nullptr, FieldEdit::SetTextAndSelect, a1020 + ".bm"},
        {a1019 + "a.b", "*.gif", nullptr, FieldEdit::SetTextAndSelect, a1019 + "a.b."},
        {std::string(2000, 'x'), "*.gif", nullptr, FieldEdit::SetTextAndSelect,
         std::string(1023, 'x')},
        {"", "x" + std::string(2000, 'e'), nullptr, FieldEdit::SetText, std::string(1023, 'e')},
        // A trail byte equal to '.' is not a '.'.
        {"photo\x81.bmp", "*.gif", Cp932Lead, FieldEdit::SetTextAndSelect, "photo\x81.bmp.gif"},
        {"photo\x81.bmp", "*.gif", nullptr, FieldEdit::SetTextAndSelect, "photo\x81.gif"},
        // The text after the last whole '.' is "gif\x81.gif", no extension.
        {"a.gif\x81.gif", "*.gif", Cp932Lead, FieldEdit::SetTextAndSelect, "a.gif\x81.gif.gif"},
        {"a.gif\x81.bmp", "*.gif", nullptr, FieldEdit::SetTextAndSelect, "a.gif\x81.gif"},
        // Cuts fall on character boundaries.
        {"photo", "*." + std::string(1016, 'e') + "\x81\x40", Cp932Lead,
         FieldEdit::SetTextAndSelect, "photo." + std::string(1016, 'e')},
        {"photo", "*." + std::string(1016, 'e') + "\x81\x40", nullptr, FieldEdit::SetTextAndSelect,
         "photo." + std::string(1016, 'e') + "\x81"},
        {std::string(1022, 'a') + "\x81\x40.bmp", "*.gif", Cp932Lead, FieldEdit::SetTextAndSelect,
         std::string(1022, 'a') + "."},
    });
}

// The same in UTF-8: a cut keeps a sequence of two, three or four bytes whole, and a '.' after a
// lead byte is a '.' (no byte below 0x80 continues a sequence).
TEST(FileNameField, EditsUtf8) {
    const std::string gata = "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1";  // γάτα
    ExpectEdits({
        {gata + ".bmp", "*.jpg;*.jpeg", kUtf8, FieldEdit::SetTextAndSelect, gata + ".jpg"},
        {gata + ".jpeg", "*.jpg;*.jpeg", kUtf8, FieldEdit::Keep, ""},
        {"photo\xCE.bmp", "*.gif", kUtf8, FieldEdit::SetTextAndSelect, "photo\xCE.gif"},
        // The field is read up to 1023 bytes on a character boundary.
        {std::string(1022, 'a') + "\xCE\xB3.bmp", "*.gif", kUtf8, FieldEdit::SetTextAndSelect,
         std::string(1022, 'a') + "."},
        {std::string(1022, 'a') + "\xCE\xB3.bmp", "*.gif", nullptr, FieldEdit::SetTextAndSelect,
         std::string(1022, 'a') + "\xCE"},
        {std::string(1021, 'a') + "\xE7\x8C\xAB.bmp", "*.gif", kUtf8, FieldEdit::SetTextAndSelect,
         std::string(1021, 'a') + ".g"},
        // The new text is cut to 1023 bytes before a character that does not fit.
        {"photo", "*." + std::string(1015, 'e') + "\xF0\x9F\x98\x80", kUtf8,
         FieldEdit::SetTextAndSelect, "photo." + std::string(1015, 'e')},
        {"photo", "*." + std::string(1015, 'e') + "\xF0\x9F\x98\x80", nullptr,
         FieldEdit::SetTextAndSelect, "photo." + std::string(1015, 'e') + "\xF0\x9F"},
    });
}

// The extension's '.' is the file name's: a '.' of a folder is never taken for it.
TEST(FileNameField, FolderDotsAreNotTheExtension) {
    ExpectEdits({
        {"C:/my.dir/photo", "*.gif", nullptr, FieldEdit::SetTextAndSelect, "C:/my.dir/photo.gif"},
        {"..\\photo", "*.gif", nullptr, FieldEdit::SetTextAndSelect, "..\\photo.gif"},
        {"\\\\srv\\a.b\\photo", "*.gif", nullptr, FieldEdit::SetTextAndSelect,
         "\\\\srv\\a.b\\photo.gif"},
        // A trail byte 0x5C is no '\'.
        {"d.x\\\x95\\photo", "*.gif", Cp932Lead, FieldEdit::SetTextAndSelect,
         "d.x\\\x95\\photo.gif"},
        {"a.\x95\\photo", "*.gif", nullptr, FieldEdit::SetTextAndSelect, "a.\x95\\photo.gif"},
    });
}

// A list of patterns gives the name its first extension; a name with any of them is kept.
TEST(FileNameField, PatternListGivesItsFirstExtension) {
    ExpectEdits({
        {"photo", "*.jpg;*.jpeg", nullptr, FieldEdit::SetTextAndSelect, "photo.jpg"},
        {"photo.jpg", "*.jpg;*.jpeg", nullptr, FieldEdit::Keep, ""},
        {"photo.tif", "*.tiff;*.tif;*.tf", nullptr, FieldEdit::Keep, ""},
        {"", "*.jpg;*.jpeg", nullptr, FieldEdit::SetText, ".jpg"},
        {"*.jpg;*.jpeg", "*.jpg;*.jpeg", nullptr, FieldEdit::SetText, ".jpg"},
    });
}

// A name that already ends with the new extension keeps it, also one of several dots.
TEST(FileNameField, NameEndingWithTheExtensionIsKept) {
    ExpectEdits({
        {"photo.x.tar.gz", "*.tar.gz", nullptr, FieldEdit::Keep, ""},
        {"C:\\dir\\archive.tar.gz", "*.tar.gz", nullptr, FieldEdit::Keep, ""},
    });
}

// A pattern that matches any name leaves the field alone, whatever it holds.
TEST(FileNameField, WildcardPatternsLeaveTheName) {
    ExpectEdits({
        {"photo.bmp", "*.?if", nullptr, FieldEdit::Keep, ""},
        {"photo.bmp", "*.*;*.gif", nullptr, FieldEdit::Keep, ""},
        {"*.*", "*.*", nullptr, FieldEdit::Keep, ""},
        // Only the first pattern of a list counts.
        {"photo.bmp", "*.gif;*.*", nullptr, FieldEdit::SetTextAndSelect, "photo.gif"},
    });
}

TEST(FileNameField, NullTextsAndNoOutput) {
    std::string out;
    EXPECT_EQ(EditFileNameField(nullptr, "*.gif", Known(), &out, nullptr), FieldEdit::SetText);
    EXPECT_EQ(out, ".gif");
    EXPECT_EQ(EditFileNameField("photo.bmp", nullptr, Known(), &out, nullptr),
              FieldEdit::SetTextAndSelect);
    EXPECT_EQ(out, "photo");
    EXPECT_EQ(EditFileNameField("photo.bmp", "*.gif", Known(), nullptr, nullptr),
              FieldEdit::SetTextAndSelect);
    // Without a list or registrations no name has an extension.
    EXPECT_EQ(EditFileNameField("photo.bmp", "*.gif", KnownExtensions{}, &out, nullptr),
              FieldEdit::SetTextAndSelect);
    EXPECT_EQ(out, "photo.bmp.gif");
}
