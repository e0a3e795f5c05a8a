// The bad-input table: what the host or the user can hand the dialog that it must take calmly.
// Each row is one test, and one line of the table under "The bad-input table" in docs/testing.md
// says what the dialog does. Host data is placed right before memory that cannot be read, so that
// a walk past the end of a filter text or a file-type table ends the test at once.
//
// The double-byte rows need the Shift-JIS code page (LC_ALL=ja_JP.UTF-8), the UTF-8 row the
// program's copy whose manifest makes UTF-8 the active code page; elsewhere they skip.
// The satellite rows start a small host (sessions_probe) in a folder beside the library and a
// satellite that lacks some of its resources.
#include <ImageSaveExt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "ProbeCheck.h"
#include "SessionSupport.h"
#include "TestPaths.h"

namespace {

using dialogtest::ExpectedTemplate;
using dialogtest::ExplorerStyle;
using dialogtest::RunDialog;
using dialogtest::SamePath;
using dialogtest::TestImageSave;
using dialogtest::TestImageSaveExt;
using sessions::Guarded;
using sessions::ReadScreen;
using sessions::Screen;
using sessions::TextOf;
using uidriver::Script;

// The running test's own folder.
std::string Folder() { return sessions::ScratchFolder(); }

std::string FileIn(const std::string& name) { return Folder() + "\\" + name; }

// No attribute control can be used, and the check states are those the options gave.
void ExpectInactive(const Screen& s, bool checked24, bool compressed) {
    EXPECT_EQ(s.missing, "") << "controls the template lacks";
    for (bool b : s.sizeEnabled) EXPECT_FALSE(b);
    for (bool b : s.enabled) EXPECT_FALSE(b);
    EXPECT_EQ(s.checked[2], checked24);
    EXPECT_EQ(s.checked[4], compressed);
    if (s.hasPercent) {
        for (bool b : s.percentVisible) EXPECT_FALSE(b);
    }
}

// The entries of the file-type list.
std::vector<std::string> Entries(Script& s) {
    std::vector<std::string> entries;
    const int n = static_cast<int>(::SendMessageA(s.Find(cmb1), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) entries.push_back(s.ComboText(cmb1, i));
    return entries;
}

// ---- Filter lists and file-type tables ------------------------------------------------------

// No filter list at all, or an empty one, with a table: no entry, so no element of the table is
// ever read (the table has none: reading one faults), before, during and after the modal run.
void NoEntries(const char* list) {
    Guarded guard;
    int* table = guard.Table({});
    TestImageSaveExt dlg(640, 480, 24, 1, NULL, "photo.jpg", OFN_HIDEREADONLY, list, table);
    EXPECT_EQ(dlg.TemplateId(), ExpectedTemplate(false));
    EXPECT_EQ(dlg.GetImageCompress(), 1);
    Script s;
    s.Do([&dlg](Script& sc) {
        EXPECT_TRUE(Entries(sc).empty());
        EXPECT_EQ(dlg.m_nSelectedFileType, -1);
        EXPECT_EQ(std::string(dlg.m_strFileType), "");
        ExpectInactive(ReadScreen(dlg.m_hWnd, false), true, true);
        EXPECT_EQ(dlg.GetImageCompress(), 1);
    });
    s.SetFileName(FileIn("no-entries.img")).Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_TRUE(s.Boxes().empty());
    EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), FileIn("no-entries.img")));
    EXPECT_EQ(dlg.GetSelectedFileType(), -1);
    EXPECT_EQ(dlg.GetImageCompress(), 1);
}

void NullFilterList() { NoEntries(NULL); }

void EmptyFilterList() {
    Guarded guard;
    NoEntries(guard.Text(""));
}

// One filter list with a table: what the dialog opens on, the entries the common dialog lists,
// the code and the name field (explorer style) after each type that is chosen, and the confirmed
// name handed back.
struct TypeChoice {
    int index;              // the entry chosen
    int code;               // the code it applies
    const char* field;      // the name field after it, in the explorer style
    const char* extension;  // the default extension it sends the explorer-style dialog, or none
    std::function<void(TestImageSaveExt&)> more;  // further checks after it, or none
};
struct ListRow {
    std::string list;
    std::vector<int> codes;
    int compressed;     // the compression flag given
    bool extended;      // the templates with the percentage and Transparent
    int initialFilter;  // the filter the dialog opens on
    int initialCode;    // the code it applies
    std::vector<std::string> entries;
    std::function<void(TestImageSaveExt&)> atOpen;  // further checks on the open dialog, or none
    std::vector<TypeChoice> choices;
    const char* confirmed;  // the name confirmed last, in the scratch folder
    int finalCode;          // GetSelectedFileType afterwards
    int finalCompress;      // GetImageCompress afterwards (INT_MIN: not read)
};

