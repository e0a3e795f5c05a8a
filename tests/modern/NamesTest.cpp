// What the modern dialog does with the name: the clean-up of blanks (folders untouched), the
// overwrite question about the cleaned name, a typed extension that names another listed type,
// and folders and names outside the Western code page, checked on disk.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ModernTestSupport.h"
#include "NameRows.h"
#include "RegisteredExtension.h"

using namespace moderntest;
using uidriver::Script;

namespace {

using moderntest::operator<<;

// ---- the clean-up of blanks -----------------------------------------------------------------

struct CleanCase {
    const char* name;
    const wchar_t* subfolder;  // made in the test's folder; NULL: the name goes there
    const wchar_t* typed;      // the name typed (after the folder, when there is one)
    const wchar_t* saved;      // the path handed back, after the test's folder
};

class CleanUp : public ::testing::TestWithParam<CleanCase> {};

// Blanks at the ends, after the last '\' and before the file name's last '.' go; a folder keeps
// its blanks and dots.
TEST_P(CleanUp, BlanksOfTheNameGoFoldersStay) {
    const CleanCase& c = GetParam();
    OwnFolder folder;
    std::wstring typed = c.typed;
    if (c.subfolder != NULL) {
        ASSERT_TRUE(CreateDirectoryW((folder / c.subfolder).c_str(), NULL));
        typed = folder / c.subfolder + L"\\" + typed;
    }
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFolder = folder.c_str();
    Script s;
    s.SetFileName(typed).Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.path, folder / c.saved) << Utf8(r.path);
    EXPECT_EQ(r.r.nFileType, 2);
    EXPECT_TRUE(s.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, CleanUp,
    ::testing::Values(CleanCase{"BeforeTheDot", NULL, L"photo  .bmp", L"photo.bmp"},
                      CleanCase{"AtTheEnds", NULL, L"  photo.bmp  ", L"photo.bmp"},
                      CleanCase{"Everywhere", NULL, L" photo .bmp ", L"photo.bmp"},
                      CleanCase{"InsideKept", NULL, L"my photo.bmp", L"my photo.bmp"},
                      CleanCase{"FolderKept", L"old dir .bak", L" photo .bmp",
                                L"old dir .bak\\photo.bmp"}),
    [](const ::testing::TestParamInfo<CleanCase>& i) { return std::string(i.param.name); });

// A cleaned name that names an existing file, with the overwrite question asked for: the cleaned
// name goes back into the field and the dialog stays open; the next confirmation gets the
// platform's own question about it. Without the question asked for, it saves at once.
TEST(CleanUpOverwrite, CleanedNameOfAnExistingFileGetsTheQuestion) {
    for (bool prompt : {true, false}) {
        SCOPED_TRACE(prompt ? "IMAGESAVE_OVERWRITE_PROMPT" : "no overwrite prompt");
        OwnFolder folder;
        ASSERT_TRUE(WriteFileAt(folder / L"photo.bmp", "old"));
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.pszFolder = folder.c_str();
        o.dwFlags = prompt ? IMAGESAVE_OVERWRITE_PROMPT : 0;
        Script s;
        s.SetFileName("photo .bmp").Confirm();
        if (prompt) {
            s.Do([](Script& d) {
                 EXPECT_TRUE(IsWindowVisible(d.Dialog()));
                 EXPECT_TRUE(d.Boxes().empty());
                 EXPECT_EQ(d.Text(d.FileNameField()), "photo.bmp");
             })
                .AnswerBoxes({IDNO})
                .Confirm()
                .Do([](Script& d) {
                    EXPECT_TRUE(IsWindowVisible(d.Dialog()));
                    EXPECT_EQ(d.Boxes().size(), 1u);
                })
                .AnswerBoxes({IDYES})
                .Confirm();
        }
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.path, folder / L"photo.bmp");
        EXPECT_EQ(s.Boxes().size(), prompt ? 2u : 0u);
        EXPECT_EQ(s.UnexpectedBoxes(), 0);
        for (const uidriver::MessageBoxRecord& b : s.Boxes()) EXPECT_EQ(b.owner, s.Dialog());
    }
}

