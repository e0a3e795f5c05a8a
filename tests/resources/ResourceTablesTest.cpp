// The resources of imagesave.dll and of the sample satellite, read back through the platform's resource
// functions: the six templates against the tables of their controls, the strings and the version block.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "ImageSaveIds.h"
#include "LibraryTexts.h"
#include "TestPaths.h"

using restest::DialogItem;
using restest::DialogTemplate;
using restest::Narrow;

namespace {

// ---------------------------------------------------------------------------------------------------------
// Expected templates

const WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083,
           kComboBox = 0x0085;

// Set one of the two and leave the other at 0 or NULL. ClassText looks at ordinal first and reads
// name when ordinal is 0.
struct ClassRef {
    WORD ordinal;  // predefined class; 0 when the class goes by name
    const wchar_t* name;
};
// Bevel and the trackbar have no predefined ordinal, so a template names them in text and they are
// compared by name, letter case included.
const ClassRef Button = {kButton, NULL}, Edit = {kEdit, NULL}, Static = {kStatic, NULL},
               ListBox = {kListBox, NULL}, ComboBox = {kComboBox, NULL}, Bevel = {0, L"Bevel"},
               Trackbar = {0, L"msctls_trackbar32"};

// Style sets
const DWORD sEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
// The same as sEdit without WS_VISIBLE. The tables use it for the percent field that templates 134
// and 135 add.
const DWORD sHiddenEdit = WS_CHILD | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
const DWORD sRadio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
const DWORD sCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// SS_LEFT is zero and stands here for the reader. What sets sRightLabel apart from this is the
// SS_RIGHT bit alone.
const DWORD sLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
const DWORD sRightLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT;
const DWORD sHiddenLabel = WS_CHILD | WS_GROUP | SS_LEFT;
const DWORD sGroupBox = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
const DWORD sBevel = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// TBS_HORZ and TBS_BOTTOM are both zero, so the bits really compared are WS_CHILD and WS_TABSTOP.
const DWORD sHiddenTrackbar = WS_CHILD | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM;
const DWORD sPush = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD sDefPush = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;
const DWORD sFileNameEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT |
                            ES_LOWERCASE | ES_AUTOHSCROLL | ES_OEMCONVERT;
// LBS_HASSTRINGS matters beside the owner-draw and sort styles: the list box keeps the strings and
// can sort them itself instead of asking its owner to compare items.
const DWORD sFileList = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                        LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL |
                        LBS_DISABLENOSCROLL;
// A folder is picked one at a time, so the extended selection goes and the rest stays tied to
// sFileList. The cast comes before the complement so that the mask is an unsigned 32-bit value.
const DWORD sFolderList = sFileList & ~static_cast<DWORD>(LBS_EXTENDEDSEL);
const DWORD sTypeCombo = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
                         CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
// Built on sTypeCombo, so a change there changes the expected style of both combo boxes.
const DWORD sDriveCombo = sTypeCombo | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS;
// sCheck plus WS_GROUP: the check box begins a group of its own after the push buttons.
const DWORD sReadOnly = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX;

struct Rect {
    short x, y, cx, cy;
    // A negative width marks a control as absent. Zero would still count as present.
    bool Present() const { return cx >= 0; }
};
// The width of -1 is what Present looks at. The other three values have no effect.
const Rect None = {0, 0, -1, -1};

// One row of a table: a control and its rectangle in each of two twin templates (None: absent there).
struct Row {
    // Signed, because the "&Directories:" label has the id -1.
    short id;
    ClassRef cls;
    const wchar_t* text;
    DWORD style;
    // A row with None in first adds a control to the second template only. In kExplorerRows five
    // rows do so, which gives 13 controls for 129 and 18 for 134.
    Rect first, second;
};

// Explorer-style children 129 (first) and 134 (second).
// clang-format off
const Row kExplorerRows[] = {
    { IDC_IMAGE_WIDTH, Edit, L"", sEdit, { 73, 179, 44, 12 }, { 73, 174, 44, 12 } },
    { IDC_IMAGE_HEIGHT, Edit, L"", sEdit, { 73, 198, 44, 12 }, { 73, 189, 44, 12 } },
    { IDC_256_COLOR, Button, L"256 Color (8 bit)", sRadio, { 157, 172, 78, 10 }, { 157, 172, 78, 10 } },
    { IDC_HIGH_COLOR, Button, L"High Color (16 bit)", sRadio, { 157, 180, 78, 10 }, { 157, 181, 78, 10 } },
    { IDC_TRUE_COLOR, Button, L"True Color (24 bit)", sRadio, { 157, 189, 78, 10 }, { 157, 190, 78, 10 } },
    { IDC_TRUE_COLOR32, Button, L"True Color (32 bit)", sRadio, { 157, 198, 78, 10 }, { 157, 199, 78, 10 } },
    { IDC_COMPRESSED, Button, L"Compressed", sCheck, { 157, 208, 98, 10 }, { 157, 210, 98, 10 } },
    { IDC_WIDTH_LABEL, Static, L"Image Width:", sRightLabel, { 12, 182, 56, 8 }, { 12, 175, 56, 8 } },
    { IDC_HEIGHT_LABEL, Static, L"Image Height:", sRightLabel, { 13, 201, 55, 10 }, { 13, 191, 55, 10 } },
    { IDC_WIDTH_UNITS, Static, L"Pixels", sLabel, { 120, 182, 29, 8 }, { 120, 176, 29, 8 } },
    { IDC_HEIGHT_UNITS, Static, L"Pixels", sLabel, { 120, 201, 29, 8 }, { 120, 191, 29, 8 } },
    { stc32, Static, L"", sLabel, { 0, 1, 283, 162 }, { 0, 2, 283, 162 } },
    { IDC_BEVEL, Bevel, L"User1", sBevel, { 0, 164, 283, 6 }, { 0, 164, 283, 6 } },
    { IDC_COMPRESS_SLIDER, Trackbar, L"Generic1", sHiddenTrackbar, None, { 69, 221, 52, 11 } },
    { IDC_COMPRESS_LABEL, Static, L"Compress To:", sHiddenLabel, None, { 23, 209, 46, 12 } },
    { IDC_COMPRESS_PERCENT, Edit, L"", sHiddenEdit, None, { 73, 208, 44, 12 } },
    { IDC_PERCENT_LABEL, Static, L"Percent", sHiddenLabel, None, { 120, 210, 33, 12 } },
    { IDC_TRANSPARENT, Button, L"Transparent", sCheck, None, { 157, 222, 98, 10 } },
};
// clang-format on

// The common dialog's own controls, first in every old-style template: 131 and 135 (first), 132 (second).
// clang-format off
const Row kStandardRows[] = {
    { stc3, Static, L"File &Name:", sLabel, { 6, 6, 76, 10 }, { 6, 6, 76, 10 } },
    { edt1, Edit, L"", sFileNameEdit, { 6, 16, 90, 12 }, { 6, 16, 90, 12 } },
    { lst1, ListBox, L"", sFileList, { 6, 32, 90, 68 }, { 6, 32, 90, 67 } },
    { -1, Static, L"&Directories:", sLabel, { 110, 6, 92, 9 }, { 110, 6, 92, 9 } },
    { stc1, Static, L"", sLabel | SS_NOPREFIX, { 110, 16, 92, 9 }, { 110, 16, 92, 9 } },
    { lst2, ListBox, L"", sFolderList, { 110, 32, 92, 68 }, { 110, 32, 92, 69 } },
    { stc2, Static, L"List Files of &Type:", sLabel, { 6, 102, 90, 9 }, { 6, 102, 90, 9 } },
    { cmb1, ComboBox, L"", sTypeCombo, { 6, 112, 90, 36 }, { 6, 112, 90, 36 } },
    { stc4, Static, L"Dri&ves:", sLabel, { 110, 102, 92, 9 }, { 110, 102, 92, 9 } },
    { cmb2, ComboBox, L"", sDriveCombo, { 110, 112, 90, 68 }, { 110, 112, 90, 68 } },
    { IDOK, Button, L"OK", sDefPush, { 208, 6, 50, 14 }, { 208, 6, 50, 14 } },
    { IDCANCEL, Button, L"Cancel", sPush, { 208, 24, 50, 14 }, { 208, 24, 50, 14 } },
    { pshHelp, Button, L"&Help", sPush, { 208, 46, 50, 14 }, { 208, 46, 50, 14 } },
    { psh14, Button, L"Net&work...", sPush, { 208, 111, 50, 14 }, { 208, 111, 50, 14 } },
    { chx1, Button, L"&Read Only", sReadOnly, { 208, 68, 50, 12 }, { 208, 68, 50, 12 } },
};
// clang-format on

// Attribute controls of the old-style templates 131 (first) and 135 (second), after the standard ones.
// clang-format off
const Row kOldAttributeRows[] = {
    { IDC_IMAGE_WIDTH, Edit, L"", sEdit, { 71, 143, 44, 12 }, { 71, 135, 44, 12 } },
    { IDC_WIDTH_LABEL, Static, L"Image Width:", sRightLabel, { 10, 144, 56, 8 }, { 10, 137, 56, 8 } },
    { IDC_IMAGE_HEIGHT, Edit, L"", sEdit, { 71, 163, 44, 12 }, { 71, 150, 44, 12 } },
    { IDC_HEIGHT_LABEL, Static, L"Image Height:", sRightLabel, { 12, 165, 55, 10 }, { 11, 151, 55, 10 } },
    { IDC_256_COLOR, Button, L"256 Color (8 bit)", sRadio, { 160, 133, 78, 10 }, { 160, 133, 78, 10 } },
    { IDC_HIGH_COLOR, Button, L"High Color (16 bit)", sRadio, { 160, 143, 78, 10 }, { 160, 142, 78, 10 } },
    { IDC_TRUE_COLOR, Button, L"True Color (24 bit)", sRadio, { 160, 152, 78, 10 }, { 160, 151, 78, 10 } },
    { IDC_WIDTH_UNITS, Static, L"Pixels", sLabel, { 118, 145, 29, 8 }, { 118, 137, 29, 8 } },
    { IDC_HEIGHT_UNITS, Static, L"Pixels", sLabel, { 118, 165, 29, 8 }, { 118, 152, 29, 8 } },
    { IDC_ATTRIBUTES_GROUP, Button, L"Image Attributes", sGroupBox, { 6, 126, 254, 60 }, { 3, 127, 254, 69 } },
    { IDC_COMPRESSED, Button, L"Compressed", sCheck, { 160, 172, 78, 10 }, { 160, 170, 78, 10 } },
    { IDC_TRUE_COLOR32, Button, L"True Color  (32 bit)", sRadio, { 160, 162, 78, 10 }, { 160, 160, 78, 10 } },
    { IDC_COMPRESS_PERCENT, Edit, L"", sHiddenEdit, None, { 70, 168, 44, 12 } },
    { IDC_COMPRESS_LABEL, Static, L"Compress To:", sHiddenLabel, None, { 21, 169, 48, 12 } },
    { IDC_PERCENT_LABEL, Static, L"Percent", sHiddenLabel, None, { 118, 170, 33, 12 } },
    { IDC_COMPRESS_SLIDER, Trackbar, L"Generic1", sHiddenTrackbar, None, { 66, 182, 52, 11 } },
    { IDC_TRANSPARENT, Button, L"Transparent", sCheck, None, { 160, 182, 98, 10 } },
};
// clang-format on

// clang-format off
const Row kPlaceholderOnly[] = {
    { stc32, Static, L"", sLabel, { 0, 0, 273, 155 }, None },
};
// clang-format on

struct Control {
    // A Row with one of its rectangles chosen. Take fills the fields by position, so their order
    // here must match its braces.
    short id;
    ClassRef cls;
    const wchar_t* text;
    DWORD style;
    Rect rect;
};

// The rows of a table present in one of its two templates, in table order.
template <size_t N>
void Take(const Row (&rows)[N], bool second, std::vector<Control>& out) {
    // Appends and does not clear, so several tables can be joined in one list. The order of the
    // calls and of the rows becomes the expected order of the controls.
    for (const Row& row : rows) {
        const Rect& r = second ? row.second : row.first;
        if (r.Present()) out.push_back({row.id, row.cls, row.text, row.style, r});
    }
}

// DS_SETFONT says that a point size and a typeface follow in the template, which is why each case
// below states both.
const DWORD sExplorerChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_SETFONT;
const DWORD sOldDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// What one dialog template must hold: its header values, then its controls in the order in which
// the template stores them.
struct TemplateCase {
    WORD id;
    const char* name;
    DWORD style;
    Rect rect;
    WORD pointSize;
    const wchar_t* typeface;
    const wchar_t* caption;
    // Written by hand and not taken from the tables, so a row lost from a table or added by
    // mistake shows up in ExpectTemplate as a disagreement.
    size_t count;
    // Left empty in the initializers and filled by Take.
    std::vector<Control> controls;
};

// Builds the list anew on each call, first the headers with empty control lists, then the controls
// from the shared tables. The calls to Take address the cases by index, so a case put in or moved
// means changing those indices too.
std::vector<TemplateCase> TemplateCases() {
    std::vector<TemplateCase> cases = {
        {IDD_IMAGESAVE_EXPLORER,
         "IDD_IMAGESAVE_EXPLORER",
         sExplorerChild,
         {0, 0, 283, 221},
         8,
         L"MS Sans Serif",
         L"",
         13,
         {}},
        {IDD_IMAGESAVE_OLD,
         "IDD_IMAGESAVE_OLD",
         sOldDialog,
         {36, 24, 265, 193},
         8,
         L"Helv",
         L"Save As...",
         27,
         {}},
        {IDD_FILESAVE_OLD,
         "IDD_FILESAVE_OLD",
         sOldDialog,
         {36, 24, 265, 151},
         8,
         L"Helv",
         L"Save As...",
         15,
         {}},
        {IDD_FILESAVE_EXPLORER,
         "IDD_FILESAVE_EXPLORER",
         sExplorerChild,
         {0, 0, 274, 215},
         8,
         L"MS Sans Serif",
         L"",
         1,
         {}},
        {IDD_IMAGESAVEEXT_EXPLORER,
         "IDD_IMAGESAVEEXT_EXPLORER",
         sExplorerChild,
         {0, 0, 283, 234},
         8,
         L"MS Sans Serif",
         L"",
         18,
         {}},
        {IDD_IMAGESAVEEXT_OLD,
         "IDD_IMAGESAVEEXT_OLD",
         sOldDialog,
         {36, 24, 265, 201},
         8,
         L"Helv",
         L"Save As...",
         32,
         {}},
    };
    Take(kExplorerRows, false, cases[0].controls);
    // The standard controls must go in before the attribute controls, since ExpectTemplate
    // compares by position. 15 standard rows and the 12 attribute rows present in 131 make its 27.
    Take(kStandardRows, false, cases[1].controls);
    Take(kOldAttributeRows, false, cases[1].controls);
    // The second column differs from the first in the heights of the two list boxes: 67 and 69
    // here, 68 and 68 in 131 and 135.
    Take(kStandardRows, true, cases[2].controls);
    Take(kPlaceholderOnly, false, cases[3].controls);
    Take(kExplorerRows, true, cases[4].controls);
    // Template 135 takes the first column of the standard table but the second column of the
    // attribute table: 15 and 17 rows make 32.
    Take(kStandardRows, false, cases[5].controls);
    Take(kOldAttributeRows, true, cases[5].controls);
    return cases;
}

// Styles and flags are compared as this text, so a failed check prints them in hexadecimal, where
// single bits can be read. "0x", eight digits and the terminator take 11 of the 16 characters.
std::string Hex(DWORD v) {
    char buf[16];
    sprintf(buf, "0x%08lX", static_cast<unsigned long>(v));
    return buf;
}

// A control's class as messages show it: #ordinal or "name".
std::string ClassText(const restest::SzOrOrd& c) {
    // An ordinal of 0x0080 becomes #128, while a class given by name is put in quotes, so the two
    // kinds cannot be taken for each other.
    return c.isOrdinal ? "#" + std::to_string(c.ordinal) : "\"" + Narrow(c.text) + "\"";
}

// Turns the expected class into the parsed form and uses the overload above, so both sides of a
// comparison are written by the same code. A NULL name becomes an empty text, because a string
// must not be built from a null pointer.
std::string ClassText(const ClassRef& c) {
    return ClassText(restest::SzOrOrd{c.ordinal != 0, c.ordinal, c.name != NULL ? c.name : L""});
}

// LayoutOfTranslation leaves out positions and sizes as well as texts, for the dialog and for each
// control, so a translation may move and widen controls to fit its words.
enum class Compare { Everything, LayoutOfTranslation };

// Compares a parsed template with its case; a translation keeps ids, classes, styles and order but has
// texts (and the caption) of its own.
void ExpectTemplate(const TemplateCase& want, const DialogTemplate& got, Compare what) {
    // Puts the template's name into each failure message below, which otherwise would not tell
    // which of the six was being compared.
    SCOPED_TRACE(want.name);
    EXPECT_EQ(Hex(want.style), Hex(got.style));
    EXPECT_EQ(0u, got.exStyle);
    EXPECT_TRUE(!got.menu.isOrdinal && got.menu.text.empty()) << "a template has no menu";
    EXPECT_TRUE(!got.windowClass.isOrdinal && got.windowClass.text.empty())
        << "a template has no class";
    EXPECT_EQ(want.pointSize, got.pointSize);
    EXPECT_EQ(Narrow(want.typeface), Narrow(got.typeface));
    if (what == Compare::Everything) {
        EXPECT_EQ(Narrow(want.caption), Narrow(got.caption));
        EXPECT_EQ(want.rect.x, got.x);
        EXPECT_EQ(want.rect.y, got.y);
        EXPECT_EQ(want.rect.cx, got.cx);
        EXPECT_EQ(want.rect.cy, got.cy);
    } else {
        // Looks at whether there is a caption, not at its words. For "Save As..." the left side is
        // false, so the translated caption must not be empty; for a child template without a
        // caption it must be.
        EXPECT_EQ(want.caption[0] == 0, got.caption.empty())
            << "caption present exactly where the original has one";
    }
    // These two checks must come before the loop, which indexes both lists up to want.count. A
    // failed ASSERT leaves this function but not the test that called it, so the caller carries
    // on.
    ASSERT_EQ(want.count, want.controls.size()) << "table and count disagree";
    ASSERT_EQ(want.count, got.items.size());
    for (size_t i = 0; i < want.count; ++i) {
        const Control& w = want.controls[i];
        const DialogItem& g = got.items[i];
        // The position counts from 1 here, while the index in the tables counts from 0.
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(w.id));
        EXPECT_EQ(w.id, g.id);
        EXPECT_EQ(ClassText(w.cls), ClassText(g.windowClass));
        EXPECT_EQ(Hex(w.style), Hex(g.style));
        EXPECT_EQ(0u, g.exStyle);
        // A control's text can also be a resource ordinal. Here it must be real text, even if
        // empty, and that is what the comparison below reads.
        EXPECT_FALSE(g.text.isOrdinal);
        EXPECT_EQ(0u, g.creationDataSize);
        if (what == Compare::Everything) {
            EXPECT_EQ(Narrow(w.text), Narrow(g.text.text));
            EXPECT_EQ(w.rect.x, g.x);
            EXPECT_EQ(w.rect.y, g.y);
            EXPECT_EQ(w.rect.cx, g.cx);
            EXPECT_EQ(w.rect.cy, g.cy);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The library, loaded from beside this program

class LibraryResources : public ::testing::Test {
protected:
    // Loads the library once for all tests of the suite, as code and not as a data file, so its
    // entry point runs and the libraries it needs must be found too.
    static void SetUpTestSuite() {
        s_module = ::LoadLibraryA(restest::BesideProgram("imagesave.dll").c_str());
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. Without it a NULL module
        // would reach the resource functions, which take NULL to mean the program's own file.
        ASSERT_NE(nullptr, s_module) << "imagesave.dll beside the test program";
    }
    static HMODULE s_module;
};
HMODULE LibraryResources::s_module = NULL;

TEST_F(LibraryResources, TemplatesMatchTheirTables) {
    for (const TemplateCase& c : TemplateCases()) {
        DialogTemplate got;
        std::string error;
        // Stops at the first template that cannot be read, since got would hold nothing worth
        // comparing.
        ASSERT_TRUE(restest::LoadDialogTemplate(s_module, c.id, got, error))
            << c.name << ": " << error;
        ExpectTemplate(c, got, Compare::Everything);
    }
}

// Collects numeric resource ids in the set behind param. A resource with a text name is entered as
// 0, which is in none of the expected sets, so it makes the comparison fail instead of passing
// unseen.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    auto* ids = reinterpret_cast<std::set<WORD>*>(param);
    ids->insert(IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)) : 0);
    // TRUE asks for the next name; FALSE would end the enumeration early and leave the set
    // incomplete.
    return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::set<WORD>*>(param)->insert(language);
    return TRUE;
}

