// What counts as a file name's extension, in the classes' ANSI rules and in the UTF-16 rules of
// imagesavew.dll: the kit's name table (the type change, the typed extension, the name handed
// back), and further rows of the rule itself, the extension the confirmation appends and the path
// the old-style dialog cut.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"
#include "ImageSaveRulesW.h"
#include "NameRows.h"

using namespace imagesave;
using coretest::Cp932Lead;
using coretest::ExactText;
using coretest::FilterList;
using coretest::kUtf8;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

// The platform of these tests: it has kit::kRegisteredExtension registered (in any case, as the
// registry compares key names) and nothing else. It notes what it is asked.
struct Registry {
    std::vector<std::string> asked;
};

bool Registered(const char* dotExtension, void* context) {
    static_cast<Registry*>(context)->asked.push_back(dotExtension);
    return Lower(dotExtension) == kit::kRegisteredExtension;
}

bool RegisteredW(const char16_t* dotExtension, void*) {
    const std::u16string registered(
        kit::kRegisteredExtension,
        kit::kRegisteredExtension + sizeof kit::kRegisteredExtension - 1);
    std::size_t n = 0;
    while (dotExtension[n] != u'\0') ++n;
    return EqualNoCaseW(dotExtension, n, registered.data(), registered.size());
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The extension from its '.', "" for none.
std::string ExtensionOf(const char* dot) { return dot != nullptr ? dot : ""; }
std::u16string ExtensionOfW(const char16_t* dot) { return dot != nullptr ? dot : u""; }

// The folders the rows are also tried in: their dots and separators are never the file name's.
const char* const kFolders[] = {"", "C:\\pictures\\", "\\\\server\\share\\a.b\\"};

}  // namespace

// ---- the name table -------------------------------------------------------------------------

// The classes: the field after the type change, the type a confirmed name chooses, and the name
// handed back with the default extension the classes tell the common dialog appended.
TEST(NameTable, ClassesRules) {
    const FilterList list(kit::kNameFilters);
    Registry registry;
    const KnownExtensions known{list.get(), &Registered, &registry};
    for (const kit::NameRow& r : kit::kNameRows) {
        for (const std::string folder : kFolders) {
            const std::string name = folder + r.name;
            SCOPED_TRACE(name);
            const ExactText text(name);
            EXPECT_EQ(ExtensionOf(ExtensionDot(text.get(), known, nullptr)), r.extension);

            std::string changed = name;
            EditFileNameField(text.get(), kit::kNamePatterns[kit::kNameJpeg], known, &changed,
                              nullptr);
            EXPECT_EQ(changed, folder + r.changed);

            const std::string cleaned = CleanPath(text.get(), nullptr);
            EXPECT_EQ(FilterNamedByFileName(list.get(), kit::kNameJpeg, cleaned.c_str(), nullptr),
                      r.switchesTo);
            const int entry = r.switchesTo >= 0 ? r.switchesTo : kit::kNameJpeg;
            EXPECT_EQ(CleanPathWithExtension(
                          text.get(), DefaultExtension(list.get(), entry, nullptr), known, nullptr),
                      folder + r.saved);
        }
    }
}