// A name with an extension of its own that the platform does not keep (holiday.xyz with .xyz
// registered, photo.jpeg, to which Wine appends the type's first extension) resolves to another
// file than the one named: the overwrite question about it is the DLL's, with the warning icon and
// No the default button (Wine's own has Yes), so that Enter never replaces a file; No keeps the
// dialog open.
TEST(OwnOverwriteQuestion, AboutTheNameAsTyped) {
    const kit::RegisteredExtension registered(".xyz");
    ASSERT_TRUE(registered.Registered());
    const struct {
        int entry;
        const wchar_t* name;
        const char* question;
    } rows[] = {
        {0, L"holiday.xyz", "holiday.xyz already exists.\nDo you want to replace it?"},
        {2, L"photo.jpeg", "photo.jpeg already exists.\nDo you want to replace it?"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Utf8(row.name));
        OwnFolder folder;
        ASSERT_TRUE(WriteFileAt(folder / row.name, "old"));
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.pszFolder = folder.c_str();
        o.nFilterIndex = static_cast<UINT>(row.entry + 1);
        o.dwFlags = IMAGESAVE_OVERWRITE_PROMPT;
        Script s;
        s.SetFileName(std::wstring(row.name))
            .AnswerBoxes({IDNO})
            .Confirm()
            .Do([](Script& d) {
                EXPECT_TRUE(IsWindowVisible(d.Dialog()));
                EXPECT_EQ(d.Boxes().size(), 1u);
            })
            .AnswerBoxes({IDYES})
            .Confirm();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.path, folder / row.name);
        ASSERT_EQ(s.Boxes().size(), 2u);
        for (const uidriver::MessageBoxRecord& b : s.Boxes()) {
            EXPECT_EQ(b.text, row.question);
            EXPECT_EQ(b.caption, "Confirm Save As");
            EXPECT_EQ(b.owner, s.Dialog());
            EXPECT_EQ(b.icon, LoadIconA(NULL, IDI_WARNING));
            EXPECT_EQ(b.defaultButton, IDNO);
            EXPECT_FALSE(b.unexpected);
        }
        EXPECT_EQ(s.Boxes()[0].answer, IDNO);
        EXPECT_EQ(s.Boxes()[1].answer, IDYES);
    }
}

// Confirms the name the field shows, the path `named`, of the Windows Bitmap type: a name without
// an extension gets .bmp; where that leaves the path no room, the file name message keeps the
// dialog open, and the name four characters shorter (Backspace at its end) saves. The path the
// host gets, and in *boxes the messages that come.
std::wstring ConfirmWithTheExtension(Script& s, const std::wstring& named, size_t* boxes) {
    const bool hasExtension = named.size() >= 4 && named.compare(named.size() - 4, 4, L".bmp") == 0;
    const bool fits = hasExtension || named.size() + 4 <= MAX_PATH - 1;
    *boxes = fits ? 0 : 1;
    if (!fits) {
        s.AnswerBoxes({IDOK}).Confirm().Do([](Script& d) {
            ASSERT_EQ(d.Boxes().size(), 1u);
            EXPECT_EQ(d.Boxes()[0].text, texts::kFileNameTooLong);
            EXPECT_EQ(d.Boxes()[0].caption, texts::kFileNameError);
            EXPECT_TRUE(IsWindowVisible(d.Dialog()));
        });
        s.Key(1152, VK_END).Type(1152, "\b\b\b\b");
    }
    s.Confirm();
    if (hasExtension) return named;
    return (fits ? named : named.substr(0, named.size() - 4)) + L".bmp";
}

