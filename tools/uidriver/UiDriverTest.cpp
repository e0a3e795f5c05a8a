// Tests of the UI driver against the platform's own save dialog (GetSaveFileNameA), in the
// explorer style (OFN_EXPLORER with a hook) and in the old style (a hook without OFN_EXPLORER).
// The hook adds a few controls of its own at WM_INITDIALOG, records what they report and can
// ask a question in a message box when the user confirms.
// Then the modern save dialog (IFileSaveDialog::Show), with custom controls of IFileDialogCustomize
// that the driver finds by their texts.
// The shell's item functions (SHCreateItemFromParsingName) are declared from IE 7 on.
#undef _WIN32_IE
// Set before the first include, because the platform headers read this macro while they are
// parsed; UiDriver.h already pulls in windows.h, so a later definition would come too late for the
// shell declarations.
#define _WIN32_IE 0x0700

#include "UiDriver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using uidriver::MessageBoxRecord;
using uidriver::Script;
using uidriver::Style;

// Controls the hook adds.
constexpr int kLowerEdit = 3001;  // ES_LOWERCASE, text limit 5
// A plain edit with a text limit of 300, for typing at the caret and for text longer than its
// limit.
constexpr int kPlainEdit = 3002;
constexpr int kCheck = 3003;   // automatic check box
constexpr int kRadioA = 3004;  // automatic radio buttons, A checked at start
constexpr int kRadioB = 3005;
constexpr int kSlider = 3006;        // trackbar 0..100 at 40, wide enough for every position
// 78 pixels wide for 101 positions, so some positions have no pixel of their own and a drag may
// end one beside the wanted one.
constexpr int kNarrowSlider = 3009;  // the same, as narrow as the image dialog's slider
constexpr int kDisabled = 3007;      // a disabled check box
constexpr int kHidden = 3008;        // an edit without WS_VISIBLE
constexpr int kMissing = 3999;

// The common dialog's file-type combo box (cmb1); the explorer, old and modern tests all look it
// up by this id.
constexpr int kTypeList = 1136;
constexpr int kPlainEditLength = 300;

// Shared between the tests and Hook(), a plain callback that has no object of its own. SetUp()
// resets it for each test, and a test that shows several dialogs resets it again before each one.
struct HookState {
    // What the hook does.
    bool ask = false;  // on confirmation: a message box; IDCANCEL rejects the name
    // Rejecting the name needs a box that can return IDCANCEL. With MB_OK the result is IDOK and
    // the name is accepted.
    UINT askStyle = MB_OKCANCEL | MB_ICONQUESTION;
    // What it saw.
    HWND window = nullptr;  // the hook's window: the child dialog (explorer) or the dialog (old)
    // Filled in step with scrollPositions, one entry in each per WM_HSCROLL. Gesture() clears this
    // list alone, so indexes of the two match only until both are cleared before the next gesture.
    std::vector<int> scrollCodes;
    std::vector<int> scrollPositions;
    int lowerEditChanges = 0;
    int typeChanges = 0;  // CDN_TYPECHANGE
    // What MessageBoxA returned to the hook, in order. Comparing it with the driver's own records
    // shows that the recorded answer is the one that arrived.
    std::vector<int> boxResults;
};

// Read and written without a lock: the hook and the script's steps run on the thread that shows
// the dialog, which is the test's own thread.
HookState g_hook;

// Adds WS_CHILD itself but leaves WS_VISIBLE to the caller, so that a control can be made hidden.
// For a child window the menu argument carries the control id; the cast through INT_PTR widens it
// to pointer size first.
HWND AddControl(HWND parent, const char* cls, DWORD style, int id, int x, int y, int w, int h,
                const char* text = "") {
    return CreateWindowExA(0, cls, text, WS_CHILD | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

// Runs inside WM_INITDIALOG, so the controls exist before the first script step. The order of
// creation matters: it sets the order of the windows, and with it the extent of the radio group.
void AddTestControls(HWND parent) {
    HWND lower = AddControl(parent, "Edit", WS_VISIBLE | WS_BORDER | ES_LOWERCASE | ES_AUTOHSCROLL,
                            kLowerEdit, 4, 4, 80, 20);
    // Typing "ABCdefgh" must therefore leave "abcde": the edit lowers each character and refuses
    // everything after the fifth.
    SendMessageA(lower, EM_LIMITTEXT, 5, 0);
    HWND plain = AddControl(parent, "Edit", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kPlainEdit, 90,
                            4, 80, 20);
    SendMessageA(plain, EM_LIMITTEXT, kPlainEditLength, 0);
    AddControl(parent, "Button", WS_VISIBLE | BS_AUTOCHECKBOX, kCheck, 4, 28, 80, 16, "Check");
    // WS_GROUP starts the group that automatic radio buttons search for the one to uncheck. It
    // runs to the next control with WS_GROUP, which is the "Off" box below; without the style here
    // a click on B need not clear A.
    HWND a = AddControl(parent, "Button", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, kRadioA, 90,
                        28, 60, 16, "A");
    AddControl(parent, "Button", WS_VISIBLE | BS_AUTORADIOBUTTON, kRadioB, 150, 28, 60, 16, "B");
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    HWND tb = AddControl(parent, TRACKBAR_CLASSA, WS_VISIBLE | TBS_HORZ | TBS_BOTTOM, kSlider, 4,
                         48, 160, 28);
    HWND narrow = AddControl(parent, TRACKBAR_CLASSA, WS_VISIBLE | TBS_HORZ | TBS_BOTTOM,
                             kNarrowSlider, 4, 80, 78, 18);
    // The range goes first, since the trackbar clips a position to its range. No page or line size
    // is set, so the defaults for 0..100 hold: a page is 20 and a line is 1, the steps that the
    // key and click tests count on.
    for (HWND t : {tb, narrow}) {
        SendMessageA(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        SendMessageA(t, TBM_SETPOS, TRUE, 40);
    }
    HWND off = AddControl(parent, "Button", WS_VISIBLE | BS_AUTOCHECKBOX | WS_GROUP, kDisabled, 170,
                          48, 60, 16, "Off");
    // Disabled after creation and left visible, so that a click on it is refused for being
    // disabled and not for being hidden.
    EnableWindow(off, FALSE);
    AddControl(parent, "Edit", WS_BORDER, kHidden, 170, 66, 60, 20);
}

// The message number is handed out by the system at run time, so it can't be a case label in
// Hook(). It is asked for once and kept in the static.
UINT FileOkMessage() {
    static UINT msg = RegisterWindowMessageA(FILEOKSTRINGA);
    return msg;
}

// Rejects the name when the question is answered with Cancel.
INT_PTR Ask(HWND w) {
    // Zero lets the dialog go on and accept the name, which is the result for tests that ask no
    // question.
    if (!g_hook.ask) return 0;
    // Runs a modal loop of its own. The driver answers the box from inside this call, which then
    // returns the button that was pressed.
    int r = MessageBoxA(w, "Save the picture?", "Picture", g_hook.askStyle);
    g_hook.boxResults.push_back(r);
    if (r != IDCANCEL) return 0;
    // CDN_FILEOK needs both to keep the dialog open: a nonzero DWLP_MSGRESULT and a nonzero return
    // value. With the return value alone the explorer-style dialog would still close.
    SetWindowLongPtrA(w, DWLP_MSGRESULT, 1);
    return 1;
}

// Serves both styles. A refused name is the one case with a nonzero result; every other message
// returns 0 and so keeps the dialog's default handling.
UINT_PTR CALLBACK Hook(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        // In the explorer style this is the child dialog made for the hook, in the old style the
        // dialog itself. The first test compares it with the window the driver reports as Child().
        g_hook.window = w;
        AddTestControls(w);
        return 0;
    case WM_HSCROLL:
        if (HWND tb = reinterpret_cast<HWND>(lp);
            tb == GetDlgItem(w, kSlider) || tb == GetDlgItem(w, kNarrowSlider)) {
            g_hook.scrollCodes.push_back(LOWORD(wp));
            // Asked from the trackbar and not taken from the message, whose high word holds a
            // position just for TB_THUMBTRACK and TB_THUMBPOSITION.
            g_hook.scrollPositions.push_back(static_cast<int>(SendMessageA(tb, TBM_GETPOS, 0, 0)));
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kLowerEdit && HIWORD(wp) == EN_CHANGE) ++g_hook.lowerEditChanges;
        return 0;
    case WM_NOTIFY: {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lp);
        // Sent to explorer-style hooks. The old style reports no such notification, so its tests
        // look at the pattern in the name field instead.
        if (n->code == CDN_TYPECHANGE) ++g_hook.typeChanges;
        if (n->code == CDN_FILEOK) return Ask(w);
        return 0;
    }
    default:
        // The old-style dialog asks its hook with the registered message; the explorer style
        // sends it too, after CDN_FILEOK, which has asked already.
        if (msg == FileOkMessage() && !(GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)) return Ask(w);
        return 0;
    }
}

// The outcome of one GetSaveFileNameA call, copied out before the buffers that the call used go
// out of scope.
struct Result {
    BOOL ok = FALSE;
    std::string file;
    // Counts from 1, while Script::ChooseType counts from 0: ChooseType(1) picks the second filter
    // and is seen here as 2.
    DWORD filterIndex = 0;
    // CommDlgExtendedError: 0 after a plain cancel, nonzero when the dialog itself failed. It
    // tells the two apart when ok is FALSE.
    DWORD error = 0;
};

// The path keeps the trailing backslash that GetTempPathA writes. If the call fails without
// writing, the result is "".
std::string TempFolder() {
    char buf[MAX_PATH] = "";
    GetTempPathA(sizeof buf, buf);
    return buf;
}

// The record of a save dialog on `file` that opens on the first filter in `folder`; `flags` are
// added to OFN_NOCHANGEDIR | OFN_HIDEREADONLY.
OPENFILENAMEA SaveRecord(char* file, DWORD size, const std::string& folder, const char* filter,
                         DWORD flags) {
    // The record holds plain pointers to the caller's buffer, filter and folder string, so all
    // three must outlive the dialog call. A temporary string passed as the folder would be gone
    // before the dialog reads it.
    OPENFILENAMEA o{};
    o.lStructSize = sizeof o;
    o.lpstrFilter = filter;
    o.nFilterIndex = 1;
    // Used both ways: the text in the buffer is the name shown at the start, and the chosen full
    // path is written back to it.
    o.lpstrFile = file;
    o.nMaxFile = size;
    o.lpstrInitialDir = folder.c_str();
    o.Flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | flags;
    return o;
}

struct Variant {
    const char* name;
    bool explorer;  // OFN_EXPLORER
};

class DriverTest : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        // Registers the trackbar's window class. Without it the hook's two sliders may not be
        // created, and the slider steps would find no control.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        g_hook = HookState();
    }

    // The system's version does not choose the style: OFN_EXPLORER does, for a hooked dialog.
    Style ExpectedStyle() const { return GetParam().explorer ? Style::Explorer : Style::Old; }

    Result Run(Script& s, const char* initialName = "", int timeoutMs = 60000) {
        char file[MAX_PATH] = "";
        lstrcpynA(file, initialName, sizeof file);
        std::string folder = TempFolder();
        OPENFILENAMEA o =
            SaveRecord(file, sizeof file, folder, "Text\0*.txt\0Bitmap\0*.bmp\0All files\0*.*\0",
                       OFN_ENABLEHOOK | (GetParam().explorer ? OFN_EXPLORER : 0));
        o.lpfnHook = Hook;
        s.Start(timeoutMs);
        Result r;
        r.ok = GetSaveFileNameA(&o);
        r.error = CommDlgExtendedError();
        r.file = file;
        r.filterIndex = o.nFilterIndex;
        return r;
    }

    // "C:\Temp\picture.txt" gives "picture.txt"; a text without a backslash comes back whole.
    static std::string BaseName(const std::string& path) {
        size_t slash = path.find_last_of('\\');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
};