void RunListRow(const ListRow& row) {
    SCOPED_TRACE(row.list);
    Guarded guard;
    int* table = guard.Table(row.codes);
    TestImageSaveExt dlg(640, 480, 24, row.compressed, NULL, "photo.jpg", OFN_HIDEREADONLY,
                         guard.Text(row.list), table);
    EXPECT_EQ(dlg.TemplateId(), ExpectedTemplate(row.extended));
    EXPECT_EQ(dlg.m_nFilterIndex, row.initialFilter);
    dialogtest::DefaultExtensionSpy spy;
    ASSERT_TRUE(spy.Hooked());
    Script s;
    s.Do([&dlg, &row](Script& sc) {
        EXPECT_EQ(Entries(sc), row.entries);
        EXPECT_EQ(dlg.m_nFilterIndex, row.initialFilter);
        EXPECT_EQ(dlg.m_nSelectedFileType, row.initialCode);
        if (row.atOpen) row.atOpen(dlg);
    });
    using Spy = dialogtest::DefaultExtensionSpy;
    for (const TypeChoice& c : row.choices) {
        s.Do([](Script&) { Spy::s_sent.clear(); });
        s.ChooseType(c.index).Do([&dlg, &c](Script& sc) {
            SCOPED_TRACE(c.index);
            EXPECT_EQ(dlg.m_nSelectedFileType, c.code);
            if (ExplorerStyle()) {
                EXPECT_EQ(TextOf(sc.FileNameField()), c.field);
            }
            // Only the explorer-style dialog takes a default extension.
            if (ExplorerStyle() && c.extension != nullptr) {
                ASSERT_EQ(Spy::s_sent.size(), 1u);
                EXPECT_EQ(Spy::s_sent[0].extension, c.extension);
                EXPECT_EQ(Spy::s_sent[0].to, sc.Dialog());
            } else {
                EXPECT_TRUE(Spy::s_sent.empty()) << "sends no default extension";
            }
            if (c.more) c.more(dlg);
        });
    }
    s.SetFileName(FileIn(row.confirmed)).Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), FileIn(row.confirmed)));
    EXPECT_EQ(dlg.GetSelectedFileType(), row.finalCode);
    if (row.finalCompress != INT_MIN) {
        EXPECT_EQ(dlg.GetImageCompress(), row.finalCompress);
    }
}

// A list that does not end in "||": its last pattern ends where the text ends.
void ListWithoutFinalBar() {
    for (const char* text :
         {"Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|", "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg"}) {
        RunListRow({text,
                    {2, 8},
                    1,
                    true,
                    1,
                    8,
                    {"Bitmap (*.bmp)", "JPEG (*.jpg)"},
                    {},
                    {{0, 2, "photo.bmp", "bmp", {}}, {1, 8, "photo.jpg", "jpg", {}}},
                    "bar.jpg",
                    8,
                    100});
    }
}

// Descriptions of one byte end the library's walk of the list at once: the initial filter is the
// first, the plain templates serve, and an entry past the walk has no extension; the common dialog
// still lists every entry, and each one's code is applied when it is chosen.
void OneByteDescriptions() {
    const auto noSecondEntry = [](TestImageSaveExt& dlg) {
        EXPECT_STREQ(dlg.FindFilterByIndex(1), "");
    };
    // The entry has no extension, and the walk knows none for the name: it stays as it is.
    const auto jpegChosen = [](TestImageSaveExt& dlg) {
        EXPECT_EQ(std::string(dlg.m_strFileType), "J");
        const Screen now = ReadScreen(dlg.m_hWnd, false);
        EXPECT_EQ(now.missing, "");
        EXPECT_TRUE(now.enabled[2] && now.checked[2]);  // code 8: 24 bit only
        EXPECT_FALSE(now.enabled[0] || now.enabled[1] || now.enabled[3]);
    };
    RunListRow({"B|*.bmp|J|*.jpg||",
                {2, 8},
                1,
                false,
                0,
                2,
                {"B", "J"},
                noSecondEntry,
                {{1, 8, "photo.jpg", nullptr, jpegChosen}},
                "one-byte.img",
                8,
                INT_MIN});
}

// A pattern without '.' ends the walk too; choosing such an entry ("*", which matches any name)
// leaves the name as it is and tells the common dialog no default extension.
void PatternsWithoutDot() {
    RunListRow({"All files|*|Bitmap|*.bmp|JPEG|*.jpg||",
                {1, 2, 8},
                0,
                false,
                0,
                1,
                {"All files", "Bitmap", "JPEG"},
                {},
                {{1, 2, "photo.bmp", "bmp", {}}, {0, 1, "photo.bmp", nullptr, {}}},
                "no-dot.img",
                1,
                INT_MIN});
}

// No table: every type is without a code, in both classes; the sizes are never checked.
template <class Dlg>
void NoTableFor() {
    Dlg dlg(5000, 5000, 24, 1, NULL, "photo.t8", OFN_HIDEREADONLY, dialogtest::kManyTypes, NULL);
    Script s;
    for (int index : {8, 2, 6, 12}) {
        s.ChooseType(index).Do([&dlg, index](Script&) {
            SCOPED_TRACE(index);
            EXPECT_EQ(dlg.m_nFilterIndex, index);
            EXPECT_EQ(dlg.m_nSelectedFileType, -1);
            const Screen now = ReadScreen(dlg.m_hWnd, true);
            EXPECT_EQ(now.missing, "");
            for (bool b : now.enabled) EXPECT_FALSE(b);
            for (bool b : now.sizeEnabled) EXPECT_FALSE(b);
            EXPECT_TRUE(now.checked[2] && now.checked[4]);
        });
    }
    s.SetFileName(FileIn("no-table.img")).Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_TRUE(s.Boxes().empty()) << "no code, no size check";
    EXPECT_EQ(dlg.GetSelectedFileType(), -1);
    EXPECT_EQ(dlg.GetImageCompress(), 1);
}