// The result of the enumeration is not looked at: a type the module does not have leaves the set
// empty, and the comparison with the expected ids then fails.
std::set<WORD> Names(HMODULE module, LPCWSTR type) {
    std::set<WORD> ids;
    ::EnumResourceNamesW(module, type, CollectName, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

// A set, so a resource stored in two languages gives two members and differs from the single
// language expected.
std::set<WORD> Languages(HMODULE module, LPCWSTR type, WORD id) {
    std::set<WORD> languages;
    ::EnumResourceLanguagesW(module, type, MAKEINTRESOURCEW(id), CollectLanguage,
                             reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

TEST_F(LibraryResources, CarriesExactlyTheseResourcesAllInUsEnglish) {
    // The RT_ constants are integer ids in a pointer type that follows the build's character set.
    // The casts give the wide functions the type they need in either build.
    const LPCWSTR dialogType = reinterpret_cast<LPCWSTR>(RT_DIALOG);
    const LPCWSTR stringType = reinterpret_cast<LPCWSTR>(RT_STRING);
    const LPCWSTR versionType = reinterpret_cast<LPCWSTR>(RT_VERSION);
    const std::set<WORD> dialogs = {129, 131, 132, 133, 134, 135};
    // String resources are stored in blocks of 16, numbered id / 16 + 1. Id 3605 gives 225 + 1 =
    // 226, and 3635 gives 227 + 1 = 228, which also holds 3636. Block 1 holds the ids 0 to 15.
    const std::set<WORD> stringBlocks = {1, 3605 / 16 + 1, 3635 / 16 + 1};
    EXPECT_EQ(dialogs, Names(s_module, dialogType));
    EXPECT_EQ(stringBlocks, Names(s_module, stringType));
    EXPECT_EQ(std::set<WORD>{1}, Names(s_module, versionType));

    const std::set<WORD> usEnglish = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    for (WORD id : dialogs)
        EXPECT_EQ(usEnglish, Languages(s_module, dialogType, id)) << "dialog " << id;
    for (WORD block : stringBlocks)
        EXPECT_EQ(usEnglish, Languages(s_module, stringType, block)) << "string block " << block;
    EXPECT_EQ(usEnglish, Languages(s_module, versionType, 1));
}

std::wstring LoadText(HMODULE module, UINT id) {
    wchar_t buffer[1024];
    // Returns the number of characters without the terminator, or 0 when the string is missing, so
    // a missing string comes back as an empty text and fails in the caller's comparison.
    int n = ::LoadStringW(module, id, buffer, 1024);
    // A text that was cut off fills the buffer with 1023 characters and the terminator, so a count
    // of 1023 is refused even if the text fits exactly.
    EXPECT_LT(n, 1023) << "string " << id << " longer than the buffer";
    return std::wstring(buffer, n > 0 ? n : 0);
}

TEST_F(LibraryResources, StringsAreExactlyTheTexts) {
    const struct {
        UINT id;
        const char* text;  // UTF-8
    } strings[] = {
        {IDS_SAVE_ERROR, "Save Error"},
        {IDS_IMAGE_TOO_LARGE, "Image must be smaller than 3000 pixels wide or 3000 pixels high."},
        {IDS_FILENAME_TOO_LONG, texts::kFileNameTooLong},
        {IDS_FILENAME_ERROR, texts::kFileNameError},
        {IDS_LARGE_IMAGE_WARNING, texts::kLargeImageWarning},
        {IDS_RESOURCE_WARNING, texts::kResourceWarning},
    };
    for (const auto& s : strings)
        EXPECT_EQ(std::string(s.text), Narrow(LoadText(s_module, s.id))) << "string " << s.id;

    // The narrow form that the dialog code loads is the same text.
    char narrow[1024];
    // The count leaves out the terminator. It is asserted first because narrow is not initialized
    // and would hold no text to compare if the load failed.
    ASSERT_EQ(57, ::LoadStringA(s_module, IDS_FILENAME_TOO_LONG, narrow, sizeof(narrow)));
    EXPECT_STREQ(texts::kFileNameTooLong, narrow);
}

// The keys of each string table in a raw version resource (VS_VERSIONINFO, Unicode form).
struct VersionNode {
    // Values are skipped when a node is read; the test reads them through VerQueryValueA instead.
    std::wstring key;
    std::vector<VersionNode> children;
};

// Reads one node and, by calling itself, the nodes inside it: three 16-bit fields, a key ending in
// zero, a value, then the children, with the value and each child on a 4-byte boundary counted
// from the node's start. Returns false when a length does not fit. On success length is the node's
// own size, from which the caller finds the next one.
bool ParseVersionNode(const BYTE* data, size_t size, VersionNode& node, size_t& length) {
    if (size < 6) return false;
    WORD wLength, wValueLength, wType;
    memcpy(&wLength, data, 2);
    memcpy(&wValueLength, data + 2, 2);
    memcpy(&wType, data + 4, 2);
    // The upper bound keeps a child inside its parent. The lower bound guarantees that each child
    // moves the parent's position forward, so the loop and the recursion come to an end.
    if (wLength < 6 || wLength > size) return false;
    size_t pos = 6;
    node.key.clear();
    for (;;) {
        // Checked before each character, so a key without a terminator ends in false and not in a
        // read past the node.
        if (pos + 2 > wLength) return false;
        WORD c;
        memcpy(&c, data + pos, 2);
        pos += 2;
        if (c == 0) break;
        node.key += static_cast<wchar_t>(c);
    }
    // For the root, the 6 header bytes and the 32 bytes of "VS_VERSION_INFO" with its terminator
    // end at 38, which rounds up to 40. Its binary value of 52 bytes then ends at 92, where the
    // first child begins.
    pos = (pos + 3) & ~static_cast<size_t>(3);
    pos += wType == 1 ? wValueLength * 2u
                      : wValueLength;  // text values count characters, binary ones bytes
    pos = (pos + 3) & ~static_cast<size_t>(3);
    while (pos < wLength) {
        VersionNode child;
        size_t childLength = 0;
        if (!ParseVersionNode(data + pos, wLength - pos, child, childLength)) return false;
        node.children.push_back(child);
        // The length of a child does not include the padding after it. After the last child the
        // rounding may carry pos past wLength, which simply ends the loop.
        pos = (pos + childLength + 3) & ~static_cast<size_t>(3);
    }
    length = wLength;
    return true;
}

TEST_F(LibraryResources, VersionBlock) {
    std::string path = restest::BesideProgram("imagesave.dll");
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    // The pointers that VerQueryValueA gives below lead into this block, so it must stay alive and
    // unchanged until the end of the test.
    ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), length);
    EXPECT_EQ(Hex(0xFEEF04BD), Hex(fixed->dwSignature));
    // Each half holds two 16-bit numbers: 0x00010000 is 1.0 and the 0x00000001 below it is 0.1,
    // together 1.0.0.1.
    EXPECT_EQ(Hex(0x00010000), Hex(fixed->dwFileVersionMS));
    EXPECT_EQ(Hex(0x00000001), Hex(fixed->dwFileVersionLS));
    EXPECT_EQ(Hex(0x00010000), Hex(fixed->dwProductVersionMS));
    EXPECT_EQ(Hex(0x00000001), Hex(fixed->dwProductVersionLS));
    EXPECT_EQ(Hex(0x3F), Hex(fixed->dwFileFlagsMask));
    EXPECT_EQ(Hex(VS_FF_PRIVATEBUILD), Hex(fixed->dwFileFlags));
    EXPECT_EQ(Hex(VOS__WINDOWS32), Hex(fixed->dwFileOS));
    EXPECT_EQ(Hex(VFT_DLL), Hex(fixed->dwFileType));
    EXPECT_EQ(0u, fixed->dwFileSubtype);
    EXPECT_EQ(0u, fixed->dwFileDateMS);
    EXPECT_EQ(0u, fixed->dwFileDateLS);

    WORD* translation = NULL;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    // Four bytes are one pair of language and code page, so this also rules out a second
    // translation. The pair, 0x0409 for US English and 0x04B0 for Unicode, reappears as the key
    // 040904b0 of the string table.
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0409, translation[0]);
    EXPECT_EQ(0x04B0, translation[1]);

    // One string table with exactly ten keys.
    HRSRC found =
        ::FindResourceW(s_module, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_VERSION));
    ASSERT_NE(nullptr, found);
    // Points into the loaded module and needs no release. It stays valid as long as s_module is
    // loaded.
    const BYTE* raw = static_cast<const BYTE*>(::LockResource(::LoadResource(s_module, found)));
    VersionNode root;
    size_t rootLength = 0;
    ASSERT_TRUE(ParseVersionNode(raw, ::SizeofResource(s_module, found), root, rootLength));
    EXPECT_EQ("VS_VERSION_INFO", Narrow(root.key));
    // Holds addresses of nodes inside root, so root must not be changed while these are in use.
    std::vector<const VersionNode*> tables;
    for (const VersionNode& child : root.children)
        if (child.key == L"StringFileInfo")
            for (const VersionNode& table : child.children) tables.push_back(&table);
    // Must be fatal, because tables[0] is used from here on.
    ASSERT_EQ(1u, tables.size());
    EXPECT_EQ("040904b0", Narrow(tables[0]->key));
    std::set<std::string> keys;
    for (const VersionNode& value : tables[0]->children) keys.insert(Narrow(value.key));
    const std::set<std::string> tenKeys = {
        "Comments",       "CompanyName",      "FileDescription", "FileVersion", "InternalName",
        "LegalCopyright", "OriginalFilename", "PrivateBuild",    "ProductName", "ProductVersion"};
    EXPECT_EQ(tenKeys, keys);
    // The set above swallows a repeated key, so the number of nodes is checked as well.
    EXPECT_EQ(10u, tables[0]->children.size()) << "no key twice";

    // The texts are held to values of their own, not worked out from the fixed numbers above. The
    // four keys not listed, such as CompanyName, need only be present and not empty.
    const std::map<std::string, std::string> fixedTexts = {
        {"FileVersion", "1, 0, 0, 0"}, {"ProductVersion", "1, 0, 0, 0"},
        {"PrivateBuild", "175"},       {"FileDescription", "Image Save As dialog library"},
        {"InternalName", "imagesave"}, {"OriginalFilename", "imagesave.dll"},
    };
    for (const std::string& key : tenKeys) {
        char* value = NULL;
        std::string query = "\\StringFileInfo\\040904b0\\" + key;
        ASSERT_TRUE(::VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                                     &length))
            << key;
        auto it = fixedTexts.find(key);
        if (it != fixedTexts.end())
            EXPECT_EQ(it->second, std::string(value)) << key;
        else
            EXPECT_GT(strlen(value), 0u) << key;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The sample satellite, mapped as a data file as the library maps it

class SatelliteResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // These flags map the file without running its entry point or loading what it depends on.
        // The handle serves the resource functions but is no module address to call code through.
        s_satellite = ::LoadLibraryExA(restest::SampleSatellitePath().c_str(), NULL,
                                       LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    }
    void SetUp() override { ASSERT_NE(nullptr, s_satellite) << restest::SampleSatellitePath(); }
    static HMODULE s_satellite;
};
HMODULE SatelliteResources::s_satellite = NULL;