// ---- finding the dialog, confirming and cancelling ----

TEST_P(DriverTest, FirstStepSeesTheInitialisedDialog) {
    Script s;
    // Only queues the steps; nothing runs before Run() shows the dialog. Capturing locals by
    // reference works because the steps run while this function waits in Run().
    s.Do([&](Script& d) {
         // A failed ASSERT inside a step leaves that step's lambda, not the test. The steps after
         // it still run, so Cancel() closes the dialog all the same.
         ASSERT_NE(d.Dialog(), nullptr);
         char cls[16] = "";
         GetClassNameA(d.Dialog(), cls, sizeof cls);
         EXPECT_STREQ(cls, "#32770");
         EXPECT_TRUE(IsWindowVisible(d.Dialog()));
         EXPECT_FALSE(GetWindowLongPtrA(d.Dialog(), GWL_STYLE) & WS_CHILD);
         EXPECT_EQ(d.GetStyle(), ExpectedStyle());
         // The hook's window is the child made for the hook, or the dialog itself.
         EXPECT_EQ(d.Child(), g_hook.window);
         if (d.GetStyle() == Style::Explorer)
             EXPECT_EQ(GetParent(d.Child()), d.Dialog());
         else
             EXPECT_EQ(d.Child(), d.Dialog());
         // Controls made at WM_INITDIALOG are there for the first step, and the lookup reaches
         // both the hook's controls and the common dialog's own.
         EXPECT_TRUE(d.Exists(kLowerEdit));
         EXPECT_TRUE(d.Exists(kTypeList));
         EXPECT_FALSE(d.Exists(kMissing));
         EXPECT_NE(d.FileNameField(), nullptr);
     }).Cancel();
    Result r = Run(s);
    EXPECT_FALSE(r.ok);
    // Zero shows that the dialog was cancelled and did not fail to open, which would also give ok
    // == FALSE.
    EXPECT_EQ(r.error, 0u);
    EXPECT_TRUE(s.Finished());
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_TRUE(s.Boxes().empty());
}

TEST_P(DriverTest, ConfirmReturnsTheTypedName) {
    Script s;
    s.SetFileName("picture.txt")
        .Do([](Script& d) { EXPECT_EQ(d.Text(GetDlgCtrlID(d.FileNameField())), "picture.txt"); })
        .Confirm();
    // The field starts with an earlier name, so that typing which adds to the text, or leaves part
    // of it, would show in the result.
    Result r = Run(s, "previous.txt");
    ASSERT_TRUE(r.ok) << "error " << r.error;
    EXPECT_EQ(BaseName(r.file), "picture.txt");  // the whole earlier name was replaced
    EXPECT_EQ(r.filterIndex, 1u);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_TRUE(s.Finished());
}