void NullTable() {
    {
        SCOPED_TRACE("CImageSaveExt");
        NoTableFor<TestImageSaveExt>();
    }
    {
        SCOPED_TRACE("CImageSave");
        NoTableFor<TestImageSave>();
    }
}

// ---- Sizes, aspect terms and percentages from the host --------------------------------------

// A size the edits would never accept: shown as it is, kept while the user empties an edit (it
// cannot be put back), replaced by what the user types, checked against the limits as unsigned.
void HostSize(int size) {
    const char* lists[] = {dialogtest::kBmpTga, dialogtest::kBmpJpg};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        int codes[] = {2, 2};
        TestImageSaveExt dlg(size, size, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, list, codes);
        const std::string shown = std::to_string(size);
        const bool large = static_cast<unsigned>(size) > 3000u;
        Script s;
        s.Do([&dlg, &shown, size](Script& sc) {
            EXPECT_EQ(TextOf(sc.Find(IDC_IMAGE_WIDTH)), shown);
            EXPECT_EQ(TextOf(sc.Find(IDC_IMAGE_HEIGHT)), shown);
            EXPECT_EQ(dlg.m_nImageWidth, size);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
        s.Replace(IDC_IMAGE_HEIGHT, "");
        s.Do([&dlg, &shown, size](Script& sc) {
            // Below 1 there is nothing to put back: the edit stays empty and the option keeps it.
            EXPECT_EQ(TextOf(sc.Find(IDC_IMAGE_HEIGHT)), size >= 1 ? shown : std::string());
            EXPECT_EQ(dlg.m_nImageHeight, size);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
            // The host's size while the dialog is open: shown again, nothing loops.
            CSize again(size, size);
            dlg.SetImageSize(again);
            EXPECT_EQ(TextOf(sc.Find(IDC_IMAGE_HEIGHT)), shown);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
        s.Replace(IDC_IMAGE_WIDTH, "5");
        s.Do([&dlg](Script&) { EXPECT_EQ(dlg.m_nImageWidth, 5); });
        s.Click(IDC_TRUE_COLOR);
        if (large) s.AnswerBoxes({IDOK});
        s.SetFileName(FileIn("size.img")).Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        ASSERT_EQ(s.Boxes().size(), large ? 1u : 0u);
        if (large) {
            EXPECT_EQ(s.Boxes()[0].caption, texts::kResourceWarning);
        }
        const CSize& result = dlg.GetImageSize();
        EXPECT_EQ(result.cx, 5);
        EXPECT_EQ(result.cy, size);
    }
}

void SizeZero() { HostSize(0); }
void SizeMinusOne() { HostSize(-1); }
void SizeIntMax() { HostSize(INT_MAX); }

// Aspect terms at the ends of their range: a partner below 1 leaves the other edit as it was, one
// beyond the int range is kept at INT_MAX.
struct AspectCase {
    unsigned x, y;
    int edit;
    const char* typed;
    int partner;  // the other edit's value afterwards; 0: unchanged
};

void ExpectAspect(const std::vector<AspectCase>& cases) {
    int codes[] = {2, 2};
    TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, dialogtest::kBmpTga,
                         codes);
    Script s;
    for (const AspectCase& c : cases) {
        auto before = std::make_shared<std::string>();
        const int other = c.edit == IDC_IMAGE_WIDTH ? IDC_IMAGE_HEIGHT : IDC_IMAGE_WIDTH;
        s.Do([&dlg, c, before, other](Script& sc) {
            dlg.SetAspectRatioFilter(c.x, c.y);
            *before = TextOf(sc.Find(other));
        });
        s.Replace(c.edit, c.typed);
        s.Do([&dlg, c, before, other](Script& sc) {
            SCOPED_TRACE(std::to_string(c.x) + ":" + std::to_string(c.y) + " typed " + c.typed);
            const std::string expected = c.partner == 0 ? *before : std::to_string(c.partner);
            EXPECT_EQ(TextOf(sc.Find(other)), expected);
            EXPECT_EQ(other == IDC_IMAGE_WIDTH ? dlg.m_nImageWidth : dlg.m_nImageHeight,
                      std::stoi(expected));
            EXPECT_EQ(TextOf(sc.Find(c.edit)), c.typed);
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
    }
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

void AspectTermZero() {
    ExpectAspect({
        {0, 4294967295u, IDC_IMAGE_WIDTH, "123", 0},  // no width term: no link
        {0, 4294967295u, IDC_IMAGE_HEIGHT, "456", 0},
        {4294967295u, 0, IDC_IMAGE_WIDTH, "789", 0},  // a height term of 0 gives 0: refused
        {4294967295u, 0, IDC_IMAGE_HEIGHT, "321", 0},
    });
}

void AspectTermMax() {
    ExpectAspect({
        {4294967295u, 4294967295u, IDC_IMAGE_WIDTH, "777", 777},
        {4294967295u, 1, IDC_IMAGE_WIDTH, "9999", 0},         // 9999 / 4294967295: below 1
        {4294967295u, 1, IDC_IMAGE_HEIGHT, "9999", INT_MAX},  // beyond the int range
        {1, 4294967295u, IDC_IMAGE_WIDTH, "2", INT_MAX},
        {1, 4294967295u, IDC_IMAGE_HEIGHT, "9999", 0},
    });
}

// A percentage or a compression flag out of range from the host: the percentage is kept within 0
// to 100 in the option, the edit and the slider; the flag is stored as it came and counts as on.
void HostPercent(int value) {
    int codes[] = {2, 8};
    TestImageSaveExt dlg(640, 480, 24, value, NULL, "photo.bmp", OFN_HIDEREADONLY,
                         dialogtest::kBmpJpg, codes);
    EXPECT_EQ(dlg.GetImageCompress(), value);  // code 2: the flag
    dlg.SetCompressPercent(value);             // no window yet: stored within range
    const int limited = value < 0 ? 0 : 100;
    EXPECT_EQ(dlg.GetCompressPercent(), limited);
    dlg.SetCompressPercent(50);
    Script s;
    s.Do([](Script& sc) { EXPECT_EQ(sc.Checked(IDC_COMPRESSED), 1); });
    s.ChooseType(1).Do([&dlg, value, limited](Script& sc) {
        EXPECT_TRUE(sc.IsVisible(IDC_COMPRESS_SLIDER));
        EXPECT_EQ(dlg.m_bCompressed, value);
        dlg.SetCompressPercent(value);
        EXPECT_EQ(dlg.m_nCompressPercent, limited);
        EXPECT_EQ(TextOf(sc.Find(IDC_COMPRESS_PERCENT)), std::to_string(limited));
        EXPECT_EQ(sc.SliderPos(IDC_COMPRESS_SLIDER), limited);
    });
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
    EXPECT_EQ(dlg.GetCompressPercent(), limited);
    EXPECT_EQ(dlg.GetImageCompress(), limited);  // code 8: the percentage
    EXPECT_EQ(dlg.m_bCompressed, value);

    // Until a name is accepted: that reads Compressed back from its box, as 1.
    Script again;
    again.ChooseType(0).Do([&dlg, value](Script& sc) {
        EXPECT_EQ(sc.Checked(IDC_COMPRESSED), 1);
        EXPECT_EQ(dlg.GetImageCompress(), value);  // code 2: the flag as it came
    });
    again.SetFileName(FileIn("percent.bmp")).Confirm();
    EXPECT_EQ(RunDialog(dlg, again), IDOK);
    EXPECT_EQ(dlg.m_bCompressed, 1);
    EXPECT_EQ(dlg.GetImageCompress(), 1);
    EXPECT_EQ(dlg.GetCompressPercent(), limited);
}

void PercentMinusOne() { HostPercent(-1); }
void PercentThousand() { HostPercent(1000); }

// ---- The modal run ---------------------------------------------------------------------------

// A second DoModal of the same object opens on the filter and with the options the first run
// ended with; a third one after a confirmation as well.
void SecondDoModal() {
    int codes[] = {2, 8};
    TestImageSaveExt dlg(640, 480, 24, 1, NULL, "photo.bmp", OFN_HIDEREADONLY, dialogtest::kBmpJpg,
                         codes);
    Script first;
    first.ChooseType(1)
        .Click(IDC_COMPRESSED)
        .Click(IDC_COMPRESSED)
        .Replace(IDC_COMPRESS_PERCENT, "42");
    first.Replace(IDC_IMAGE_WIDTH, "123").Cancel();
    EXPECT_EQ(RunDialog(dlg, first), IDCANCEL);
    EXPECT_EQ(dlg.GetCompressPercent(), 42);
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Script again;
        again.Do([&dlg](Script& sc) {
            EXPECT_EQ(dlg.m_nFilterIndex, 1);
            EXPECT_EQ(sc.ComboSel(cmb1), 1);
            EXPECT_EQ(dlg.m_nSelectedFileType, 8);
            EXPECT_EQ(TextOf(sc.Find(IDC_IMAGE_WIDTH)), "123");
            EXPECT_EQ(TextOf(sc.Find(IDC_COMPRESS_PERCENT)), "42");
            EXPECT_EQ(sc.SliderPos(IDC_COMPRESS_SLIDER), 42);
            EXPECT_TRUE(sc.IsVisible(IDC_COMPRESS_SLIDER));
            EXPECT_FALSE(dlg.m_bIgnoreSizeEdit);
        });
        again.SetFileName(FileIn("again.jpg")).Confirm();
        EXPECT_EQ(RunDialog(dlg, again), IDOK);
        EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), FileIn("again.jpg")));
        EXPECT_EQ(dlg.GetImageCompress(), 42);
        const CSize& size = dlg.GetImageSize();
        EXPECT_EQ(size.cx, 123);
    }
}

// ---- Long paths in the name field -----------------------------------------------------------

// The file name field's id in this style: cmb13 (explorer), edt1 (old).
int NameFieldId() { return ExplorerStyle() ? 1148 : 1152; }

// A folder of `length` bytes below the test's folder, made of segments of at most 100 bytes.
std::string DeepFolder(size_t length) {
    std::string folder = Folder();
    while (folder.size() + 1 < length) {
        folder += "\\" + std::string(std::min<size_t>(100, length - folder.size() - 1), 'd');
        ::CreateDirectoryA(folder.c_str(), NULL);
    }
    return folder;
}

// The bytes the name field takes in `folder`: a name joined to it with its '\' must stay within
// the host's buffer (`maxFile` bytes, 260 for the class library's own).
size_t FieldLimit(const std::string& folder, size_t maxFile = 260) {
    return maxFile - 1 - (folder.size() + 1);
}

// Confirms the name the field shows, the path `named` without an extension, of the Windows Bitmap
// type, in a buffer of `maxFile` bytes: the path gets the type's extension (.bmp). Where it then
// no longer fits, the file name message keeps the dialog open, and the name shortened by the
// extension's four bytes (Backspace at its end) saves. What the host gets back.
std::string ConfirmWithTheExtension(Script& s, const std::string& named, size_t maxFile = 260) {
    const bool fits = named.size() + 4 <= maxFile - 1;
    if (!fits) {
        const int field = NameFieldId();
        s.AnswerBoxes({IDOK}).Confirm().Do([](Script& sc) {
            ASSERT_EQ(sc.Boxes().size(), 1u);
            dialogtest::ExpectFileNameMessage(sc.Boxes()[0], sc.Dialog());
            EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
        });
        s.Key(field, VK_END).Type(field, "\b\b\b\b");
    }
    s.Confirm();
    return (fits ? named : named.substr(0, named.size() - 4)) + ".bmp";
}

// Pasted or typed, no name longer than the field takes reaches the common dialog: 300, 540 and
// 2000 bytes pasted are cut to what a path handed back can hold after the current folder, a byte
// typed past it is refused, and Save hands back what the field shows with the type's extension,
// in a shallow current folder and in one 200 bytes deep; where that extension leaves no room, the
// file name message says so. (Wine's explorer-style dialog itself crashes on Save with a path of
// about 264 bytes or more, typed whole or joined to its folder, before the library is asked.)
void LongPaths() {
    const std::vector<size_t> pasted = {300, 540, 2000};
    const std::string shallow = Folder();
    const std::string deep = DeepFolder(200);
    ASSERT_EQ(deep.size(), 200u);
    struct Case {
        std::string what, folder;
        bool whole;  // a whole path in the folder; else a name alone
    };
    const std::vector<Case> cases = {{"shallow folder, whole path", shallow, true},
                                     {"shallow folder, name alone", shallow, false},
                                     {"folder of 200 bytes, name alone", deep, false}};
    for (const Case& c : cases) {
        for (size_t length : pasted) {
            SCOPED_TRACE(c.what + ", " + std::to_string(length) + " bytes pasted");
            TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                                 dialogtest::kBmpTga, NULL);
            dlg.m_ofn.lpstrInitialDir = c.folder.c_str();
            const std::string prefix = c.whole ? c.folder + "\\" : "";
            const std::string text = prefix + std::string(length - prefix.size() - 4, 'n') + ".bmp";
            const std::string kept = text.substr(0, FieldLimit(c.folder));
            Script s;
            // The old-style field shows its text in small letters.
            s.Paste(NameFieldId(), text).Do([&kept](Script& sc) {
                EXPECT_TRUE(SamePath(TextOf(sc.FileNameField()), kept));
                EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
            });
            const std::string stored =
                ConfirmWithTheExtension(s, c.whole ? kept : c.folder + "\\" + kept);
            EXPECT_EQ(RunDialog(dlg, s), IDOK);
            EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), stored)) << dlg.GetPathName();
        }
    }

    // A folder typed and confirmed opens it; the field then takes what fits after that folder.
    {
        TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                             dialogtest::kBmpTga, NULL);
        dlg.m_ofn.lpstrInitialDir = shallow.c_str();
        const std::string kept(FieldLimit(deep), 'n');
        Script s;
        s.SetFileName(deep).Confirm().Paste(NameFieldId(), std::string(2000, 'n'));
        s.Do([&kept](Script& sc) { EXPECT_EQ(TextOf(sc.FileNameField()), kept); });
        const std::string stored = ConfirmWithTheExtension(s, deep + "\\" + kept);
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), stored)) << dlg.GetPathName();
    }

    // Typed: the byte past the limit is refused; a type change, and a host's smaller buffer, keep
    // the field within what fits.
    const size_t limit = FieldLimit(deep);
    TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, dialogtest::kBmpTga,
                         NULL);
    dlg.m_ofn.lpstrInitialDir = deep.c_str();
    Script s;
    s.SetFileName(std::string(limit, 'n')).Type(NameFieldId(), "x").Do([limit](Script& sc) {
        EXPECT_EQ(TextOf(sc.FileNameField()), std::string(limit, 'n'));
    });
    if (ExplorerStyle()) {
        // The name gets the new type's extension in place of its last bytes.
        s.ChooseType(1).Key(NameFieldId(), VK_END).Type(NameFieldId(), "x").Do([limit](Script& sc) {
            EXPECT_EQ(TextOf(sc.FileNameField()), std::string(limit - 4, 'n') + ".tga");
        });
    }
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);

    char buffer[100] = "photo.bmp";
    TestImageSaveExt small(640, 480, 24, 0, NULL, NULL, OFN_HIDEREADONLY, dialogtest::kBmpTga,
                           NULL);
    small.m_ofn.lpstrFile = buffer;
    small.m_ofn.nMaxFile = sizeof buffer;
    small.m_ofn.lpstrInitialDir = shallow.c_str();
    const std::string kept(FieldLimit(shallow, sizeof buffer), 'n');
    Script t;
    t.Paste(NameFieldId(), std::string(300, 'n')).Do([&kept](Script& sc) {
        EXPECT_EQ(TextOf(sc.FileNameField()), kept);
    });
    const std::string inBuffer = ConfirmWithTheExtension(t, shallow + "\\" + kept, sizeof buffer);
    EXPECT_EQ(RunDialog(small, t), IDOK);
    EXPECT_TRUE(SamePath(buffer, inBuffer)) << buffer;

    // A host's initial name that does not fit after its initial folder: the explorer-style field
    // cuts it when the folder is shown, the extension kept; the old-style field shows it whole, and
    // Save gets the file name message for the name completed with the folder.
    const std::string initial = std::string(96, 'n') + ".bmp";
    TestImageSaveExt opened(640, 480, 24, 0, NULL, initial.c_str(), OFN_HIDEREADONLY,
                            dialogtest::kBmpTga, NULL);
    opened.m_ofn.lpstrInitialDir = deep.c_str();
    Script u;
    const std::string shown = ExplorerStyle() ? std::string(limit - 4, 'n') + ".bmp" : initial;
    u.Do([&shown](Script& sc) { EXPECT_TRUE(SamePath(TextOf(sc.FileNameField()), shown)); });
    dialogtest::ExpectConfirmation(opened, u, !ExplorerStyle(), deep + "\\" + shown);
}

