// The labels of imagesavew.dll's controls on the real modern dialog: each edit box and the depth box
// sit in a visual group of their own whose text is their label (the platform's way to label a
// custom control), the check buttons are named by their own texts for a screen reader, the
// percentage takes a place of its own also when it shows only after a type change, the mnemonics
// of the DLL's texts are unique in the dialog, and a check button's mnemonic toggles it as a click
// does. The expected texts are the DLL's own string table.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "ImageSaveWIds.h"
#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::Script;

namespace {

// A text of the DLL's string table, as the DLL has it (with the '&' of its mnemonic).
std::wstring DllText(UINT id) {
    wchar_t text[256] = L"";
    const int n = LoadStringW(GetModuleHandleW(L"imagesavew.dll"), id, text, 256);
    return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string ClassOf(HWND w) {
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

std::wstring TextOf(HWND w) {
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    return text;
}

// Every window below `parent`, depth first.
std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> all;
    for (HWND w = GetWindow(parent, GW_CHILD); w != NULL; w = GetWindow(w, GW_HWNDNEXT)) {
        all.push_back(w);
        const std::vector<HWND> below = Descendants(w);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

// The text that heads the visual group holding `control`: on Wine each custom control sits in a
// container window of its own, and a visual group is a container whose first window is a text
// with the group's label. "" when no container around the control, up to the dialog, is headed so.
std::wstring GroupLabel(HWND dialog, HWND control) {
    for (HWND box = GetParent(control); box != NULL && box != dialog; box = GetParent(box)) {
        HWND first = GetWindow(box, GW_CHILD);
        if (first != NULL && first != control && !IsChild(first, control) &&
            lstrcmpiA(ClassOf(first).c_str(), "Static") == 0) {
            return TextOf(first);
        }
    }
    return std::wstring();
}

// ---- The names -----------------------------------------------------------------------------------

enum class Named { ByItsGroup, ByItsText };

struct LabelRow {
    const char* name;
    UINT text;         // the label's string
    const char* kind;  // the control's class: an edit, the combo box, a check button
    Named named;
};

// imagesavew.dll's controls and their labels.
const LabelRow kLabels[] = {
    {"Width", IDS_W_WIDTH, "Edit", Named::ByItsGroup},
    {"Height", IDS_W_HEIGHT, "Edit", Named::ByItsGroup},
    {"Depth", IDS_W_DEPTH, "ComboBox", Named::ByItsGroup},
    {"Percentage", IDS_W_COMPRESS_TO, "Edit", Named::ByItsGroup},
    {"Compressed", IDS_W_COMPRESSED, "Button", Named::ByItsText},
    {"Transparent", IDS_W_TRANSPARENT, "Button", Named::ByItsText},
};

// The control a user finds by the label's text as it shows.
HWND Find(const Script& s, const LabelRow& row) {
    const std::string shown = Utf8(a11y::Shown(DllText(row.text)));
    if (std::string(row.kind) == "Edit") return s.EditBox(shown);
    if (std::string(row.kind) == "ComboBox") return s.ComboBox(shown);
    return s.Button(shown);
}

// On the JPEG entry, so that the percentage shows.
IMAGESAVE_OPTIONS JpegCompressed() {
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.nFilterIndex = 3;
    o.bCompressed = TRUE;
    return o;
}

TEST(Labels, EachControlIsLabelledByItsGroupOrItsOwnText) {
    Script s;
    s.Do([](Script& s) {
         for (const LabelRow& row : kLabels) {
             SCOPED_TRACE(row.name);
             const std::wstring label = DllText(row.text);
             ASSERT_FALSE(label.empty());
             HWND w = Find(s, row);
             ASSERT_NE(w, nullptr);
             if (row.named == Named::ByItsGroup) {
                 EXPECT_EQ(Utf8(GroupLabel(s.Dialog(), w)), Utf8(label));
             } else {
                 EXPECT_EQ(Utf8(a11y::Name(w)), Utf8(a11y::LabelName(label)));
             }
         }
     }).Cancel();
    const Shown r = Show(JpegCompressed(), s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
}

// ---- The places of the controls ----------------------------------------------------------------

struct PlaceRow {
    const char* name;
    UINT openOn;      // the entry the dialog opens on (1-based) ...
    int chooseAfter;  // ... and the one chosen then (0-based), -1 for none
};

class LabelsPlace : public ::testing::TestWithParam<PlaceRow> {};

// The percentage edit and its "Percent", shown at opening or only after a type change, take a
// place of their own: they overlap no other control of the dialog.
TEST_P(LabelsPlace, ThePercentageOverlapsNoOtherControl) {
    const PlaceRow& row = GetParam();
    IMAGESAVE_OPTIONS o = JpegCompressed();
    o.nFilterIndex = row.openOn;
    Script s;
    if (row.chooseAfter >= 0) s.ChooseType(row.chooseAfter);
    s.Do([](Script& s) {
         HWND edit = s.EditBox(Utf8(a11y::Shown(DllText(IDS_W_COMPRESS_TO))));
         HWND unit = s.Label(Utf8(DllText(IDS_W_PERCENT)));
         ASSERT_TRUE(edit != NULL && unit != NULL);
         ASSERT_TRUE(s.IsVisible(edit) && s.IsVisible(unit));
         HWND pane = FindWindowExA(s.Dialog(), NULL, "idlg_container_pane", NULL);
         ASSERT_NE(pane, nullptr);
         for (HWND mine : {edit, unit}) {
             RECT r;
             GetWindowRect(mine, &r);
             for (HWND other : Descendants(pane)) {
                 if (other == edit || other == unit || IsChild(other, mine) ||
                     IsChild(mine, other) || GetWindow(other, GW_CHILD) != NULL ||
                     !IsWindowVisible(other)) {
                     continue;
                 }
                 RECT o2, both;
                 GetWindowRect(other, &o2);
                 EXPECT_FALSE(IntersectRect(&both, &r, &o2))
                     << "\"" << Utf8(TextOf(mine)) << "\" overlaps \"" << Utf8(TextOf(other))
                     << "\"";
             }
         }
     }).Cancel();
    Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelsPlace,
                         ::testing::Values(PlaceRow{"ShownAtOpening", 3, -1},
                                           PlaceRow{"ShownAfterATypeChange", 1, 2}),
                         [](const ::testing::TestParamInfo<PlaceRow>& i) {
                             return std::string(i.param.name);
                         });

// ---- The mnemonics ---------------------------------------------------------------------------

// The letter of a text's mnemonic, lower case; 0 for none.
wchar_t MnemonicOf(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return static_cast<wchar_t>(towlower(text[i + 1]));
        ++i;
    }
    return 0;
}

// Every labelled control's label has a mnemonic, and no two texts of the dialog, the platform's
// own among them, share one.
TEST(Labels, MnemonicsAreUniqueInTheDialog) {
    for (const LabelRow& row : kLabels) {
        EXPECT_NE(MnemonicOf(DllText(row.text)), 0) << row.name;
    }
    Script s;
    s.Do([](Script& s) {
         std::vector<std::pair<wchar_t, std::string>> seen;
         for (HWND w : Descendants(s.Dialog())) {
             const std::string cls = ClassOf(w);
             if (lstrcmpiA(cls.c_str(), "Static") != 0 && lstrcmpiA(cls.c_str(), "Button") != 0) {
                 continue;
             }
             if (lstrcmpiA(cls.c_str(), "Static") == 0 &&
                 (GetWindowLongA(w, GWL_STYLE) & SS_NOPREFIX)) {
                 continue;
             }
             const std::wstring text = TextOf(w);
             const wchar_t m = MnemonicOf(text);
             if (m == 0) continue;
             for (const auto& other : seen) {
                 EXPECT_NE(other.first, m)
                     << "\"" << Utf8(text) << "\" and \"" << other.second << "\"";
             }
             seen.emplace_back(m, Utf8(text));
         }
     }).Cancel();
    Show(JpegCompressed(), s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

struct MnemonicRow {
    const char* name;
    UINT type;     // the entry the dialog opens on (1-based)
    UINT text;     // the check button's string
    bool initial;  // its state at opening
};

class LabelsMnemonic : public ::testing::TestWithParam<MnemonicRow> {};

// Alt with the check button's letter focuses and toggles it, and the DLL follows as after a click:
// Compressed off hides the percentage of the JPEG entry; the result has the state the button shows.
TEST_P(LabelsMnemonic, TogglesTheCheckButton) {
    const MnemonicRow& row = GetParam();
    OwnFolder folder;
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFolder = folder.c_str();
    o.nFilterIndex = row.type;
    o.bCompressed = row.text == IDS_W_COMPRESSED ? row.initial : FALSE;
    o.bTransparent = row.text == IDS_W_TRANSPARENT ? row.initial : FALSE;
    const std::wstring label = DllText(row.text);
    const char letter = static_cast<char>(MnemonicOf(label));
    const std::string shown = Utf8(a11y::Shown(label));
    const bool jpeg = row.type == 3;

    Script s;
    s.Do([](Script& s) { SetFocus(s.FileNameField()); })
        .Mnemonic(letter)
        .Do([&](Script& s) {
            HWND button = s.Button(shown);
            EXPECT_EQ(GetFocus(), button);
            EXPECT_EQ(s.Checked(button), row.initial ? BST_UNCHECKED : BST_CHECKED);
            if (jpeg) {
                EXPECT_EQ(Look(s).percentVisible, !row.initial);
            }
        })
        .Mnemonic(letter)
        .Do([&](Script& s) {
            EXPECT_EQ(s.Checked(s.Button(shown)), row.initial ? BST_CHECKED : BST_UNCHECKED);
            if (jpeg) {
                EXPECT_EQ(Look(s).percentVisible, row.initial);
            }
        })
        .Mnemonic(letter)
        .SetFileName("picture")
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    const BOOL got = row.text == IDS_W_COMPRESSED ? r.r.bCompressed : r.r.bTransparent;
    EXPECT_EQ(got != FALSE, !row.initial);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelsMnemonic,
    ::testing::Values(MnemonicRow{"CompressedOnJpeg", 3, IDS_W_COMPRESSED, true},
                      MnemonicRow{"TransparentOnGif", 2, IDS_W_TRANSPARENT, false}),
    [](const ::testing::TestParamInfo<MnemonicRow>& i) { return std::string(i.param.name); });

}  // namespace