TEST_P(DriverTest, ChosenTypeReachesTheDialog) {
    Script s;
    // Index 1 is "Bitmap", the second filter. The dialog reports it as nFilterIndex 2, which is
    // what the check after Run() expects.
    s.ChooseType(1)
        .Do([](Script& d) {
            EXPECT_EQ(d.ComboSel(kTypeList), 1);
            EXPECT_EQ(d.ComboText(kTypeList, 1), "Bitmap");
            if (d.GetStyle() == Style::Explorer)
                EXPECT_EQ(g_hook.typeChanges, 1);  // CDN_TYPECHANGE, once
            else
                EXPECT_EQ(d.Text(1152), "*.bmp");  // the old dialog shows the new pattern
        })
        .SetFileName("picture.bmp")
        .Confirm();
    Result r = Run(s);
    ASSERT_TRUE(r.ok) << "error " << r.error;
    EXPECT_EQ(r.filterIndex, 2u);
    EXPECT_EQ(BaseName(r.file), "picture.bmp");
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// ---- typing and clicking ----

TEST_P(DriverTest, TypingGoesThroughTheEditAsKeystrokes) {
    Script s;
    // Eight characters are sent to an edit that takes five. The later Replace with "XY" gives
    // "xy", which shows that the whole old text was selected first and that lowering applies to
    // the new text too.
    s.Type(kLowerEdit, "ABCdefgh")
        .Do([](Script& d) {
            EXPECT_EQ(d.Text(kLowerEdit), "abcde");  // ES_LOWERCASE and the limit of 5 apply
            EXPECT_EQ(d.TextLimit(kLowerEdit), 5);
            EXPECT_EQ(GetFocus(), d.Find(kLowerEdit));
            EXPECT_GT(g_hook.lowerEditChanges, 0);
        })
        .Replace(kLowerEdit, "XY")
        .Do([](Script& d) { EXPECT_EQ(d.Text(kLowerEdit), "xy"); })
        .Do([](Script&) { g_hook.lowerEditChanges = 0; })
        .Replace(kLowerEdit, "")
        .Do([](Script& d) {
            EXPECT_EQ(d.Text(kLowerEdit), "");
            // The counter was set to 0 after "XY" had arrived, so this 1 belongs to the deletion:
            // the text goes in one change, not one per character.
            EXPECT_EQ(g_hook.lowerEditChanges, 1);
        })
        .Replace(kPlainEdit, "ab")
        .Type(kPlainEdit, "cd")  // typed at the caret, after the text
        .Do([](Script& d) { EXPECT_EQ(d.Text(kPlainEdit), "abcd"); })
        .Replace(kPlainEdit, std::string(kPlainEditLength + 20, 'x'))
        .Do([](Script& d) {
            // 320 characters are typed and the edit keeps the first 300.
            EXPECT_EQ(d.Text(kPlainEdit).size(), static_cast<size_t>(kPlainEditLength));
        })
        .Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_TRUE(s.Finished());
}

// A paste replaces the whole text at once, cut to the edit's limit; in a combo box it goes to its
// edit, as in the file name field of either style.
TEST_P(DriverTest, PasteReplacesTheTextCutToTheLimit) {
    const std::string longText = "0123456789" + std::string(kPlainEditLength, 'p');
    const int nameId = GetParam().explorer ? 1148 : 1152;  // cmb13, edt1
    Script s;
    s.Replace(kPlainEdit, "ab")
        .Do([](Script&) { g_hook = HookState(); })
        .Paste(kPlainEdit, "cd")
        .Do([](Script& d) {
            EXPECT_EQ(d.Text(kPlainEdit), "cd");
            EXPECT_EQ(GetFocus(), d.Find(kPlainEdit));
        })
        .Paste(kPlainEdit, longText)
        .Do([&longText](Script& d) {
            EXPECT_EQ(d.Text(kPlainEdit), longText.substr(0, kPlainEditLength));
        })
        .Do([](Script& d) {
            SendMessageA(uidriver::EditOf(d.FileNameField()), EM_LIMITTEXT, 8, 0);
        })
        .Paste(nameId, "photo-long.bmp")
        .Do([nameId](Script& d) { EXPECT_EQ(d.Text(nameId), "photo-lo"); })
        .Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_TRUE(s.Finished());
}

// Runs in a multibyte code page only: 932 (Shift-JIS, LC_ALL=ja_JP.UTF-8), where the trail bytes
// 0x5C ('\\') and 0x61 ('a') of these characters must not arrive as characters of their own, and
// 65001 (UTF-8, the program's copy with that manifest), where no byte of a sequence of two, three or
// four must.
TEST_P(DriverTest, MultibyteCharactersArriveWhole) {
    struct Row {
        UINT codePage;
        std::string typed;  // into a plain edit
        std::string name;   // as the file name
    };
    const Row rows[] = {
        {932,
         "a\x83\x5c"
         "b",
         "\x83\x5c\x89\x61x.txt"},  // two double-byte characters, then x.txt
        // a, γ, 猫, U+1F600, b; and γάτα猫.txt
        {CP_UTF8,
         "a\xCE\xB3\xE7\x8C\xAB\xF0\x9F\x98\x80"
         "b",
         "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1\xE7\x8C\xAB.txt"},
    };
    const Row* row = nullptr;
    for (const Row& r : rows) {
        if (r.codePage == GetACP()) row = &r;
    }
    if (row == nullptr) GTEST_SKIP() << "needs the code page 932 or 65001";
    const std::string typed = row->typed;
    const std::string name = row->name;
    Script s;
    s.Type(kPlainEdit, typed)
        .Do([typed](Script& d) { EXPECT_EQ(d.Text(kPlainEdit), typed); })
        .SetFileName(name)
        .Do([name](Script& d) { EXPECT_EQ(d.Text(GetDlgCtrlID(d.FileNameField())), name); })
        .Confirm();
    Result r = Run(s);
    ASSERT_TRUE(r.ok) << "error " << r.error;
    EXPECT_EQ(r.file.substr(r.file.size() - std::min(r.file.size(), name.size())), name) << r.file;
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

TEST_P(DriverTest, ClicksToggleCheckBoxesAndMoveTheRadioCheck) {
    Script s;
    s.Do([](Script& d) {
         // The starting state: the check box is clear and AddTestControls() has checked A. An
         // absent control reads as -1, so it can't be mistaken for BST_UNCHECKED, which is 0.
         EXPECT_EQ(d.Checked(kCheck), BST_UNCHECKED);
         EXPECT_EQ(d.Checked(kRadioA), BST_CHECKED);
         EXPECT_EQ(d.Checked(kMissing), -1);
     })
        .Click(kCheck)
        .Do([](Script& d) { EXPECT_EQ(d.Checked(kCheck), BST_CHECKED); })
        .Click(kCheck)
        .Click(kRadioB)
        .Do([](Script& d) {
            // Two clicks bring the check box back to clear, while the single click on B moves the
            // check away from A.
            EXPECT_EQ(d.Checked(kCheck), BST_UNCHECKED);
            EXPECT_EQ(d.Checked(kRadioB), BST_CHECKED);
            EXPECT_EQ(d.Checked(kRadioA), BST_UNCHECKED);
            EXPECT_FALSE(d.IsEnabled(kDisabled));
            EXPECT_FALSE(d.IsVisible(kHidden));
            EXPECT_TRUE(d.IsVisible(kCheck));
        })
        .Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// An action that a person could not take fails the script; the rest does not run and the
// dialog is cancelled.
struct Refusal {
    const char* name;
    // Queues the one step that must be refused; the test adds more steps behind it.
    std::function<void(Script&)> action;
    // A part of the text that FailReason() must contain, so that a script which fails for some
    // other cause does not pass.
    const char* reason;
};

TEST_P(DriverTest, ActionsAPersonCouldNotTakeFailTheScript) {
    const Refusal refusals[] = {
        {"missing control", [](Script& s) { s.Type(kMissing, "a"); }, "no control 3999"},
        {"disabled control", [](Script& s) { s.Click(kDisabled); }, "disabled"},
        {"hidden control", [](Script& s) { s.Replace(kHidden, "a"); }, "hidden"},
        {"type out of range", [](Script& s) { s.ChooseType(3); }, "3 entries"},
        {"negative type", [](Script& s) { s.ChooseType(-1); }, "3 entries"},
        {"thumb elsewhere", [](Script& s) { s.DragSlider(kSlider, 10, 70); }, "at 40, not at 10"},
        {"no edit to replace in", [](Script& s) { s.Replace(kCheck, "a"); }, "has no edit"},
        {"state of a missing control",
         [](Script& s) { s.Do([](Script& d) { EXPECT_FALSE(d.IsEnabled(kMissing)); }); },
         "IsEnabled: no control 3999"},
        {"no edit to paste into", [](Script& s) { s.Paste(kCheck, "a"); }, "has no edit"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        g_hook = HookState();
        Script s;
        bool after = false;
        c.action(s);
        s.Do([&](Script&) { after = true; }).Confirm();
        Result r = Run(s);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(s.Failed());
        EXPECT_NE(s.FailReason().find(c.reason), std::string::npos) << s.FailReason();
        EXPECT_FALSE(after);
        EXPECT_FALSE(s.Finished());
    }
}

// ---- message boxes ----

TEST_P(DriverTest, AnswersTheBoxesInTheirOrder) {
    // Set in the test body, after SetUp() has reset the state, and before Run() so that the hook
    // sees it.
    g_hook.ask = true;
    Script s;
    // Starts as false, so the check below also fails when the step that sets it does not run.
    bool stayedOpen = false;
    // Each answer is queued before the click that opens the box, since the box has to be answered
    // while that click is still being handled. The first Confirm() gets IDCANCEL, the hook rejects
    // the name and the dialog stays; the second gets IDOK and the dialog closes.
    s.SetFileName("picture.txt")
        .AnswerBoxes({IDCANCEL})
        .Confirm()
        .Do([&](Script& d) {
            stayedOpen = IsWindowVisible(d.Dialog()) != FALSE;
            ASSERT_EQ(d.Boxes().size(), 1u);
        })
        .AnswerBoxes({IDOK})
        .Confirm();
    Result r = Run(s);
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(r.ok) << "error " << r.error;
    EXPECT_EQ(BaseName(r.file), "picture.txt");
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(s.Boxes().size(), 2u);
    EXPECT_EQ(g_hook.boxResults, (std::vector<int>{IDCANCEL, IDOK}));
    for (const MessageBoxRecord& b : s.Boxes()) {
        EXPECT_EQ(b.text, "Save the picture?");
        EXPECT_EQ(b.caption, "Picture");
        EXPECT_TRUE(b.hasOk);
        EXPECT_TRUE(b.hasCancel);
        EXPECT_TRUE(b.hasIcon);
        EXPECT_FALSE(b.unexpected);
        // Just the handle values are compared; the dialog has been closed by now.
        EXPECT_EQ(b.owner,
                  s.Dialog());  // owned by the top-level dialog, also when asked from the child
    }
    EXPECT_EQ(s.Boxes()[0].answer, IDCANCEL);
    EXPECT_EQ(s.Boxes()[1].answer, IDOK);
    EXPECT_EQ(s.UnexpectedBoxes(), 0);
}

// The icon a box shows and the button Enter presses, by its style.
TEST_P(DriverTest, RecordsTheIconAndTheDefaultButton) {
    struct Row {
        UINT style;
        LPCSTR icon;  // the system icon, NULL for none
        int answer;   // a button of the box
        int defaultButton;
    };
    const Row rows[] = {
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDI_WARNING, IDYES, IDNO},
        {MB_OKCANCEL | MB_ICONQUESTION, IDI_QUESTION, IDOK, IDOK},
        {MB_OK, NULL, IDOK, IDOK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        g_hook.ask = true;
        g_hook.askStyle = row.style;
        Script s;
        s.SetFileName("picture.txt").AnswerBoxes({row.answer}).Confirm();
        Result r = Run(s);
        ASSERT_TRUE(r.ok) << "error " << r.error;
        ASSERT_EQ(s.Boxes().size(), 1u);
        const MessageBoxRecord& b = s.Boxes()[0];
        EXPECT_EQ(b.icon, row.icon != NULL ? LoadIconA(NULL, row.icon) : NULL);
        EXPECT_EQ(b.hasIcon, row.icon != NULL);
        EXPECT_EQ(b.defaultButton, row.defaultButton);
        EXPECT_FALSE(b.unexpected);
    }
}

TEST_P(DriverTest, BoxWithoutQueuedAnswerIsCancelledAndMarked) {
    g_hook.ask = true;
    Script s;
    // Confirm() opens a box with no answer queued, so the driver cancels it and the hook rejects
    // the name. The dialog is then still open, and the last step has something to close.
    s.SetFileName("picture.txt").Confirm().Cancel();
    Result r = Run(s);
    EXPECT_FALSE(r.ok);  // the name was rejected, then the dialog cancelled
    // An unexpected box does not fail a script by itself. A test that must not see one has to
    // check UnexpectedBoxes().
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(s.Boxes().size(), 1u);
    EXPECT_TRUE(s.Boxes()[0].unexpected);
    EXPECT_EQ(s.Boxes()[0].answer, IDCANCEL);
    EXPECT_EQ(g_hook.boxResults, std::vector<int>{IDCANCEL});
    EXPECT_EQ(s.UnexpectedBoxes(), 1);
}

TEST_P(DriverTest, CancelOnABoxWithOnlyOkIsEscape) {
    g_hook.ask = true;
    g_hook.askStyle = MB_OK;
    Script s;
    // The box has a single OK button, and closing such a box with Escape makes MessageBoxA return
    // IDOK. The hook therefore accepts the name, and the record holds IDOK, the real result,
    // instead of the queued IDCANCEL. An answer was queued, so the box does not count as
    // unexpected.
    s.SetFileName("picture.txt").AnswerBoxes({IDCANCEL}).Confirm();
    Result r = Run(s);
    ASSERT_TRUE(r.ok) << "error " << r.error;
    ASSERT_EQ(s.Boxes().size(), 1u);
    const MessageBoxRecord& b = s.Boxes()[0];
    EXPECT_TRUE(b.hasOk);
    EXPECT_FALSE(b.hasCancel);
    EXPECT_FALSE(b.hasIcon);
    EXPECT_EQ(b.answer, IDOK);
    EXPECT_FALSE(b.unexpected);
    EXPECT_EQ(g_hook.boxResults, std::vector<int>{IDOK});
}

// ---- bounds ----

TEST_P(DriverTest, FailsafeCancelsADialogTheScriptLeavesOpen) {
    Script s;
    bool ran = false;
    // The only step finishes at once and leaves the dialog open, so the failure comes from the
    // time bound and not from a step that hangs.
    s.Do([&](Script&) { ran = true; });
    Result r = Run(s, "", 300);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("still open"), std::string::npos) << s.FailReason();
}

TEST_P(DriverTest, FailsafeEndsAStepThatDoesNotFinish) {
    Script s;
    // The wait is far longer than the bound of 300 ms given to Run(), so the bound expires in the
    // middle of the step, and the reason must name that step.
    s.Wait(60000).Confirm();
    Result r = Run(s, "", 300);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("Wait(60000)"), std::string::npos) << s.FailReason();
}

// Returns nonzero for WM_INITDIALOG alone. The IDCANCEL command goes unhandled and nothing here
// calls EndDialog, so an ordinary cancel does not close this dialog.
INT_PTR CALLBACK DeafDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_P(DriverTest, FailsafeEndsAModalLoopInsideAStep) {
    // A step opens a dialog of its own that ignores Cancel: the bound still ends it all.
    struct {
        // A dialog template in memory: the header, followed by the menu, class and title entries.
        // Zeros there mean no menu, the standard dialog class and an empty title; the control
        // count stays 0 as well.
        DLGTEMPLATE t;
        WORD menu, cls, title, pad;
    } tpl{};
    tpl.t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    tpl.t.cx = 80;
    tpl.t.cy = 40;
    Script s;
    INT_PTR nested = 0;
    // DialogBoxIndirectParamA does not return until the nested dialog ends, so the step stays
    // unfinished on the stack. The driver has to act from timer ticks that arrive inside this
    // inner loop.
    s.Do([&](Script& d) {
         nested =
             DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &tpl.t, d.Dialog(), DeafDialog, 0);
     }).Confirm();
    Result r = Run(s, "", 300);
    // The nested dialog has to end first, with IDCANCEL; only then can the step return and the
    // save dialog's own loop close.
    EXPECT_EQ(nested, IDCANCEL);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("step 1 (Do())"), std::string::npos) << s.FailReason();
}