// ---- Double-byte names -----------------------------------------------------------------------

// A name typed and confirmed, and the path the dialog must store for it.
struct TypedName {
    std::string typed, stored;
};

// Each name confirmed in a dialog of its own; the path compared without regard to case, or byte for
// byte when `exact` in the explorer style (the old-style dialog hands paths over in small letters,
// the folder's included).
void ExpectStoredNames(const std::vector<TypedName>& rows, bool exact) {
    for (const TypedName& row : rows) {
        TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                             dialogtest::kBmpTga, NULL);
        Script s;
        s.SetFileName(row.typed).Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        if (exact && ExplorerStyle()) {
            EXPECT_EQ(std::string(dlg.GetPathName()), row.stored);
        } else {
            EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), row.stored)) << dlg.GetPathName();
        }
    }
}

bool ShiftJis() { return ::GetACP() == 932; }

// Shift-JIS characters whose second byte is 0x5C, the byte of '\': U+8868 and U+30BD.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

// The blanks after the last '\' are the ones after the folder's separator, not after a character
// that ends in 0x5C; the last '.' is searched the same way (no Shift-JIS trail byte is a '.').
void DoubleByteFileNames() {
    if (!ShiftJis()) GTEST_SKIP() << "needs the Shift-JIS code page (LC_ALL=ja_JP.UTF-8)";
    ExpectStoredNames(
        {
            {FileIn("  " + kHyo + kSo + ".bmp"), FileIn(kHyo + kSo + ".bmp")},
            {FileIn(kHyo + kSo + "  .bmp  "), FileIn(kHyo + kSo + ".bmp")},
            {FileIn("a" + kSo + " b.bmp"), FileIn("a" + kSo + " b.bmp")},
            // A '.' of the name itself: the type's extension follows it.
            {FileIn(kHyo + " 2027.01.02"), FileIn(kHyo + " 2027.01.02.bmp")},
            {FileIn(kSo + ".v1.2 "), FileIn(kSo + ".v1.2.bmp")},
        },
        false);
    // A type change puts the extension in the place of the one after the file name's last whole
    // '.'; a name without one, and one that ends in a character with the trail byte 0x5C, gets it
    // appended.
    if (!ExplorerStyle()) return;
    struct Field {
        std::string typed, shown;
    };
    const std::vector<Field> fields = {
        {"photo" + kSo + ".bmp", "photo" + kSo + ".tga"},
        {kHyo + kSo, kHyo + kSo + ".tga"},
        // The '.' of a folder is not the extension's; a trail byte 0x5C is no folder's end.
        {"a.b\\" + kSo, "a.b\\" + kSo + ".tga"},
        {"a.b" + kHyo + "c", "a.b" + kHyo + "c.tga"},  // "b" + kHyo + "c" is no extension
        {"a" + kHyo + ".bmp", "a" + kHyo + ".tga"},
    };
    for (const Field& f : fields) {
        TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                             dialogtest::kBmpTga, NULL);
        Script s;
        s.SetFileName(f.typed).ChooseType(1).Do(
            [f](Script& sc) { EXPECT_EQ(TextOf(sc.FileNameField()), f.shown); });
        s.Cancel();
        EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
    }
}