// imagesavew.dll: the same, and the name handed back whether the platform appended the type's
// first extension to every name that does not end with it (as Wine's modern dialog does) or to
// none.
TEST(NameTable, ModernRules) {
    std::vector<kit::NameRowW> rows(std::begin(kit::kNameRowsW), std::end(kit::kNameRowsW));
    std::vector<std::u16string> texts;  // the widened rows' texts, kept alive
    texts.reserve(4 * std::size(kit::kNameRows));
    for (const kit::NameRow& r : kit::kNameRows) {
        auto keep = [&texts](const char* s) {
            texts.push_back(Widen(s));
            return texts.back().c_str();
        };
        rows.push_back({keep(r.name), keep(r.extension), keep(r.changed), keep(r.saved),
                        r.switchesTo, r.switchesToW});
    }
    std::vector<std::u16string> patternTexts;
    for (const char* p : kit::kNamePatterns) patternTexts.push_back(Widen(p));
    std::vector<const char16_t*> patterns;
    for (const std::u16string& p : patternTexts) patterns.push_back(p.c_str());
    const KnownExtensionsW known{patterns.data(), static_cast<int>(patterns.size()), &RegisteredW,
                                 nullptr};

    for (const kit::NameRowW& r : rows) {
        for (const std::string folder : kFolders) {
            const std::u16string name = Widen(folder) + r.name;
            SCOPED_TRACE(Narrow(name));
            EXPECT_EQ(ExtensionOfW(ExtensionDotW(name.c_str(), known)), r.extension);

            std::u16string changed = name;
            EditFileNameW(name.c_str(), patterns[kit::kNameJpeg], known, &changed);
            EXPECT_EQ(changed, Widen(folder) + r.changed);

            const std::u16string cleaned = CleanPathW(name.c_str());
            EXPECT_EQ(TypedExtensionSwitchW(patterns.data(), static_cast<int>(patterns.size()),
                                            kit::kNameJpeg, cleaned.c_str()),
                      r.switchesToW);
            const char16_t* pattern = patterns[r.switchesToW >= 0 ? r.switchesToW : kit::kNameJpeg];
            const std::u16string ext = PatternExtensionW(pattern);
            const std::u16string in = folder.empty() ? u"C:\\d\\" : u"";  // the shown folder
            const std::u16string where = in + name;
            const bool endsWithIt = where.size() >= ext.size() &&
                                    where.compare(where.size() - ext.size(), ext.size(), ext) == 0;
            for (const std::u16string& resolved : {endsWithIt ? where : where + ext, where}) {
                const std::u16string kept =
                    WithoutAppendedExtensionW(resolved, name.c_str(), known);
                EXPECT_EQ(CleanPathWithExtensionW(kept, pattern, known),
                          in + Widen(folder) + r.saved)
                    << "resolved as " << Narrow(resolved);
            }
        }
    }
}

// ---- the rule -------------------------------------------------------------------------------

// The text after the file name's last '.' is its extension when the list names it or the platform
// has it registered, holds no blank and is not empty.
TEST(NameExtension, ListedOrRegistered) {
    struct Row {
        const char* list;  // host form
        const char* name;
        LeadByteFn lead;
        const char* extension;  // "" for none
    };
    const char kStd[] = "Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg||";
    const Row rows[] = {
        {kStd, "photo.jpeg", nullptr, ".jpeg"},  // any element of a pattern list
        {kStd, "photo.JpG", nullptr, ".JpG"},    // without regard to case
        {kStd, "photo.jpgx", nullptr, ""},
        {kStd, "photo.", nullptr, ""},
        {kStd, "photo", nullptr, ""},
        {kStd, "photo.b mp", nullptr, ""},
        {kStd, "photo.bmp\t", nullptr, ""},  // a blank: the clean-up's business first
        {kStd, "C:\\my.jpg\\photo", nullptr, ""},
        {kStd, "C:my.jpg", nullptr, ".jpg"},
        // Of an element of several dots its last part counts; no other.
        {"Archive|*.tar.gz||", "backup.gz", nullptr, ".gz"},
        {"Archive|*.tar.gz||", "backup.tar", nullptr, ""},
        // Wildcard elements, and elements that are no "*.x", name nothing.
        {"All|*.*|Any GIF|*.?if|Star|*.g*|Plain|gif|Dot|*.||", "photo.gif", nullptr, ""},
        {"Mixed|*.*;*.gif||", "photo.gif", nullptr, ".gif"},
        // The walk of the list ends at a one-byte description.
        {"B|*.bmp||", "photo.bmp", nullptr, ""},
        {"", "photo.bmp", nullptr, ""},
        // Registered, in any case.
        {kStd, "holiday.XyZ", nullptr, ".XyZ"},
        {kStd, "holiday.xyz.2027", nullptr, ""},
        // Double-byte names: a second byte is never a '.', '\' or blank.
        {kStd, "v1\x81.bmp", Cp932Lead, ""},
        {kStd, "v1\x81.bmp", nullptr, ".bmp"},
        {kStd, "\x95\\.jpg", Cp932Lead, ".jpg"},
        {"Kana|*.j\x81 ||", "photo.j\x81 ", Cp932Lead, ".j\x81 "},
        {"Kana|*.j\x81 ||", "photo.j\x81 ", nullptr, ""},
        {"Kana|*.\x82\xa0||", "photo.\x82\xa0", Cp932Lead, ".\x82\xa0"},
        // UTF-8 (Greek): a letter of several bytes is compared as it is.
        {kStd, "\xCE\xA6\xCF\x89\xCF\x84\xCF\x8C 02.01.2027", kUtf8, ""},
        {kStd, "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1.JPEG", kUtf8, ".JPEG"},
        {"Greek|*.\xCE\xB3\xCF\x86||", "x.\xCE\xB3\xCF\x86", kUtf8, ".\xCE\xB3\xCF\x86"},
        {"Greek|*.\xCE\xB3\xCF\x86||", "x.\xCE\x93\xCE\xA6", kUtf8, ""},
    };
    for (const Row& r : rows) {
        const FilterList list(r.list);
        const ExactText name(r.name);
        Registry registry;
        const KnownExtensions known{list.get(), &Registered, &registry};
        const char* dot = ExtensionDot(name.get(), known, r.lead);
        EXPECT_EQ(ExtensionOf(dot), r.extension) << r.name << " in " << r.list;
        if (dot != nullptr) {
            EXPECT_TRUE(name.Holds(dot));
        }
    }
    // Without a list or registrations, and for no name, nothing is an extension.
    EXPECT_EQ(ExtensionDot("photo.bmp", KnownExtensions{}, nullptr), nullptr);
    EXPECT_EQ(ExtensionDot(nullptr, KnownExtensions{}, nullptr), nullptr);
}