// No typed or pasted name reaches Wine's failure on a long path (its dialog crashes inside
// comdlg32 from a path of about 269 characters): the name field takes what fits after the current
// folder in a path of 259 characters, so that Save hands back the path the field showed with the
// type's extension, and the dialog answers and closes as usual, in a shallow folder and in one 200
// characters deep. Where the extension leaves a name cut by the field no room, the file name
// message says so, and the name four characters shorter saves.
TEST(LongPath, TheFieldTakesWhatFitsAfterTheFolder) {
    struct Row {
        const char* what;
        size_t length;  // of the text typed or pasted
        bool paste;
        bool deep;
    };
    const Row rows[] = {
        {"a name that fits, typed", 40, false, false},
        {"262 characters typed", 262, false, false},
        {"300 pasted", 300, true, false},
        {"540 pasted", 540, true, false},
        {"2000 pasted", 2000, true, false},
        {"300 pasted, 200 deep", 300, true, true},
        {"2000 pasted, 200 deep", 2000, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OwnFolder folder;
        std::wstring dir = folder.Path();
        if (row.deep) {
            dir += L"\\" + std::wstring(200 - dir.size() - 1, L'd');
            ASSERT_TRUE(CreateDirectoryW(dir.c_str(), NULL));
        }
        const size_t limit = MAX_PATH - 1 - dir.size() - 1;
        const std::string name = std::string(row.length - 4, 'p') + ".bmp";
        const std::wstring fitting(std::min(row.length, limit), L'p');  // what the field takes
        const std::wstring shown =
            row.length <= limit ? std::wstring(name.begin(), name.end()) : fitting;
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.pszFolder = dir.c_str();
        o.pszFileName = L"";
        Script s;
        if (row.paste) {
            s.Paste(1152, name);
        } else {
            s.SetFileName(std::wstring(name.begin(), name.end()));
        }
        s.Do([&shown](Script& d) { EXPECT_EQ(d.WideText(d.FileNameField()), shown); });
        size_t boxes = 0;
        const std::wstring expected = ConfirmWithTheExtension(s, dir + L"\\" + shown, &boxes);
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_EQ(s.Boxes().size(), boxes);
        EXPECT_EQ(r.path, expected) << r.path.size() << " characters";
        EXPECT_LE(r.path.size(), static_cast<size_t>(MAX_PATH - 1));
    }
}

// The limit follows the folder: the dialog opens in a shallow folder and the user moves into one
// 200 characters deep (its path typed and confirmed, as a user goes there); a name then typed or
// pasted is cut to what fits after the deep folder, and Save hands back the path the field showed
// with the type's extension, once the name is four characters shorter.
TEST(LongPath, TheFieldFollowsAFolderChange) {
    for (bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "pasted" : "typed");
        OwnFolder folder;
        const std::wstring deep =
            folder.Path() + L"\\" + std::wstring(200 - folder.Path().size() - 1, L'd');
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), NULL));
        const size_t room = MAX_PATH - 1 - deep.size() - 1;
        // Longer than the room after the deep folder, shorter than the room after the shallow one.
        const std::string name = std::string(room, 'p') + ".bmp";
        const std::wstring fitting(room, L'p');
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.pszFolder = folder.c_str();
        o.pszFileName = L"";
        Script s;
        s.SetFileName(deep).Confirm();
        if (paste) {
            s.Paste(1152, name);
        } else {
            s.SetFileName(std::wstring(name.begin(), name.end()));
        }
        s.Do([&fitting](Script& d) { EXPECT_EQ(d.WideText(d.FileNameField()), fitting); });
        size_t boxes = 0;
        const std::wstring expected = ConfirmWithTheExtension(s, deep + L"\\" + fitting, &boxes);
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(s.Boxes().size(), boxes);
        EXPECT_EQ(r.path, expected) << Utf8(r.path);
    }
}

// ---- a typed extension that names another type ------------------------------------------------

struct ExtensionCase {
    const char* name;
    int chosen;            // the 0-based entry chosen before typing
    const wchar_t* typed;  // in the test's folder; a subfolder "my.gif" exists
    int switchedTo;        // the entry the dialog switches to and stays open; -1: saves at once
    int code;              // the code handed back
    const wchar_t* saved;  // the path after the test's folder
};