// A description whose second byte of a character is 0x7C, the byte of '|', is one description.
void DoubleByteFilterDescriptions() {
    if (!ShiftJis()) GTEST_SKIP() << "needs the Shift-JIS code page (LC_ALL=ja_JP.UTF-8)";
    const std::string po = "\x83\x7C";  // U+30DD, second byte '|'
    const std::string list = po + " (*.bmp)|*.bmp|JPEG " + po + "|*.jpg||";
    Guarded guard;
    int* table = guard.Table({2, 8});
    TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, guard.Text(list),
                         table);
    EXPECT_EQ(dlg.m_nFilterIndex, 1);
    Script s;
    s.Do([&po](Script& sc) {
        EXPECT_EQ(Entries(sc), (std::vector<std::string>{po + " (*.bmp)", "JPEG " + po}));
    });
    s.ChooseType(0).Do([&dlg](Script&) { EXPECT_EQ(dlg.m_nSelectedFileType, 2); });
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

// ---- UTF-8 names ---------------------------------------------------------------------------------

bool Utf8() { return ::GetACP() == CP_UTF8; }

// UTF-8 characters of two and three bytes: γ (U+03B3), ά (U+03AC), 猫 (U+732B); U+00A0, the
// no-break space, which is no blank.
const std::string kGamma = "\xCE\xB3";
const std::string kGata = "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1";  // γάτα
const std::string kCat = "\xE7\x8C\xAB";
const std::string kNoBreak = "\xC2\xA0";