TEST_P(DriverTest, DialogClosingEarlyFailsTheScript) {
    Script s;
    bool after = false;
    // Step 1 closes the dialog while step 2 is still queued. The failure reason counts steps from
    // 1.
    s.Cancel().Do([&](Script&) { after = true; });
    Result r = Run(s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(after);
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("closed before step 2"), std::string::npos) << s.FailReason();
}

TEST_P(DriverTest, ThrowingStepFailsTheScript) {
    Script s;
    // The driver has to catch this within the step, as an exception must not pass through the
    // system's modal loop. The exception's text then appears in the failure reason.
    s.Do([](Script&) { throw std::runtime_error("broken check"); }).Confirm();
    Result r = Run(s);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("broken check"), std::string::npos) << s.FailReason();
}

// ---- the trackbar ----

struct SliderKey {
    UINT vk;
    int code;  // the scroll code before TB_ENDTRACK
    int pos;   // from 40, page 20, line 1
};

TEST_P(DriverTest, SliderKeysScrollAsTheTrackbarDoes) {
    // All positions are reached from 40: a page of 20 gives 60 and 20, a line of 1 gives 41 and
    // 39, and Home and End go to the ends of the range.
    const SliderKey keys[] = {
        {VK_NEXT, TB_PAGEDOWN, 60}, {VK_PRIOR, TB_PAGEUP, 20}, {VK_RIGHT, TB_LINEDOWN, 41},
        {VK_LEFT, TB_LINEUP, 39},   {VK_HOME, TB_TOP, 0},      {VK_END, TB_BOTTOM, 100},
    };
    Script s;
    for (const SliderKey& k : keys) {
        // Puts the thumb back to 40 before each key, so no key depends on the one before. The
        // codes are cleared last, so that what follows comes from the key alone.
        s.Do([](Script& d) {
             SendMessageA(d.Find(kSlider), TBM_SETPOS, TRUE, 40);
             g_hook.scrollCodes.clear();
         })
            .Key(kSlider, k.vk)
            .Do([k](Script& d) {
                SCOPED_TRACE(k.vk);
                EXPECT_EQ(d.SliderPos(kSlider), k.pos);
                // Exactly two entries: the key going down sends the scroll code, the key coming up
                // sends TB_ENDTRACK.
                EXPECT_EQ(g_hook.scrollCodes, (std::vector<int>{k.code, TB_ENDTRACK}));
                EXPECT_EQ(GetFocus(), d.Find(kSlider));
            });
    }
    s.Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// ---- the Tab cycle and keys through the dialog manager ----

// The first two edits and the check box of the hook become tab stops (the explorer-style child a
// control parent, as the dialog manager needs to go into it). The walk of GetNextDlgTabItem comes
// back to where it started, the backward walk is the same cycle the other way round, and Tab and
// Shift+Tab pressed through the dialog's own loop move the focus along it.
TEST_P(DriverTest, TabCycleAndPressedKeysFollowTheDialogManager) {
    Script s;
    s.Do([](Script& d) {
         for (int id : {kLowerEdit, kPlainEdit, kCheck}) {
             HWND w = d.Find(id);
             SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | WS_TABSTOP);
         }
         if (d.Child() != d.Dialog()) {
             SetWindowLongA(d.Child(), GWL_EXSTYLE,
                            GetWindowLongA(d.Child(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
         }
         EXPECT_TRUE(d.TabCycle(nullptr, false).empty());
         HWND from = d.Find(kLowerEdit);
         const std::vector<HWND> forward = d.TabCycle(from, false);
         ASSERT_GE(forward.size(), 3u);
         EXPECT_EQ(forward.front(), d.Find(kPlainEdit));
         EXPECT_EQ(forward[1], d.Find(kCheck));
         EXPECT_EQ(forward.back(), from);
         std::vector<HWND> backward = d.TabCycle(from, true);
         ASSERT_EQ(backward.size(), forward.size());
         // Backward from the start: the forward cycle read from its end, the start itself last.
         std::vector<HWND> expected(forward.rbegin() + 1, forward.rend());
         expected.push_back(from);
         EXPECT_EQ(backward, expected);
         SetFocus(from);
     })
        .Press(VK_TAB)
        .Do([](Script& d) { EXPECT_EQ(GetFocus(), d.Find(kPlainEdit)); })
        .Press(VK_TAB)
        .Do([](Script& d) { EXPECT_EQ(GetFocus(), d.Find(kCheck)); })
        .Press(VK_TAB, true)
        .Do([](Script& d) {
            EXPECT_EQ(GetFocus(), d.Find(kPlainEdit));
            EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "Shift let go";
        })
        .Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// Alt with a button's mnemonic letter focuses the button and clicks it, through the dialog's loop.
TEST_P(DriverTest, MnemonicFocusesAndClicksItsButton) {
    Script s;
    s.Do([](Script& d) {
         SetWindowTextA(d.Find(kCheck), "Chec&k");
         SetFocus(d.Find(kPlainEdit));
     })
        .Mnemonic('k')
        .Do([](Script& d) {
            EXPECT_EQ(GetFocus(), d.Find(kCheck));
            EXPECT_EQ(d.Checked(kCheck), BST_CHECKED);
        })
        .Mnemonic('k')
        .Do([](Script& d) { EXPECT_EQ(d.Checked(kCheck), BST_UNCHECKED); })
        .Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// The codes of one gesture up to its TB_ENDTRACK: the trackbar sends that on the button's
// release (and Wine once more when the mouse capture goes), so the ends are cut off here.
std::vector<int> Gesture() {
    std::vector<int> c = g_hook.scrollCodes;
    // The test for an empty list comes first because back() must not be called on one. The EXPECT
    // does not stop the function, so the loop below makes the same test again.
    EXPECT_FALSE(c.empty() || c.back() != TB_ENDTRACK) << "no TB_ENDTRACK at the end";
    while (!c.empty() && c.back() == TB_ENDTRACK) c.pop_back();
    // Readies the list for the next gesture. The positions are left alone, since the drag test
    // reads them after this call.
    g_hook.scrollCodes.clear();
    return c;
}

TEST_P(DriverTest, ClickBesideTheThumbPages) {
    Script s;
    // From 40 a page right gives 60, and a page left leads back to 40. Then the thumb is set to
    // 100, where no channel is left on its right, so the third click must fail the script.
    s.ClickSlider(kSlider, true)
        .Do([](Script& d) {
            EXPECT_EQ(d.SliderPos(kSlider), 60);
            EXPECT_EQ(Gesture(), std::vector<int>{TB_PAGEDOWN});
        })
        .ClickSlider(kSlider, false)
        .Do([](Script& d) {
            EXPECT_EQ(d.SliderPos(kSlider), 40);
            EXPECT_EQ(Gesture(), std::vector<int>{TB_PAGEUP});
            EXPECT_EQ(GetFocus(), d.Find(kSlider));
            SendMessageA(d.Find(kSlider), TBM_SETPOS, TRUE, 100);
        })
        .ClickSlider(kSlider, true)  // no channel right of a thumb at the end
        .Cancel();
    Run(s);
    // The failure is wanted here. The Cancel() step does not run; the driver itself closes the
    // dialog.
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("no room beside the thumb"), std::string::npos) << s.FailReason();
}

// On a wide trackbar every position is reached; on one as narrow as the image dialog's, with fewer
// pixels than positions, the thumb ends next to the wanted one.
TEST_P(DriverTest, DraggingTheThumbTracksAndReleases) {
    struct Drag {
        // A `from` of -1 takes the thumb where it stands; `slack` is the distance from the wanted
        // position that is still accepted.
        int slider, from, to, slack;
    };
    // All drags run in one dialog, so each starts where the last one on that slider ended; only
    // the first of each slider can name its start, 40. The ends 0 and 100 must be met exactly even
    // on the narrow slider, as the thumb stops there.
    const Drag drags[] = {
        {kSlider, 40, 70, 0},        {kSlider, -1, 25, 0},      {kSlider, -1, 0, 0},
        {kSlider, -1, 100, 0},       {kSlider, -1, -20, 0},     {kSlider, -1, 33, 0},
        {kNarrowSlider, 40, 70, 1},  {kNarrowSlider, -1, 1, 1}, {kNarrowSlider, -1, 99, 1},
        {kNarrowSlider, -1, 100, 0}, {kNarrowSlider, -1, 0, 0},
    };
    Script s;
    for (const Drag& g : drags) {
        s.Do([](Script&) {
             g_hook.scrollCodes.clear();
             g_hook.scrollPositions.clear();
         })
            .DragSlider(g.slider, g.from, g.to)
            .Do([g](Script& d) {
                SCOPED_TRACE(std::to_string(g.slider) + " to " + std::to_string(g.to));
                int pos = d.SliderPos(g.slider);
                // A target below the range counts as its start: for -20 the expected position is
                // 0.
                EXPECT_LE(std::abs(pos - std::max(g.to, 0)), g.slack) << "at " << pos;
                std::vector<int> c = Gesture();
                ASSERT_FALSE(c.empty());
                EXPECT_EQ(c.back(), TB_THUMBPOSITION);
                c.pop_back();
                // Only tracking while the thumb moves.
                EXPECT_FALSE(c.empty());
                EXPECT_EQ(std::count(c.begin(), c.end(), TB_THUMBTRACK),
                          static_cast<long>(c.size()));
                // With TB_THUMBPOSITION popped, the number of tracking codes left is also its
                // index in the positions. For two tracking codes, then TB_THUMBPOSITION and
                // TB_ENDTRACK, c.size() is 2 and scrollPositions[2] is the release. The ASSERT
                // guards that index.
                ASSERT_GT(g_hook.scrollPositions.size(), c.size());
                EXPECT_EQ(g_hook.scrollPositions[c.size()],
                          pos);  // TB_THUMBPOSITION at the final place
            });
    }
    s.Cancel();
    Run(s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// Without a hook or a template the platform shows the explorer style without a child dialog;
// the driver then starts after a short grace and looks controls up in the dialog itself.
TEST(PlainDialogTest, DrivesADialogWithoutHook) {
    char file[MAX_PATH] = "";
    std::string folder = TempFolder();
    // No extra flags, so no hook runs and g_hook takes no part in this test.
    OPENFILENAMEA o = SaveRecord(file, sizeof file, folder, "Text\0*.txt\0Bitmap\0*.bmp\0", 0);
    Script s;
    s.Do([](Script& d) {
         EXPECT_EQ(d.GetStyle(), Style::Explorer);
         EXPECT_EQ(d.Child(), d.Dialog());
         EXPECT_TRUE(d.Exists(kTypeList));
     })
        .ChooseType(1)
        .SetFileName("plain.bmp")
        .Confirm();
    s.Start();
    ASSERT_TRUE(GetSaveFileNameA(&o)) << CommDlgExtendedError();
    EXPECT_EQ(o.nFilterIndex, 2u);
    EXPECT_NE(std::string(file).find("plain.bmp"), std::string::npos) << file;
    EXPECT_FALSE(s.Failed()) << s.FailReason();
}

// ---- the modern dialog ----

// The custom controls, in this order: a visual group with two labelled edit boxes (the second
// label with a mnemonic), a check button, a labelled combo box, a text followed by a check button;
// after the group a labelled edit box shown disabled and a check button hidden.
enum : DWORD {
    // These ids serve in calls to IFileDialogCustomize and in its events. They are not the ids of
    // the windows, which is why the scripts below name these controls by their texts.
    kGroup = 100,
    kWidthLabel,
    kWidth,
    kHeightLabel,
    kHeight,
    kLossless,
    kQualityLabel,
    kQuality,
    kNoteLabel,
    kKeep,
    kOffLabel,
    kOff,
    kGone,
};
// Ids of the combo box items, not their indexes: they start at 1, so a 0 left in a variable can't
// pass for an item.
enum : DWORD { kLow = 1, kMedium, kHigh };

// Filled by EventSink while the dialog is open, and read by the steps and by the checks after
// Run().
struct ModernEvents {
    std::vector<std::pair<DWORD, BOOL>> toggles;   // OnCheckButtonToggled
    std::vector<std::pair<DWORD, DWORD>> choices;  // OnItemSelected
    int typeChanges = 0;
    int fileOks = 0;
    bool ask = false;  // OnFileOk asks in a message box owned by the dialog; Cancel keeps it open
    std::vector<int> boxResults;
};

// Asks the dialog object for its window through IOleWindow and releases that interface again. The
// result is NULL when the interface is refused or no window is given.
HWND WindowOf(IUnknown* dialog) {
    HWND w = nullptr;
    IOleWindow* ow = nullptr;
    if (SUCCEEDED(dialog->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&ow)))) {
        ow->GetWindow(&w);
        ow->Release();
    }
    return w;
}

// One object behind two COM interfaces: it is registered as IFileDialogEvents, and the dialog
// reaches the control events through QueryInterface. The methods count or note the event and let
// the dialog go on; OnFileOk() is the one that can refuse.
class EventSink : public IFileDialogEvents, public IFileDialogControlEvents {
public:
    explicit EventSink(ModernEvents& e) : e_(e) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Each base class has its own interface pointer inside the object, so the casts choose the
        // right one; storing a bare `this` in the void pointer would not. IUnknown is given out
        // through the same base each time, as COM identity requires.
        if (iid == IID_IUnknown || iid == IID_IFileDialogEvents)
            *out = static_cast<IFileDialogEvents*>(this);
        else if (iid == IID_IFileDialogControlEvents)
            *out = static_cast<IFileDialogControlEvents*>(this);
        else
            return *out = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the test's stack
    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* fd) override {
        // Counted before the question, so a refused confirmation counts too.
        ++e_.fileOks;
        if (!e_.ask) return S_OK;
        int r = MessageBoxA(WindowOf(fd), "Save the picture?", "Picture", MB_OKCANCEL);
        e_.boxResults.push_back(r);
        // S_FALSE tells the dialog to stay open, S_OK lets it close with the name.
        return r == IDCANCEL ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                               FDE_SHAREVIOLATION_RESPONSE*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override {
        ++e_.typeChanges;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*,
                                          FDE_OVERWRITE_RESPONSE*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnItemSelected(IFileDialogCustomize*, DWORD ctl,
                                             DWORD item) override {
        e_.choices.emplace_back(ctl, item);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnButtonClicked(IFileDialogCustomize*, DWORD) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnCheckButtonToggled(IFileDialogCustomize*, DWORD ctl,
                                                   BOOL checked) override {
        e_.toggles.emplace_back(ctl, checked);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnControlActivating(IFileDialogCustomize*, DWORD) override {
        return S_OK;
    }

private:
    ModernEvents& e_;
    // Starts at 1 for the fixture, which owns the object as a member.
    ULONG refs_ = 1;
};

// What Show() returns when the dialog is cancelled, by a step or by the driver.
const HRESULT kCancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

// Cuts the trailing backslash, so that a caller can add a backslash and a name of its own:
// "C:\Temp\" becomes "C:\Temp".
std::wstring WideTempFolder() {
    wchar_t buf[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, buf);
    std::wstring f = buf;
    if (!f.empty() && f.back() == L'\\') f.pop_back();
    return f;
}

// Each test gets a new dialog object with the same custom controls and an event sink attached.
class ModernDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Accepts S_FALSE as well, which means that COM was already initialised on this thread and
        // still calls for a matching CoUninitialize(). The shell's dialogs need the
        // single-threaded apartment asked for here.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_EQ(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IFileSaveDialog, reinterpret_cast<void**>(&fd_)),
                  S_OK);
        ASSERT_EQ(fd_->QueryInterface(IID_IFileDialogCustomize, reinterpret_cast<void**>(&c_)),
                  S_OK);
        // The order of these calls is the order of the controls in the dialog. The lookups by text
        // depend on it: each label must come directly before the edit box or combo box that it
        // names.
        c_->StartVisualGroup(kGroup, L"Picture");
        c_->AddText(kWidthLabel, L"Width:");
        c_->AddEditBox(kWidth, L"640");
        // The '&' marks the mnemonic and is not shown, so the scripts look for "Height:".
        c_->AddText(kHeightLabel, L"&Height:");
        c_->AddEditBox(kHeight, L"480");
        c_->AddCheckButton(kLossless, L"Lossless", TRUE);
        c_->AddText(kQualityLabel, L"Quality:");
        c_->AddComboBox(kQuality);
        c_->AddControlItem(kQuality, kLow, L"Low");
        c_->AddControlItem(kQuality, kMedium, L"Medium");
        c_->AddControlItem(kQuality, kHigh, L"High");
        // Starts on "Medium", so that choosing "High" later is a real change.
        c_->SetSelectedControlItem(kQuality, kMedium);
        c_->AddText(kNoteLabel, L"Note:");
        c_->AddCheckButton(kKeep, L"Keep", FALSE);
        c_->EndVisualGroup();
        c_->AddText(kOffLabel, L"Disabled:");
        c_->AddEditBox(kOff, L"off");
        // CDCS_VISIBLE without CDCS_ENABLED: the edit box is shown but takes no input.
        c_->SetControlState(kOff, CDCS_VISIBLE);
        c_->AddCheckButton(kGone, L"Gone", FALSE);
        c_->SetControlState(kGone, CDCS_INACTIVE);
        static const COMDLG_FILTERSPEC types[] = {{L"Text", L"*.txt"}, {L"Bitmap", L"*.bmp"}};
        fd_->SetFileTypes(2, types);
        fd_->SetDefaultExtension(L"txt");
        IShellItem* folder = nullptr;
        // If the folder can't be resolved, the dialog opens in a folder of its own choice and the
        // test goes on.
        if (SUCCEEDED(SHCreateItemFromParsingName(WideTempFolder().c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&folder)))) {
            fd_->SetFolder(folder);
            folder->Release();
        }
        // Attached last, so that nothing done during the set-up can reach events_.
        ASSERT_EQ(fd_->Advise(&sink_, &cookie_), S_OK);
    }

    void TearDown() override {
        // Runs even when SetUp() stopped at a failed ASSERT, hence the tests for null and for a
        // cookie of 0. The sink is detached before the interfaces are released, and COM is closed
        // after the last of them.
        if (fd_ && cookie_) fd_->Unadvise(cookie_);
        if (c_) c_->Release();
        if (fd_) {
            // This must be the last reference; a count above 0 means that something still holds
            // the dialog.
            EXPECT_EQ(fd_->Release(), 0u);
        }
        CoUninitialize();
    }

    // Shows the dialog under the script; after S_OK path_ and typeIndex_ hold the result.
    HRESULT Run(Script& s, int timeoutMs = 15000) {
        s.Start(timeoutMs);
        HRESULT hr = fd_->Show(nullptr);
        // A result exists only after S_OK. After a cancel, path_ and typeIndex_ keep their earlier
        // values.
        if (hr == S_OK) {
            IShellItem* item = nullptr;
            if (SUCCEEDED(fd_->GetResult(&item))) {
                LPWSTR p = nullptr;
                if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &p))) {
                    path_ = p;
                    // GetDisplayName allocates the text and the caller frees it, after it has been
                    // copied into path_.
                    CoTaskMemFree(p);
                }
                item->Release();
            }
            fd_->GetFileTypeIndex(&typeIndex_);
        }
        return hr;
    }

    // Reads the edit box through the dialog's own interface, not through its window. A match shows
    // that the platform took the typed text.
    std::wstring EditText(DWORD id) {
        WCHAR* text = nullptr;
        std::wstring t;
        if (SUCCEEDED(c_->GetEditBoxText(id, &text)) && text) t = text;
        // Reached after a failed call as well; CoTaskMemFree ignores a null pointer.
        CoTaskMemFree(text);
        return t;
    }

    static std::wstring BaseName(const std::wstring& path) {
        size_t slash = path.find_last_of(L'\\');
        return slash == std::wstring::npos ? path : path.substr(slash + 1);
    }

    IFileSaveDialog* fd_ = nullptr;
    IFileDialogCustomize* c_ = nullptr;
    ModernEvents events_;
    // Holds a reference to events_, so it must be declared after it: members are built in the
    // order of declaration and destroyed in reverse.
    EventSink sink_{events_};
    DWORD cookie_ = 0;
    std::wstring path_;
    UINT typeIndex_ = 0;
};