const IMAGESAVE_FILTER kFourTypes[] = {
    {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
    {L"GIF (*.gif)", L"*.gif", 6},
    {L"JPEG (*.jpg)", L"*.jpg;*.jpeg", 8},
    {L"JPEG File Interchange (*.jpg;*.jif)", L"*.jpg;*.jif", 1},
};

class TypedExtension : public ::testing::TestWithParam<ExtensionCase> {};

// The extension after the file name's last '.' is looked up in every entry's patterns, without
// regard to case: another entry's (the first such) becomes the chosen type, as if picked in the
// list, and the dialog stays open without a message; the next confirmation saves with its code.
TEST_P(TypedExtension, NamingAnotherTypeSwitchesToIt) {
    const ExtensionCase& c = GetParam();
    OwnFolder folder;
    ASSERT_TRUE(CreateDirectoryW((folder / L"my.gif").c_str(), NULL));
    IMAGESAVE_OPTIONS o = Options(kFourTypes);
    o.pszFolder = folder.c_str();
    o.nFilterIndex = static_cast<UINT>(c.chosen + 1);
    o.pszFileName = NULL;
    o.bCompressed = TRUE;
    Script s;
    const std::wstring typed = c.typed[0] == L'\\' ? folder.Path() + c.typed : c.typed;
    s.SetFileName(typed).Confirm();
    if (c.switchedTo >= 0) {
        const int code = kFourTypes[c.switchedTo].nFileType;
        s.Do([&, code](Script& d) {
             EXPECT_TRUE(IsWindowVisible(d.Dialog()));
             EXPECT_TRUE(d.Boxes().empty());
             EXPECT_EQ(d.ComboSel(1136), c.switchedTo);
             EXPECT_EQ(d.WideText(d.FileNameField()), typed);  // the name as typed
             // The new type's rule, from the states the chosen type's rule left.
             const ruletable::Expected at = ruletable::Expect(true, kFourTypes[c.chosen].nFileType,
                                                              StatesOf(24, true).checked);
             ExpectRule(Look(d), ruletable::Expect(true, code, at.checked));
         }).Confirm();
    }
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.r.nFileType, c.code);
    EXPECT_EQ(r.path, folder.Path() + L"\\" + c.saved) << Utf8(r.path);
    EXPECT_TRUE(s.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Extension, TypedExtension,
    ::testing::Values(
        ExtensionCase{"JpgWithBitmap", 0, L"picture.jpg", 2, 8, L"picture.jpg"},
        ExtensionCase{"UpperCase", 0, L"PICTURE.JPG", 2, 8, L"PICTURE.JPG"},
        ExtensionCase{"SecondOfAList", 1, L"photo.jpeg", 2, 8, L"photo.jpeg"},
        ExtensionCase{"OwnExtension", 0, L"picture.bmp", -1, 2, L"picture.bmp"},
        // Neither listed nor registered: the dialog's appended extension stays.
        ExtensionCase{"UnlistedExtension", 0, L"holiday.xyz", -1, 2, L"holiday.xyz.bmp"},
        ExtensionCase{"DotOfAFolder", 0, L"\\my.gif\\picture", -1, 2, L"my.gif\\picture.bmp"},
        ExtensionCase{"SharedFirstWins", 1, L"picture.jpg", 2, 8, L"picture.jpg"},
        ExtensionCase{"SharedByTheChosen", 3, L"picture.jpg", -1, 1, L"picture.jpg"},
        ExtensionCase{"OnlyInTheLater", 0, L"picture.jif", 3, 1, L"picture.jif"}),
    [](const ::testing::TestParamInfo<ExtensionCase>& i) { return std::string(i.param.name); });

// ---- names outside the Western code page ------------------------------------------------------

struct WideCase {
    const char* name;
    const wchar_t* subfolder;
    const wchar_t* file;
    int entry;   // the 0-based entry of the name's type
    bool typed;  // typed into the field, else the host's initial name
};

class WideNames : public ::testing::TestWithParam<WideCase> {};

// The path comes back exact in UTF-16, and the host writes its file there.
TEST_P(WideNames, PathIsExactAndTheFileLandsThere) {
    ASSERT_EQ(GetACP(), 1252u) << "these rows are for the Western code page";
    const WideCase& c = GetParam();
    OwnFolder folder;
    const std::wstring sub = folder / c.subfolder;
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), NULL));
    const IMAGESAVE_FILTER filters[] = {{L"JPEG (*.jpg)", L"*.jpg", 8},
                                        {L"GIF (*.gif)", L"*.gif", 6},
                                        {L"PNG (*.png)", L"*.png", 9}};
    IMAGESAVE_OPTIONS o = Options(filters);
    o.pszFolder = sub.c_str();
    o.nFilterIndex = 0;  // by the initial name's extension
    o.pszFileName = c.typed ? L"picture.jpg" : c.file;
    Script s;
    if (c.typed) s.ChooseType(c.entry).SetFileName(std::wstring(c.file));
    s.Do([&](Script& d) { EXPECT_EQ(d.WideText(d.FileNameField()), c.file); }).Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.path, sub + L"\\" + c.file) << Utf8(r.path);
    EXPECT_EQ(r.r.nFileType, filters[c.entry].nFileType);
    ASSERT_TRUE(WriteFileAt(r.path, "picture"));
    EXPECT_EQ(NamesIn(sub), std::vector<std::wstring>{c.file});
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::wstring>{c.subfolder});
}

INSTANTIATE_TEST_SUITE_P(
    Unicode, WideNames,
    ::testing::Values(WideCase{"GreekTyped", L"\u0395\u03b9\u03ba\u03cc\u03bd\u03b5\u03c2",
                               L"\u03b3\u03ac\u03c4\u03b1.jpg", 0, true},
                      WideCase{"CyrillicTyped", L"\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438",
                               L"\u043a\u043e\u0442.gif", 1, true},
                      WideCase{"JapaneseTyped", L"\u753b\u50cf", L"\u732b.png", 2, true},
                      WideCase{"GreekFromTheHost", L"\u0395\u03b9\u03ba\u03cc\u03bd\u03b5\u03c2",
                               L"\u03b3\u03ac\u03c4\u03b1.jpg", 0, false},
                      WideCase{"CyrillicFromTheHost",
                               L"\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438",
                               L"\u043a\u043e\u0442.gif", 1, false},
                      WideCase{"JapaneseFromTheHost", L"\u753b\u50cf", L"\u732b.png", 2, false}),
    [](const ::testing::TestParamInfo<WideCase>& i) { return std::string(i.param.name); });