// In a host whose active code page is UTF-8 (its manifest says so), names are taken byte for
// byte and every cut keeps a character of two, three or four bytes whole: the blanks around a
// Greek name are removed and a no-break space is kept; a type change gives a Greek name the new
// extension; a host's long name that the explorer-style field cannot take is cut at opening
// before a whole character, its extension kept, and so is a file title the host's buffer cannot
// hold.
void Utf8FileNames() {
    if (!Utf8())
        GTEST_SKIP() << "needs the UTF-8 code page (the program's copy with that manifest)";
    ExpectStoredNames(
        {
            {FileIn("  " + kGata + "  .bmp  "), FileIn(kGata + ".bmp")},
            {FileIn(kGata + " " + kCat + ".bmp"), FileIn(kGata + " " + kCat + ".bmp")},
            {FileIn(kNoBreak + kGata + kNoBreak + ".bmp"),
             FileIn(kNoBreak + kGata + kNoBreak + ".bmp")},
        },
        true);

    // The file title in a host's buffer of 8 bytes: the name's first whole characters, 6 bytes.
    {
        char title[8] = "";
        TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                             dialogtest::kBmpTga, NULL);
        dlg.m_ofn.lpstrFileTitle = title;
        dlg.m_ofn.nMaxFileTitle = sizeof title;
        Script s;
        s.SetFileName(FileIn(kGata + ".bmp")).Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        EXPECT_EQ(std::string(title, strnlen(title, sizeof title)), kGata.substr(0, 6));
    }
    if (!ExplorerStyle()) return;

    // The explorer-style field shows a Greek name with the new type's extension.
    {
        TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                             dialogtest::kBmpTga, NULL);
        Script s;
        s.SetFileName(kGata + ".bmp").ChooseType(1).Do([](Script& sc) {
            EXPECT_EQ(TextOf(sc.FileNameField()), kGata + ".tga");
        });
        s.Cancel();
        EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
    }

    // A host's name too long for the field after a folder of 201 bytes (57 bytes left, 53 for the
    // stem): the field shows the whole characters that fit, which a cut by bytes would split.
    const std::string deep = DeepFolder(201);
    ASSERT_EQ(deep.size(), 201u);
    const size_t stem = FieldLimit(deep) - 4;
    for (const std::string& character : {kGamma, kCat}) {
        const std::string initial = [&character] {
            std::string name;
            for (int i = 0; i < 60; ++i) name += character;
            return name + ".bmp";
        }();
        const std::string shown =
            initial.substr(0, stem / character.size() * character.size()) + ".bmp";
        ASSERT_NE(stem % character.size(), 0u) << "a cut by bytes would keep it whole";
        TestImageSaveExt dlg(640, 480, 24, 0, NULL, initial.c_str(), OFN_HIDEREADONLY,
                             dialogtest::kBmpTga, NULL);
        dlg.m_ofn.lpstrInitialDir = deep.c_str();
        Script s;
        s.Do([&shown](Script& sc) { EXPECT_EQ(TextOf(sc.FileNameField()), shown); });
        s.Cancel();
        EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
    }

    // Typed, the field's limit counts characters (the platform's edit does so): 40 Greek letters
    // and the extension, 84 bytes, fit the 57 it takes there, and the path they make is longer
    // than the host's buffer. The confirmation gets the file name message and the dialog stays
    // open; nothing is handed back cut.
    std::string typed;
    for (int i = 0; i < 40; ++i) typed += kGamma;
    typed += ".bmp";
    TestImageSaveExt dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, dialogtest::kBmpTga,
                         NULL);
    dlg.m_ofn.lpstrInitialDir = deep.c_str();
    Script s;
    s.SetFileName(typed).Do([&typed](Script& sc) { EXPECT_EQ(TextOf(sc.FileNameField()), typed); });
    s.AnswerBoxes({IDOK}).Confirm().Do([](Script& sc) {
        ASSERT_EQ(sc.Boxes().size(), 1u);
        EXPECT_EQ(sc.Boxes()[0].text, texts::kFileNameTooLong);
        EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
    });
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

