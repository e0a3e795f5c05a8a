// Choosing another file type: what is recorded, what the file name field shows, and the reports
// of a type that names no filter.
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "FieldEditRows.h"
#include "ReactsSupport.h"

namespace {

using dialogtest::ExplorerStyle;
using dialogtest::RunDialog;
using imagesave::FieldEdit;
using reacts::Ext;
using reacts::HasFocus;
using reacts::Selection;
using uidriver::Script;

constexpr const char* kFilters = kit::kFieldEditFilters;
const char* const kDescriptions[] = {"Windows Bitmap", "GIF",       "JPEG",
                                     "Archive",        "All files", "Anything"};
int kCodes[] = {1, 6, 8, 2, 1, 1};
// What the old-style dialog's field shows once the library has seen the pattern the dialog put
// there: the first extension, or a wildcard pattern as it is.
const char* const kFieldExtensions[] = {".bmp", ".gif", ".jpg", ".tar.gz", "*.*", "*"};

// The filter patterns of kFilters, by index.
const char* const kPatterns[] = {"*.bmp", "*.gif", "*.jpg;*.jpeg", "*.tar.gz", "*.*", "*"};

// One row of the shared table, as the dialog runs it: the type with the row's pattern is chosen
// (the row starts from Windows Bitmap).
struct Row {
    const char* name;   // typed into the file name field
    int type;           // the type then chosen
    const char* shown;  // the field afterwards
    FieldEdit field;
};

Row OnTheDialog(const kit::FieldEditRow& r) {
    int type = 0;
    while (std::strcmp(kPatterns[type], r.pattern) != 0) ++type;
    return {r.name, type, r.shown, r.edit};
}

// The old-style dialog puts the new type's pattern into its name field before the dialog
// hears of the change, and its field types lowercase.
Row AsTheDialogDoes(Row row) {
    if (!ExplorerStyle()) {
        row.shown = kFieldExtensions[row.type];
        row.field = FieldEdit::SetText;
    }
    return row;
}

template <class T>
class ReactsFileType : public ::testing::Test {};
TYPED_TEST_SUITE(ReactsFileType, reacts::DialogClasses);

TYPED_TEST(ReactsFileType, ChosenTypeEditsTheNameAndIsRecorded) {
    TypeParam dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, kFilters, kCodes);
    Script s;
    for (const kit::FieldEditRow& given : kit::kFieldEditRows) {
        const Row row = AsTheDialogDoes(OnTheDialog(given));
        auto before = std::make_shared<std::pair<DWORD, DWORD>>();
        s.ChooseType(0);
        s.SetFileName(row.name);
        s.Do([before](Script& sc) {
            // The focus where the user left it, in the type list; a caret in the name.
            ::SetFocus(sc.Find(cmb1));
            reacts::Select(sc.FileNameField(), 1, 1);
            *before = Selection(sc.FileNameField());
        });
        s.ChooseType(row.type);
        s.Do([&dlg, row, before](Script& sc) {
            SCOPED_TRACE(std::string("\"") + row.name + "\" and type " + std::to_string(row.type));
            HWND field = sc.FileNameField();
            EXPECT_EQ(sc.Text(::GetDlgCtrlID(field)), row.shown);
            switch (row.field) {
            case FieldEdit::Keep:
                EXPECT_EQ(Selection(field), *before);
                EXPECT_TRUE(HasFocus(sc.Find(cmb1)));
                break;
            case FieldEdit::SetText:
                // The caret before the bare extension: a name typed next comes before it.
                EXPECT_TRUE(HasFocus(sc.Find(cmb1)));
                EXPECT_EQ(Selection(field), std::make_pair(DWORD(0), DWORD(0)));
                break;
            case FieldEdit::SetTextAndSelect: {
                EXPECT_TRUE(HasFocus(field));
                const DWORD length = static_cast<DWORD>(std::string(row.shown).size());
                EXPECT_EQ(Selection(field), std::make_pair(DWORD(0), length));
                break;
            }
            }
            EXPECT_EQ(dlg.m_nFilterIndex, row.type);
            EXPECT_EQ(std::string(dlg.m_strFileType), kDescriptions[row.type]);
            EXPECT_EQ(dlg.GetSelectedFileType(), kCodes[row.type]);
            EXPECT_EQ(sc.ComboSel(cmb1), row.type);
        });
    }
    s.Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetSelectedFileType(), kCodes[4]);
}