// The platform is asked about the text from the '.', with the caller's context, only when the list
// does not name it and it could be an extension at all.
TEST(NameExtension, ThePlatformIsAskedWhatTheListLeaves) {
    const FilterList list("Windows Bitmap|*.bmp||");
    struct Row {
        const char* name;
        std::vector<std::string> asked;
    };
    const Row rows[] = {
        {"Foto 02.01.2027", {".2027"}},
        {"my.dir\\holiday.xyz", {".xyz"}},
        {"photo.bmp", {}},
        {"St. Ives harbour", {}},
        {"photo.", {}},
        {"photo", {}},
    };
    for (const Row& r : rows) {
        Registry registry;
        ExtensionDot(r.name, KnownExtensions{list.get(), &Registered, &registry}, nullptr);
        EXPECT_EQ(registry.asked, r.asked) << r.name;
    }
}

TEST(NameExtension, WideRule) {
    const char16_t* const patterns[] = {u"*.bmp", u"*.jpg;*.jpeg", u"*.tar.gz", u"*.*", u"*.?if"};
    const KnownExtensionsW known{patterns, 5, &RegisteredW, nullptr};
    struct Row {
        const char16_t* name;
        const char16_t* extension;
    };
    const Row rows[] = {
        {u"photo.JPEG", u".JPEG"},  {u"photo.jpgx", u""},      {u"photo.", u""},
        {u"photo.j\tpg", u""},      {u"photo.j\u3000pg", u""},  // no blank, but neither listed nor registered
        {u"backup.gz", u".gz"},     {u"backup.tar", u""},      {u"photo.gif", u""},
        {u"C:\\a.bmp\\photo", u""}, {u"Εικόνα.XYZ", u".XYZ"},  {u"кот.ПНГ", u""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ExtensionOfW(ExtensionDotW(r.name, known)), r.extension) << Narrow(r.name);
    }
    EXPECT_EQ(ExtensionDotW(u"photo.bmp", KnownExtensionsW{}), nullptr);
    EXPECT_EQ(ExtensionDotW(nullptr, known), nullptr);
}

// ---- the extension a confirmed name gets ------------------------------------------------------

TEST(NameExtension, CleanPathWithExtension) {
    const FilterList list("Windows Bitmap|*.bmp|JPEG|*.jpg;*.jpeg|All files|*.*|Anything|*||");
    Registry registry;
    const KnownExtensions known{list.get(), &Registered, &registry};
    struct Row {
        const char* path;
        const char* extension;  // the default extension
        LeadByteFn lead;
        const char* stored;
    };
    const Row rows[] = {
        {"C:\\d\\plainname", "jpeg", nullptr, "C:\\d\\plainname.jpeg"},
        {"C:\\d\\photo.jpg", "jpeg", nullptr, "C:\\d\\photo.jpg"},
        {"C:\\d\\holiday.xyz", "jpeg", nullptr, "C:\\d\\holiday.xyz"},
        {"C:\\d\\photo.", "gif", nullptr, "C:\\d\\photo.gif"},
        {"C:\\d\\ photo . ", "gif", nullptr, "C:\\d\\photo.gif"},
        {"  C:\\d\\  photo  ", "gif", nullptr, "C:\\d\\photo.gif"},
        {"C:\\d\\photo . jpg", "gif", nullptr, "C:\\d\\photo . jpg.gif"},
        {"C:\\my.dir\\photo", "gif", nullptr, "C:\\my.dir\\photo.gif"},
        // Nothing after a folder or blanks alone, nor for a wildcard type or none.
        {"C:\\d\\", "gif", nullptr, "C:\\d\\"},
        {"C:\\d\\   ", "gif", nullptr, "C:\\d\\"},
        {"   ", "gif", nullptr, ""},
        {"C:\\d\\photo", "*", nullptr, "C:\\d\\photo"},
        {"C:\\d\\photo", "?if", nullptr, "C:\\d\\photo"},
        {"C:\\d\\photo", "", nullptr, "C:\\d\\photo"},
        {"C:\\d\\photo", nullptr, nullptr, "C:\\d\\photo"},
        // A second byte '.' does not end the name with a '.'.
        {"C:\\d\\photo\x81.", "gif", Cp932Lead, "C:\\d\\photo\x81..gif"},
        {"C:\\d\\\x95\\", "gif", Cp932Lead, "C:\\d\\\x95\\.gif"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CleanPathWithExtension(r.path, r.extension, known, r.lead), r.stored) << r.path;
    }
    EXPECT_EQ(CleanPathWithExtension(nullptr, "gif", known, nullptr), "");

    // The default extensions of the list's entries, as the classes append them.
    EXPECT_EQ(CleanPathWithExtension("C:\\d\\x", DefaultExtension(list.get(), 1, nullptr), known,
                                     nullptr),
              "C:\\d\\x.jpeg");
    EXPECT_EQ(CleanPathWithExtension("C:\\d\\x", DefaultExtension(list.get(), 2, nullptr), known,
                                     nullptr),
              "C:\\d\\x");
    EXPECT_EQ(CleanPathWithExtension("C:\\d\\x", DefaultExtension(list.get(), 3, nullptr), known,
                                     nullptr),
              "C:\\d\\x");
}