// ---- names with dots: the name table ------------------------------------------------------------

// The kit's host list as the C interface takes it, and the table's rows in UTF-16: the classes'
// rows, then those outside the Western code page.
struct NameTable {
    std::vector<std::wstring> texts;
    std::vector<IMAGESAVE_FILTER> filters;
    std::vector<kit::NameRowW> rows;
    std::vector<std::u16string> rowTexts;

    NameTable() {
        auto wide = [](const char* a) { return std::wstring(a, a + std::strlen(a)); };
        texts.reserve(2 * std::size(kit::kNamePatterns));
        for (size_t i = 0; i < std::size(kit::kNamePatterns); ++i) {
            texts.push_back(wide(kit::kNameDescriptions[i]));
            texts.push_back(wide(kit::kNamePatterns[i]));
            filters.push_back({texts[2 * i].c_str(), texts[2 * i + 1].c_str(), kit::kNameCodes[i]});
        }
        rowTexts.reserve(4 * std::size(kit::kNameRows));
        auto keep = [this](const char* a) {
            rowTexts.emplace_back(a, a + std::strlen(a));
            return rowTexts.back().c_str();
        };
        for (const kit::NameRow& r : kit::kNameRows) {
            rows.push_back({keep(r.name), keep(r.extension), keep(r.changed), keep(r.saved),
                            r.switchesTo, r.switchesToW});
        }
        rows.insert(rows.end(), std::begin(kit::kNameRowsW), std::end(kit::kNameRowsW));
    }
};

const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// A type change keeps a '.' of the name itself and gives the name the type's extension, in the
// place of a real one, whatever Wine's dialog made of the name first.
TEST(NameTable, TypeChangeKeepsTheNameAndGivesItTheTypesExtension) {
    const kit::RegisteredExtension registered(kit::kRegisteredExtension);
    ASSERT_TRUE(registered.Registered());
    const NameTable table;
    OwnFolder folder;
    IMAGESAVE_OPTIONS o = Options(table.filters.data(), static_cast<UINT>(table.filters.size()));
    o.pszFolder = folder.c_str();
    Script s;
    for (const kit::NameRowW& row : table.rows) {
        // The DLL's timer sees the name typed before the type changes.
        s.ChooseType(kit::kNameBitmap).SetFileName(std::wstring(W(row.name))).Wait(kLinkWaitMs);
        s.ChooseType(kit::kNameJpeg).Do([&row](Script& d) {
            SCOPED_TRACE(Utf8(W(row.name)));
            EXPECT_EQ(d.WideText(d.FileNameField()), W(row.changed));
        });
    }
    s.Cancel();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

// A confirmed name without an extension has the chosen type's (Wine's dialog appends it, the DLL
// keeps it); one with an extension, listed or registered, keeps it (the DLL takes Wine's off
// again); one whose extension names another type switches to it first. The path is exact.
TEST(NameTable, ConfirmedNameGetsTheTypesExtension) {
    const kit::RegisteredExtension registered(kit::kRegisteredExtension);
    ASSERT_TRUE(registered.Registered());
    const NameTable table;
    for (const kit::NameRowW& row : table.rows) {
        SCOPED_TRACE(Utf8(W(row.name)));
        OwnFolder folder;
        const std::wstring dotted(std::begin(kit::kDottedFolder), std::end(kit::kDottedFolder) - 1);
        ASSERT_TRUE(CreateDirectoryW((folder / dotted).c_str(), NULL));
        IMAGESAVE_OPTIONS o =
            Options(table.filters.data(), static_cast<UINT>(table.filters.size()));
        o.pszFolder = folder.c_str();
        o.nFilterIndex = kit::kNameJpeg + 1;
        o.pszFileName = NULL;
        Script s;
        s.SetFileName(std::wstring(W(row.name))).Confirm();
        if (row.switchesToW >= 0) {
            s.Do([&row](Script& d) {
                 EXPECT_TRUE(IsWindowVisible(d.Dialog()));
                 EXPECT_TRUE(d.Boxes().empty());
                 EXPECT_EQ(d.ComboSel(1136), row.switchesToW);
             }).Confirm();
        }
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_TRUE(s.Boxes().empty());
        EXPECT_EQ(r.path, folder / W(row.saved)) << Utf8(r.path);
        const int entry = row.switchesToW >= 0 ? row.switchesToW : kit::kNameJpeg;
        EXPECT_EQ(r.r.nFileType, kit::kNameCodes[entry]);
    }
}

}  // namespace