TEST_F(ModernDriverTest, FindsTheDialogAndItsControlsByTheirTexts) {
    Script s;
    s.Do([&](Script& d) {
         EXPECT_EQ(d.GetStyle(), Style::Modern);
         // The dialog object names its own window here, an independent check that the driver
         // picked the right one.
         EXPECT_EQ(d.Dialog(), WindowOf(fd_));
         EXPECT_EQ(d.Child(), d.Dialog());
         ASSERT_NE(d.FileNameField(), nullptr);
         EXPECT_EQ(GetDlgCtrlID(d.FileNameField()), 1152);
         EXPECT_TRUE(d.Exists(kTypeList));
         // A labelled edit box, also behind a label with a mnemonic, and the platform's own
         // labelled name field.
         ASSERT_NE(d.EditBox("Width:"), nullptr);
         EXPECT_EQ(d.Text(d.EditBox("Width:")), "640");
         EXPECT_EQ(d.WideText(d.EditBox("Height:")), L"480");
         // "File name:" here and "Save" below are the platform's own texts, so this test expects a
         // dialog in English.
         EXPECT_EQ(d.EditBox("File name:"), d.FileNameField());
         EXPECT_NE(d.Label("Picture"), nullptr);  // the visual group's text
         // Only the control right after the label counts, and only of the kind asked for.
         EXPECT_EQ(d.EditBox("Picture"), nullptr);
         // The control after "Note:" is a check button, and the one after "Width:" is an edit box;
         // the lookup does not search on past a control of the wrong kind.
         EXPECT_EQ(d.EditBox("Note:"), nullptr);
         EXPECT_EQ(d.ComboBox("Width:"), nullptr);
         EXPECT_EQ(d.EditBox("Nothing:"), nullptr);
         EXPECT_EQ(d.Button("Nothing"), nullptr);
         EXPECT_EQ(d.Checked(d.Button("Lossless")), BST_CHECKED);
         EXPECT_EQ(d.Checked(d.Button("Keep")), BST_UNCHECKED);
         HWND quality = d.ComboBox("Quality:");
         EXPECT_EQ(d.ComboItems(quality), (std::vector<std::string>{"Low", "Medium", "High"}));
         EXPECT_EQ(d.ComboSelText(quality), "Medium");
         EXPECT_NE(d.Button("Save"), nullptr);
         // Shown but disabled; hidden.
         EXPECT_TRUE(d.IsVisible(d.EditBox("Disabled:")));
         EXPECT_FALSE(d.IsEnabled(d.EditBox("Disabled:")));
         EXPECT_TRUE(d.IsEnabled(d.EditBox("Width:")));
         EXPECT_NE(d.Button("Gone"), nullptr);
         // A lookup finds hidden controls too; being hidden matters to the readers and to the
         // actions, which refuse it.
         EXPECT_FALSE(d.IsVisible(d.Button("Gone")));
         EXPECT_TRUE(d.IsVisible(d.Button("Keep")));
         EXPECT_EQ(d.Checked(static_cast<HWND>(nullptr)), -1);
         // A lookup that found nothing can be handed straight to a reader: a null window gives -1
         // or an empty list.
         EXPECT_TRUE(d.ComboItems(nullptr).empty());
     }).Cancel();
    EXPECT_EQ(Run(s), kCancelled);
    EXPECT_TRUE(s.Finished());
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(events_.fileOks, 0);
}