// ---- Satellites that lack resources ------------------------------------------------------------

using probeio::Report;

// Starts the probe in a fresh folder beside the library and the satellite, with this program's
// dialog style, and reads its report. A probe that does not end in time is a failure.
Report RunProbe(const char* satellite) {
    const std::string folder = dialogtest::TempFolder() + "\\satellite-" + satellite;
    ::CreateDirectoryA(folder.c_str(), NULL);
    const std::string bin = restest::FolderOf();
    // The probe's name gives it this program's Windows version, as the test runner does.
    const std::string probe = ExplorerStyle() ? "sessions_probe.exe" : "sessions_probe-nt351.exe";
    if (!ExplorerStyle()) {
        HKEY key = NULL;
        const std::string path = "Software\\Wine\\AppDefaults\\" + probe;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL,
                              &key, NULL) == ERROR_SUCCESS) {
            ::RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("nt351"), 6);
            ::RegCloseKey(key);
        }
    }
    const struct {
        std::string from, to;
    } files[] = {
        {bin + "imagesave.dll", "imagesave.dll"},
        {bin + "afxlite.dll", "afxlite.dll"},
        {bin + "orvane.dll", "orvane.dll"},
        {bin + "sessions_probe.exe", probe},
        {restest::IncompleteSatellitePath(satellite), "TavrinInt.dll"},
    };
    for (const auto& f : files) {
        EXPECT_TRUE(::CopyFileA(f.from.c_str(), (folder + "\\" + f.to).c_str(), FALSE)) << f.from;
    }

    const std::string command = "\"" + folder + "\\" + probe + "\" \"" + Folder() + "\"";
    const Report report = probeio::RunChecked(std::wstring(), probeio::Widen(command, CP_ACP),
                                              probeio::Widen(folder, CP_ACP), NULL, 60000);
    for (const auto& f : files) ::DeleteFileA((folder + "\\" + f.to).c_str());
    ::RemoveDirectoryA(folder.c_str());
    return report;
}