TEST_F(SatelliteResources, TemplatesKeepIdsClassesAndStylesOfTheLibrary) {
    const std::set<WORD> carried = {129, 131, 134, 135};
    // The sets must be equal, so the satellite must also lack 132 and 133. The loop below passes
    // over those two.
    EXPECT_EQ(carried, Names(s_satellite, reinterpret_cast<LPCWSTR>(RT_DIALOG)));
    for (const TemplateCase& c : TemplateCases()) {
        if (!carried.count(c.id)) continue;
        DialogTemplate got;
        std::string error;
        ASSERT_TRUE(restest::LoadDialogTemplate(s_satellite, c.id, got, error))
            << c.name << ": " << error;
        ExpectTemplate(c, got, Compare::LayoutOfTranslation);
    }
    DialogTemplate explorer;
    std::string error;
    ASSERT_TRUE(restest::LoadDialogTemplate(s_satellite, IDD_IMAGESAVE_EXPLORER, explorer, error))
        << error;
    // Index 2 is the third row of kExplorerRows, the 256 color button. Its text proves that the
    // template is really translated, which the comparison above does not look at.
    EXPECT_EQ(texts::kGerman256Color, Narrow(explorer.items[2].text.text));
}

TEST_F(SatelliteResources, StringsAreTranslated) {
    // The start of each text is enough here. The literal with the hex escapes is split in two
    // because an escape takes in each hex digit that follows, and the "e" of "er" would be one.
    const struct {
        UINT id;
        const char* start;  // UTF-8
    } strings[] = {
        {IDS_FILENAME_TOO_LONG, texts::kGermanFileNameTooLong},
        {IDS_FILENAME_ERROR, "Fehler im Dateinamen"},
        {IDS_LARGE_IMAGE_WARNING,
         "Warnung:  Das Speichern gro\xC3\x9F"
         "er Bilder"},
        {IDS_RESOURCE_WARNING, "Warnung: Systemressourcen"},
    };
    for (const auto& s : strings) {
        std::string text = Narrow(LoadText(s_satellite, s.id));
        // Position 0 means that the text begins with the expected words. A missing string is
        // loaded as an empty text, where find reports no position, so it fails too.
        EXPECT_EQ(0u, text.find(s.start)) << s.id << ": " << text;
    }
    std::string tooLong = Narrow(LoadText(s_satellite, IDS_FILENAME_TOO_LONG));
    // Taking the last character of an empty string is undefined, so this has to end the test
    // first.
    ASSERT_FALSE(tooLong.empty());
    EXPECT_NE('.', tooLong.back()) << "ends without a full stop, as the original";
}

}  // namespace