TEST_F(ModernDriverTest, TypesClicksAndChoosesAsAUser) {
    Script s;
    // "640" becomes "1024", and the caret is then at the end, so typing "5" gives "10245". Each
    // text is read back through EditText().
    s.ReplaceIn("Width:", "1024")
        .Do([&](Script&) { EXPECT_EQ(EditText(kWidth), L"1024"); })  // the platform reads it
        .TypeInto("Width:", "5")
        .Do([&](Script&) { EXPECT_EQ(EditText(kWidth), L"10245"); })
        .ReplaceIn("Height:", "")
        .Do([&](Script&) { EXPECT_EQ(EditText(kHeight), L""); })
        .ReplaceIn("Height:", L"\u03a9\u0416\u732b")  // outside the code page, exact
        .Do([&](Script& d) {
            EXPECT_EQ(EditText(kHeight), L"\u03a9\u0416\u732b");
            EXPECT_EQ(GetFocus(), d.EditBox("Height:"));
        })
        .ClickButton("Lossless")
        .Do([&](Script& d) {
            EXPECT_EQ(d.Checked(d.Button("Lossless")), BST_UNCHECKED);
            // Starts as TRUE, the opposite of what is expected, so a call that fails without
            // writing can't pass.
            BOOL on = TRUE;
            c_->GetCheckButtonState(kLossless, &on);
            EXPECT_FALSE(on);
            EXPECT_EQ(events_.toggles, (std::vector<std::pair<DWORD, BOOL>>{{kLossless, FALSE}}));
        })
        .ChooseItem("Quality:", "High")
        .Do([&](Script& d) {
            EXPECT_EQ(d.ComboSelText(d.ComboBox("Quality:")), "High");
            DWORD item = 0;
            c_->GetSelectedControlItem(kQuality, &item);
            EXPECT_EQ(item, static_cast<DWORD>(kHigh));
            // One event for one choice.
            EXPECT_EQ(events_.choices, (std::vector<std::pair<DWORD, DWORD>>{{kQuality, kHigh}}));
        })
        .SetFileName("picture.txt")
        .Confirm();
    ASSERT_EQ(Run(s), S_OK);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(BaseName(path_), L"picture.txt");
    EXPECT_EQ(typeIndex_, 1u);
    EXPECT_EQ(events_.fileOks, 1);
}