const char kEnglishDepth[] = "256 Color (8 bit)";

// A satellite that lacks a template is not taken: every dialog opens on the library's own
// resources, in both styles, and its messages have the library's texts.
void SatelliteWithoutTemplates() {
    Report r = RunProbe("NoExtendedTemplates");
    EXPECT_EQ(r["explorer"], ExplorerStyle() ? "1" : "0");
    for (const char* run : {"plain", "extended", "extended_again"}) {
        SCOPED_TRACE(run);
        const std::string name = run;
        EXPECT_EQ(r[name + "_result"], std::to_string(IDCANCEL)) << "the script cancels";
        EXPECT_EQ(r[name + "_error"], "0");
        EXPECT_EQ(r[name + "_opened"], "1");
        EXPECT_EQ(r[name + "_depth"], kEnglishDepth);
    }
    EXPECT_EQ(r["warning_result"], std::to_string(IDOK));
    EXPECT_EQ(r["warning_caption"], texts::kResourceWarning);
    EXPECT_TRUE(SamePath(r["warning_path"], FileIn("probe.bmp"))) << r["warning_path"];
}

// A satellite that lacks a string is not taken either: the warning and the file name message
// show the library's texts.
void SatelliteWithoutStrings() {
    Report r = RunProbe("NoWarningStrings");
    EXPECT_EQ(r["plain_opened"], "1");
    EXPECT_EQ(r["extended_opened"], "1");
    EXPECT_EQ(r["extended_depth"], kEnglishDepth);
    EXPECT_EQ(r["warning_shown"], "1");
    EXPECT_EQ(r["warning_text"], texts::kLargeImageWarning);
    EXPECT_EQ(r["warning_caption"], texts::kResourceWarning);
    EXPECT_EQ(r["warning_buttons"], "OKCancel");
    EXPECT_EQ(r["warning_result"], std::to_string(IDOK));
    EXPECT_TRUE(SamePath(r["warning_path"], FileIn("probe.bmp"))) << r["warning_path"];
    if (ExplorerStyle()) {
        EXPECT_EQ(r["message_shown"], "1");
        EXPECT_EQ(r["message_caption"], texts::kFileNameError);
        EXPECT_EQ(r["boxes"], "3");
    } else {
        EXPECT_EQ(r["boxes"], "1");
    }
}

// ---- The table ---------------------------------------------------------------------------------

struct Row {
    const char* name;
    void (*run)();
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    {"NullFilterList", &NullFilterList},
    {"EmptyFilterList", &EmptyFilterList},
    {"ListWithoutFinalBar", &ListWithoutFinalBar},
    {"OneByteDescriptions", &OneByteDescriptions},
    {"PatternsWithoutDot", &PatternsWithoutDot},
    {"NullTable", &NullTable},
    {"SizeZero", &SizeZero},
    {"SizeMinusOne", &SizeMinusOne},
    {"SizeIntMax", &SizeIntMax},
    {"AspectTermZero", &AspectTermZero},
    {"AspectTermMax", &AspectTermMax},
    {"PercentMinusOne", &PercentMinusOne},
    {"PercentThousand", &PercentThousand},
    {"SecondDoModal", &SecondDoModal},
    {"LongPaths", &LongPaths},
    {"DoubleByteFileNames", &DoubleByteFileNames},
    {"DoubleByteFilterDescriptions", &DoubleByteFilterDescriptions},
    {"Utf8FileNames", &Utf8FileNames},
    {"SatelliteWithoutTemplates", &SatelliteWithoutTemplates},
    {"SatelliteWithoutStrings", &SatelliteWithoutStrings},
};

class BadInput : public ::testing::TestWithParam<Row> {};

TEST_P(BadInput, HasADefinedOutcome) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
