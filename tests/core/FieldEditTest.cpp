// The file name field's new text after a change of file type.
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;

namespace {

const char* Name(FieldEdit e) {
    switch (e) {
    case FieldEdit::Keep: return "Keep";
    case FieldEdit::SetText: return "SetText";
    case FieldEdit::SetTextAndSelect: return "SetTextAndSelect";
    }
    return "?";
}

struct FieldCase {
    std::string text;
    std::string extension;
    LeadByteFn lead;
    FieldEdit edit;
    std::string result;   // unused for Keep
};

}  // namespace

TEST(FileNameField, Edits) {
    const std::string a1019(1019, 'a');
    const std::string a1020(1020, 'a');
    const FieldCase cases[] = {
        {"photo.bmp", ".gif", nullptr, FieldEdit::SetTextAndSelect, "photo.gif"},
        {"photo.gif", ".gif", nullptr, FieldEdit::Keep, ""},
        {"photo.GIF", ".gif", nullptr, FieldEdit::SetTextAndSelect, "photo.gif"},
        {"photo", ".gif", nullptr, FieldEdit::SetTextAndSelect, "photo.gif"},
        {"photo.", ".gif", nullptr, FieldEdit::SetTextAndSelect, "photo.gif"},
        {"", ".gif", nullptr, FieldEdit::SetText, ".gif"},
        {"*.bmp", ".gif", nullptr, FieldEdit::SetText, ".gif"},
        {"C:\\my.dir\\photo", ".gif", nullptr, FieldEdit::SetTextAndSelect, "C:\\my.gif"},
        {"photo.bmp", ".jpg;*.jpeg", nullptr, FieldEdit::SetTextAndSelect, "photo.jpg;*.jpeg"},
        {"archive.tar.gz", ".tar.gz", nullptr, FieldEdit::SetTextAndSelect, "archive.tar.tar.gz"},
        {"photo.gif", "", nullptr, FieldEdit::SetTextAndSelect, "photo"},
        // At most 1023 bytes of the field are read.
        {a1019 + ".gif" + "zzzz", ".gif", nullptr, FieldEdit::Keep, ""},
        {a1019 + ".bmp", ".gif", nullptr, FieldEdit::SetTextAndSelect, a1019 + ".gif"},
        {a1020 + ".bmp", ".gif", nullptr, FieldEdit::SetTextAndSelect, a1020 + ".gi"},
        {std::string(2000, 'x'), ".gif", nullptr, FieldEdit::SetTextAndSelect, std::string(1023, 'x')},
        {"", std::string(2000, 'e'), nullptr, FieldEdit::SetText, std::string(1023, 'e')},
        // A trail byte equal to '.' is not a '.'.
        {"photo\x81.bmp", ".gif", Cp932Lead, FieldEdit::SetTextAndSelect, "photo\x81.bmp.gif"},
        {"photo\x81.bmp", ".gif", nullptr, FieldEdit::SetTextAndSelect, "photo\x81.gif"},
        {"a.gif\x81.gif", ".gif", Cp932Lead, FieldEdit::SetTextAndSelect, "a.gif"},
        // Cuts fall on character boundaries.
        {"photo", "." + std::string(1016, 'e') + "\x81\x40", Cp932Lead, FieldEdit::SetTextAndSelect,
         "photo." + std::string(1016, 'e')},
        {"photo", "." + std::string(1016, 'e') + "\x81\x40", nullptr, FieldEdit::SetTextAndSelect,
         "photo." + std::string(1016, 'e') + "\x81"},
        {std::string(1022, 'a') + "\x81\x40.bmp", ".gif", Cp932Lead, FieldEdit::SetTextAndSelect,
         std::string(1022, 'a') + "."},
    };
    for (const FieldCase& c : cases) {
        ExactText text(c.text);
        std::string out = "untouched";
        const FieldEdit edit = EditFileNameField(text.get(), c.extension.c_str(), &out, c.lead);
        const std::string where = "\"" + c.text.substr(0, 40) + "\" (" + std::to_string(c.text.size()) +
                                  " bytes) with \"" + c.extension.substr(0, 20) + "\"";
        EXPECT_STREQ(Name(edit), Name(c.edit)) << where;
        if (c.edit == FieldEdit::Keep) {
            EXPECT_EQ(out, "untouched") << where;
        } else {
            EXPECT_EQ(out, c.result) << where;
        }
        EXPECT_LE(out.size(), 1023u) << where;
    }
}

TEST(FileNameField, NullTextsAndNoOutput) {
    std::string out;
    EXPECT_EQ(EditFileNameField(nullptr, ".gif", &out, nullptr), FieldEdit::SetText);
    EXPECT_EQ(out, ".gif");
    EXPECT_EQ(EditFileNameField("photo.bmp", nullptr, &out, nullptr), FieldEdit::SetTextAndSelect);
    EXPECT_EQ(out, "photo");
    EXPECT_EQ(EditFileNameField("photo.bmp", ".gif", nullptr, nullptr), FieldEdit::SetTextAndSelect);
}