// The type list acts on CBN_SELCHANGE; the dialog itself gives the name the new type's
// extension. The name is typed in UTF-16 and comes back exact.
TEST_F(ModernDriverTest, ChosenTypeAndAWideNameReachTheDialog) {
    Script s;
    // The first step also sets up the name whose extension has to change. The counter is cleared
    // right before the choice, so exactly one event is left to it.
    s.SetFileName(L"\u043a\u043e\u0442.txt")
        .Do([&](Script&) { events_.typeChanges = 0; })
        .ChooseType(1)
        .Do([&](Script& d) {
            EXPECT_EQ(events_.typeChanges, 1);
            EXPECT_EQ(d.ComboSel(kTypeList), 1);
            EXPECT_EQ(d.WideText(d.FileNameField()), L"\u043a\u043e\u0442.bmp");
        })
        .Confirm();
    ASSERT_EQ(Run(s), S_OK);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(BaseName(path_), L"\u043a\u043e\u0442.bmp");
    // The second type: the platform counts from 1, ChooseType(1) from 0.
    EXPECT_EQ(typeIndex_, 2u);
}

TEST_F(ModernDriverTest, ActionsAPersonCouldNotTakeFailTheScript) {
    // The dialog has two file types, so 2 is the first index out of range. The two "label before"
    // cases find their label but meet a control of another kind right after it, which is a
    // different reason from a missing label.
    const Refusal refusals[] = {
        {"disabled edit box", [](Script& s) { s.ReplaceIn("Disabled:", "1"); }, "disabled"},
        {"hidden button", [](Script& s) { s.ClickButton("Gone"); }, "hidden"},
        {"missing item", [](Script& s) { s.ChooseItem("Quality:", "Best"); }, "no such item"},
        {"label before a button", [](Script& s) { s.TypeInto("Note:", "x"); },
         "no edit box right after the text \"Note:\""},
        {"label before an edit", [](Script& s) { s.ChooseItem("Width:", "Low"); },
         "no combo box right after"},
        {"missing label", [](Script& s) { s.ReplaceIn("Depth:", "1"); }, "no text \"Depth:\""},
        {"missing button", [](Script& s) { s.ClickButton("Transparent"); }, "no button"},
        {"type out of range", [](Script& s) { s.ChooseType(2); }, "2 entries"},
    };
    // The same dialog object is shown again in each round. The refused step changes nothing in it,
    // so every round starts from the same controls.
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        Script s;
        bool after = false;
        c.action(s);
        s.Do([&](Script&) { after = true; }).Confirm();
        EXPECT_EQ(Run(s), kCancelled);
        EXPECT_TRUE(s.Failed());
        EXPECT_NE(s.FailReason().find(c.reason), std::string::npos) << s.FailReason();
        EXPECT_FALSE(after);
    }
    // The Confirm() queued behind each refused step did not run.
    EXPECT_EQ(events_.fileOks, 0);
}