TEST(NameExtension, CleanPathWithExtensionW) {
    const char16_t* const patterns[] = {u"*.bmp", u"*.jpg;*.jpeg"};
    const KnownExtensionsW known{patterns, 2, &RegisteredW, nullptr};
    struct Row {
        const char16_t* path;
        const char16_t* pattern;
        const char16_t* stored;
    };
    const Row rows[] = {
        {u"C:\\d\\plainname", u"*.jpg;*.jpeg", u"C:\\d\\plainname.jpg"},
        {u"C:\\d\\photo.jpeg", u"*.jpg;*.jpeg", u"C:\\d\\photo.jpeg"},
        {u"C:\\d\\photo.", u"*.bmp", u"C:\\d\\photo.bmp"},
        {u" C:\\d\\ photo  ", u"*.bmp", u"C:\\d\\photo.bmp"},
        {u"C:\\d\\Foto 02.01 .2027", u"*.bmp", u"C:\\d\\Foto 02.01 .2027.bmp"},
        {u"C:\\d\\", u"*.bmp", u"C:\\d\\"},
        {u"C:\\d\\photo", u"*.*", u"C:\\d\\photo"},
        {u"C:\\d\\photo", u"*", u"C:\\d\\photo"},
        {u"C:\\d\\photo", u"bmp", u"C:\\d\\photo"},
        {u"C:\\d\\photo", nullptr, u"C:\\d\\photo"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CleanPathWithExtensionW(r.path, r.pattern, known), r.stored) << Narrow(r.path);
    }
}

// ---- a path that lost the end of the typed name ---------------------------------------------

TEST(NameExtension, ResolvedPathCut) {
    struct Row {
        const char* path;
        const char* field;
        std::size_t full;
        bool cut;
    };
    const Row rows[] = {
        {"C:\\d\\nnnnn", "nnnnnnnn.jpg", 10, true},
        {"C:\\dir", "photo.jpg", 6, true},             // cut in the folder
        {"C:\\d\\photo.jpg", "photo.jpg", 14, false},  // full, and whole
        {"c:\\d\\photo.jpg", "Photo.JPG", 14, false},  // the old style's small letters
        {"C:\\d\\photo .jpg", "  photo .jpg ", 15, false},
        {"C:\\d\\photo.jpg", "sub\\photo.jpg", 14, false},
        {"C:\\d\\nnnnn", "nnnnnnnn.jpg", 11, false},  // the buffer was not full
        {"C:\\d\\nnnnn", "", 10, false},              // the field tells nothing
        {"C:\\d\\nnnnn", "   ", 10, false},
        {"C:\\d\\\x95\\", "\x95\\\x95\\", 7, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ResolvedPathCut(r.path, r.field, r.full, Cp932Lead), r.cut)
            << r.path << " for " << r.field;
    }
    EXPECT_FALSE(ResolvedPathCut(nullptr, "photo", 0, nullptr));
    EXPECT_FALSE(ResolvedPathCut("C:\\d\\photo", nullptr, 0, nullptr));
}