// Reports that name no filter change nothing recorded; the handlers go on with the current type.
TEST(ReactsFileTypeReports, IndexNamingNoFilterChangesNothing) {
    Ext dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, kFilters, kCodes);
    auto expectGif = [&dlg](Script& sc) {
        EXPECT_EQ(dlg.m_nFilterIndex, 1);
        EXPECT_EQ(std::string(dlg.m_strFileType), "GIF");
        EXPECT_EQ(dlg.GetSelectedFileType(), 6);
        EXPECT_EQ(sc.ComboSel(cmb1), 1);
    };
    Script s;
    s.ChooseType(1);
    s.Do([&dlg, expectGif](Script& sc) {
        HWND field = sc.FileNameField();
        // No entry selected: the current type stays and the name still follows it.
        ::SetWindowTextA(field, "photo.bmp");
        ::SendMessageA(sc.Find(cmb1), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        dlg.OnTypeChange();
        expectGif(sc);
        EXPECT_EQ(sc.Text(::GetDlgCtrlID(field)), "photo.gif");

        // Old-style reports with an index outside the list.
        ::SetWindowTextA(field, "photo.bmp");
        dlg.OnLBSelChangedNotify(cmb1, static_cast<UINT>(-1), CD_LBSELCHANGE);
        expectGif(sc);
        dlg.OnLBSelChangedNotify(cmb1, 99, CD_LBSELCHANGE);
        expectGif(sc);

        // Selection changes in the file and folder lists are not the type's.
        ::SetWindowTextA(field, "photo.bmp");
        dlg.OnLBSelChangedNotify(lst1, 2, CD_LBSELCHANGE);
        dlg.OnLBSelChangedNotify(lst2, 2, CD_LBSELCHANGE);
        expectGif(sc);
        EXPECT_EQ(sc.Text(::GetDlgCtrlID(field)), "photo.bmp");

        // Until the dialog has initialised, a change is one to the filter it opens with.
        ::SetWindowTextA(field, "*.bmp");
        dlg.m_nInitialFilter = 2;
    });
    s.ChooseType(3);
    s.Do([&dlg](Script& sc) {
        dlg.m_nInitialFilter = -1;
        EXPECT_EQ(dlg.m_nFilterIndex, 2);
        EXPECT_EQ(dlg.GetSelectedFileType(), 8);
        EXPECT_EQ(sc.ComboSel(cmb1), 2);
        EXPECT_EQ(sc.Text(::GetDlgCtrlID(sc.FileNameField())), ".jpg");
    });
    s.Cancel();
    RunDialog(dlg, s);
}

// A name edited while the focus is already in the field is still selected whole.
TEST(ReactsFileTypeReports, NameIsSelectedWithTheFocusInTheField) {
    Ext dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, kFilters, kCodes);
    Script s;
    s.Do([&dlg](Script& sc) {
        HWND field = sc.FileNameField();
        ::SetWindowTextA(field, "photo.bmp");
        ::SetFocus(uidriver::EditOf(field));
        reacts::Select(field, 1, 1);
        ::SendMessageA(sc.Find(cmb1), CB_SETCURSEL, 1, 0);
        if (ExplorerStyle()) {
            dlg.OnTypeChange();
        } else {
            dlg.OnLBSelChangedNotify(cmb1, 1, CD_LBSELCHANGE);
        }
        EXPECT_EQ(sc.Text(::GetDlgCtrlID(field)), "photo.gif");
        EXPECT_TRUE(HasFocus(field));
        EXPECT_EQ(Selection(field), std::make_pair(DWORD(0), DWORD(9)));
    });
    s.Cancel();
    RunDialog(dlg, s);
}

TEST(ReactsFileTypeReports, WithoutATableThereIsNoCode) {
    Ext dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, kFilters, NULL);
    Script s;
    s.ChooseType(1);
    s.Do([&dlg](Script& sc) {
        EXPECT_EQ(dlg.m_nFilterIndex, 1);
        EXPECT_EQ(std::string(dlg.m_strFileType), "GIF");
        for (int id : {IDC_IMAGE_WIDTH, IDC_256_COLOR, IDC_TRUE_COLOR, IDC_COMPRESSED}) {
            EXPECT_FALSE(sc.IsEnabled(id)) << id;
        }
    });
    s.Cancel();
    RunDialog(dlg, s);
    EXPECT_EQ(dlg.GetSelectedFileType(), -1);
}

// A name longer than the field edit works on is read cut, and the name the type change writes
// stays within the field's limit, its new extension whole. Such names are written into the field
// as a program does: it takes none of them typed.
TEST(ReactsFileTypeReports, LongNamesAreCutNotOverrun) {
    const std::string a1019(1019, 'a');
    struct Case {
        std::string name;
        const char* start;  // the new name: this, then `fill` up to the limit less ".gif"
        char fill;
    };
    const Case cases[] = {
        {std::string(2000, 'a'), "", 'a'},
        // "bmpxxx...x" is no extension: it stays, cut.
        {"photo.bmp" + std::string(1991, 'x'), "photo.bmp", 'x'},
        {a1019 + ".bmp", "", 'a'},   // exactly 1023 bytes
        {a1019 + "a.bmp", "", 'a'},  // read as ...a.bm
    };
    Ext dlg(640, 480, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY, kFilters, kCodes);
    Script s;
    for (const Case& c : cases) {
        s.ChooseType(0);
        dialogtest::WriteFileName(s, c.name);
        if (ExplorerStyle()) {
            s.ChooseType(1);
        } else {
            // The old-style dialog would put the pattern into the field first: the report
            // alone brings the long name to the handler.
            s.Do([&dlg](Script& sc) {
                ::SendMessageA(sc.Find(cmb1), CB_SETCURSEL, 1, 0);
                dlg.OnLBSelChangedNotify(cmb1, 1, CD_LBSELCHANGE);
            });
        }
        s.Do([&c](Script& sc) {
            SCOPED_TRACE(c.name.size());
            const int id = ::GetDlgCtrlID(sc.FileNameField());
            const int limit = sc.TextLimit(id);
            ASSERT_GT(limit, 4);
            ASSERT_LT(limit, 260);
            const std::string shown = sc.Text(id);
            const size_t start = std::strlen(c.start);
            EXPECT_EQ(shown, c.start + std::string(limit - 4 - start, c.fill) + ".gif");
        });
    }
    s.Cancel();
    RunDialog(dlg, s);
}

}  // namespace