TEST_F(ModernDriverTest, AnswersTheBoxesOfTheDialog) {
    events_.ask = true;
    Script s;
    s.SetFileName("picture.txt")
        .AnswerBoxes({IDCANCEL})
        .Confirm()
        .Do([&](Script& d) {
            EXPECT_TRUE(IsWindowVisible(d.Dialog()));  // S_FALSE from OnFileOk keeps it open
            EXPECT_EQ(d.Boxes().size(), 1u);
        })
        .AnswerBoxes({IDOK})
        .Confirm();
    ASSERT_EQ(Run(s), S_OK);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(events_.boxResults, (std::vector<int>{IDCANCEL, IDOK}));
    ASSERT_EQ(s.Boxes().size(), 2u);
    for (const MessageBoxRecord& b : s.Boxes()) {
        EXPECT_EQ(b.text, "Save the picture?");
        EXPECT_EQ(b.caption, "Picture");
        EXPECT_EQ(b.owner, s.Dialog());
        // The box is modal to its owner, so the dialog takes no input while the question is open.
        EXPECT_FALSE(b.dialogEnabled);
        EXPECT_FALSE(b.unexpected);
    }
    EXPECT_EQ(BaseName(path_), L"picture.txt");
}

// The platform's own overwrite question (FOS_OVERWRITEPROMPT) is a message box the driver
// answers too.
TEST_F(ModernDriverTest, AnswersThePlatformsOverwriteQuestion) {
    // The process id keeps test runs that share the temporary folder from using the same file.
    const std::wstring name = L"uidriver-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::wstring file = WideTempFolder() + L"\\" + name;
    // The file has to exist, or the platform has nothing to ask about. The handle is closed before
    // the dialog opens.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    FILEOPENDIALOGOPTIONS options = 0;
    // Reads the current options first, so that the flag is added to the defaults and does not
    // replace them.
    fd_->GetOptions(&options);
    fd_->SetOptions(options | FOS_OVERWRITEPROMPT);
    Script s;
    // IDNO refuses to overwrite and leaves the dialog open with the name still in its field; the
    // second Confirm() meets the same question, and IDYES lets the save go on.
    s.SetFileName(name)
        .AnswerBoxes({IDNO})
        .Confirm()
        .Do([&](Script& d) {
            ASSERT_EQ(d.Boxes().size(), 1u);
            EXPECT_TRUE(IsWindowVisible(d.Dialog()));
            EXPECT_EQ(events_.fileOks, 0);  // the question comes before OnFileOk
        })
        .AnswerBoxes({IDYES})
        .Confirm();
    HRESULT hr = Run(s);
    // Deleted before the checks, as a failed ASSERT leaves the function and would leave the file
    // behind.
    DeleteFileW(file.c_str());
    ASSERT_EQ(hr, S_OK);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(s.Boxes().size(), 2u);
    EXPECT_EQ(s.Boxes()[0].owner, s.Dialog());
    EXPECT_FALSE(s.Boxes()[0].unexpected);
    EXPECT_EQ(s.UnexpectedBoxes(), 0);
    EXPECT_EQ(BaseName(path_), name);
    EXPECT_EQ(events_.fileOks, 1);
}

TEST_F(ModernDriverTest, FailsafeCancelsADialogTheScriptLeavesOpen) {
    Script s;
    bool ran = false;
    // Mirrors the test of the older styles: the bound must also end the loop inside Show(), which
    // then returns the same code as a cancel by the user.
    s.Do([&](Script&) { ran = true; });
    EXPECT_EQ(Run(s, 300), kCancelled);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(s.FailReason().find("still open"), std::string::npos) << s.FailReason();
}

// The last argument turns each variant's name into the suffix of its test names. These names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Styles, DriverTest,
                         ::testing::Values(Variant{"explorer", true}, Variant{"old", false}),
                         [](const ::testing::TestParamInfo<Variant>& i) { return i.param.name; });

}  // namespace
