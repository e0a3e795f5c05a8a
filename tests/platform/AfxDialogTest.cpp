// The file dialog of afxlite on the real common dialog, in the style this
// program's Windows version gives (explorer: a child dialog from our template;
// old style: the whole dialog from our template): message routing, change
// notifications, the overridables, and the value exchange.
#include <afxcmn.h>
#include <afxdlgs.h>
#include <orvane.h>

#include <dlgs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlatformTestIds.h"
#include "UiDriver.h"

namespace {

using uidriver::Script;
using uidriver::Style;

// True for the Windows 95 family whatever its version, and for NT from 4.0 on, so NT 3.51 gives
// false. The constructor of the test dialog and the style checks in the tests all ask this one
// function, which keeps the chosen template and the expected results in step.
bool IsNewShell() {
    OSVERSIONINFOA vi;
    // GetVersionExA fails unless the size is filled in first, and the fields read below would then
    // be uninitialised.
    vi.dwOSVersionInfoSize = sizeof(vi);
    GetVersionExA(&vi);
    return vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
           (vi.dwPlatformId == VER_PLATFORM_WIN32_NT && vi.dwMajorVersion >= 4);
}

// GetTempPathA ends its result with a backslash, so the name is appended directly. An empty name
// gives the folder itself, backslash included.
std::string TestPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// A file dialog that records what reaches it.
class CTestDialog : public CFileDialog {
public:
    CTestDialog()
        : CFileDialog(FALSE, "tst", "start.tst", OFN_HIDEREADONLY,
                      "Test files (*.tst)|*.tst|Other files (*.oth)|*.oth|All files (*.*)|*.*||") {
        // With OFN_ENABLETEMPLATE the template is looked up in this module, so it has to be the
        // program and not the library.
        m_ofn.hInstance = GetModuleHandleA(nullptr);
        // The flags are added with OR because the base constructor has already set OFN_ENABLEHOOK,
        // and without the hook no messages would reach this object. OFN_EXPLORER and the template
        // id below must change together: with the flag the template is a child dialog, without it
        // the template replaces the whole dialog.
        m_ofn.Flags |= OFN_ENABLETEMPLATE | (IsNewShell() ? OFN_EXPLORER : 0);
        m_ofn.lpTemplateName = MAKEINTRESOURCEA(IsNewShell() ? IDD_TEST_EXPLORER : IDD_TEST_OLD);
    }

    // What the test sets
    std::vector<BOOL> fileNameAnswers;  // answers of OnFileNameOK, in order; then 0
    std::string writeOnAccept;          // written into the file buffer when a name is accepted
    int value = 0;                      // exchanged with IDC_TEST_EDIT
    int check = 0;                      // exchanged with IDC_TEST_CHECK
    bool insideWrite = false;           // set by a test around its own control writes

    // What happened
    std::vector<std::string> log;
    int initCount = 0;
    int editChanges = 0;
    int editChangesInsideWrite = 0;
    int radioClicks[3] = {0, 0, 0};
    int checkClicks = 0;
    std::vector<UINT> scrollCodes;
    // Starts true and is cleared by the first scroll message that carries another object. It also
    // stays true when no scroll arrives, so a test must check scrollCodes as well.
    bool scrollBarIsTrackbar = true;
    int typeChanges = 0;
    std::vector<std::vector<UINT>> selChanges;  // id, index, code
    // Doubles as the index of the next entry in fileNameAnswers.
    int fileNameOKCalls = 0;
    std::string pathAtFileNameOK;
    std::vector<UINT> mapNotifyCodes;
    bool childWindowIsOurs = false;

    CWnd* Item(int id) { return GetDlgItem(id); }
    using CFileDialog::m_szFileName;

protected:
    // The lookup goes through m_hWnd before the base class runs, so childWindowIsOurs shows that
    // the handle was already attached to the window holding this program's controls.
    BOOL OnInitDialog() override {
        ++initCount;
        childWindowIsOurs = ::GetDlgItem(m_hWnd, IDC_TEST_EDIT) != nullptr;
        return CFileDialog::OnInitDialog();
    }

    // Logs the control id and the notification code, then lets CWnd::OnCommand run the message
    // map. Because the entry is written first, a map handler's own entry follows that of its
    // command: an EN_CHANGE logs "command <id> 768" and then "map EN_CHANGE".
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        log.push_back("command " + std::to_string(LOWORD(wParam)) + " " +
                      std::to_string(HIWORD(wParam)));
        return CWnd::OnCommand(wParam, lParam);
    }

    // The two entries bracket the default processing, so an OnFileNameOK logged between them was
    // called from inside it.
    void OnOK() override {
        log.push_back("OnOK");
        CCommonDialog::OnOK();
        log.push_back("OnOK done");
    }

    // Takes the next prepared answer, and 0, which accepts the name, once they are used up. With
    // {1, 0} the first call refuses, the second accepts, and so would a third.
    BOOL OnFileNameOK() override {
        log.push_back("OnFileNameOK");
        // Must be read before the buffer is overwritten below, or the test would see the
        // replacement instead of the name the user confirmed.
        pathAtFileNameOK = static_cast<const char*>(GetPathName());
        BOOL answer = FALSE;
        if (fileNameOKCalls < static_cast<int>(fileNameAnswers.size()))
            answer = fileNameAnswers[fileNameOKCalls];
        ++fileNameOKCalls;
        // A refused name leaves the buffer alone. m_ofn.lpstrFile points at this same buffer, so
        // what is written here becomes the dialog's result; lstrcpynA cuts it to fit, terminator
        // included.
        if (!answer && !writeOnAccept.empty())
            lstrcpynA(m_szFileName, writeOnAccept.c_str(), sizeof(m_szFileName));
        return answer;
    }

    void OnTypeChange() override { ++typeChanges; }

    // Reports for other boxes are dropped, so the size of selChanges counts changes of the file
    // type alone.
    void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode) override {
        if (nIDBox == cmb1) selChanges.push_back({nIDBox, iCurSel, nCode});
    }

    // UpdateData calls this for both directions: FALSE moves the members into the controls, TRUE
    // reads the controls back into the members.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_TEST_EDIT, value);
        DDX_Check(pDX, IDC_TEST_CHECK, check);
    }

    // Answers 815 to code 4711 and 0 to the rest, so a sender that gets 815 back knows the answer
    // came from this handler and not from default processing.
    afx_msg LRESULT OnNotifyMap(WPARAM, LPARAM lParam) {
        UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        mapNotifyCodes.push_back(code);
        return code == 4711 ? 815 : 0;
    }
    afx_msg void OnChangeEdit() {
        log.push_back("map EN_CHANGE");
        ++editChanges;
        // The flag is up only while a test's own write is running, so a notification that arrives
        // after the write has returned is not counted here.
        if (insideWrite) ++editChangesInsideWrite;
    }
    afx_msg void OnRadio1() { ++radioClicks[0]; }
    afx_msg void OnRadio2() { ++radioClicks[1]; }
    afx_msg void OnRadio3() { ++radioClicks[2]; }
    afx_msg void OnCheck() { ++checkClicks; }
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        scrollCodes.push_back(nSBCode);
        // The null check has to come first, as the handle is read through the pointer next.
        // Besides the handle, the object itself must be the one GetDlgItem returns for the
        // trackbar.
        if (!pScrollBar || pScrollBar->m_hWnd != ::GetDlgItem(m_hWnd, IDC_TEST_TRACKBAR) ||
            reinterpret_cast<CWnd*>(pScrollBar) != GetDlgItem(IDC_TEST_TRACKBAR))
            scrollBarIsTrackbar = false;
        CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CFileDialog)
    ON_MESSAGE(WM_NOTIFY, OnNotifyMap)
    ON_EN_CHANGE(IDC_TEST_EDIT, OnChangeEdit)
    ON_BN_CLICKED(IDC_TEST_RADIO1, OnRadio1)
    ON_BN_CLICKED(IDC_TEST_RADIO2, OnRadio2)
    ON_BN_CLICKED(IDC_TEST_RADIO3, OnRadio3)
    ON_BN_CLICKED(IDC_TEST_CHECK, OnCheck)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class AfxDialogTest : public ::testing::Test {
protected:
    // The Explorer template contains a Bevel control, and a dialog with an unregistered control
    // class cannot be created, so registration must come before any run.
    void SetUp() override { ASSERT_NE(RegisterAllControls(), 0); }

    // Runs the dialog (the fixture's unless given) with the script; the
    // script's steps must all run.
    int Run(Script& script) { return Run(script, dlg); }
    // The script is started first because DoModal does not return until the dialog closes; the
    // steps run while it is open. A script therefore has to end with a step that closes the
    // dialog, such as Cancel or an accepted Confirm.
    int Run(Script& script, CDialog& dialog) {
        script.Start(60000);
        int result = dialog.DoModal();
        EXPECT_FALSE(script.Failed()) << script.FailReason();
        EXPECT_TRUE(script.Finished());
        return result;
    }

    // Googletest builds a new fixture for each test, so the counters and the log start out empty.
    CTestDialog dlg;
};

TEST_F(AfxDialogTest, HookWindowIsAttachedAndDetachedAfterTheRun) {
    Script s;
    HWND seen = nullptr;
    s.Do([&](Script& sc) {
         // Copied while the dialog is open, because m_hWnd is null after the run and the handle is
         // still needed to show that its mapping is gone.
         seen = dlg.m_hWnd;
         EXPECT_EQ(sc.GetStyle(), IsNewShell() ? Style::Explorer : Style::Old);
         EXPECT_EQ(dlg.m_hWnd, sc.Child());
         EXPECT_EQ(CWnd::FromHandlePermanent(sc.Child()), &dlg);
         // The trackbar and the Bevel come from templates of this program.
         EXPECT_TRUE(sc.Exists(IDC_TEST_TRACKBAR));
         if (sc.GetStyle() == Style::Explorer) {
             EXPECT_TRUE(sc.Exists(IDC_TEST_BEVEL));
         }
     }).Cancel();
    EXPECT_EQ(Run(s), IDCANCEL);
    EXPECT_EQ(dlg.initCount, 1);
    EXPECT_TRUE(dlg.childWindowIsOurs);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(seen), nullptr);
}

// Every write of the edit's text notifies before the write returns, also one
// that leaves the text as it was.
TEST_F(AfxDialogTest, EditWritesSendChangeInsideTheWrite) {
    // The writes are lambdas without captures, which convert to plain function pointers; that is
    // why the dialog is passed in as a parameter.
    struct Write {
        const char* what;
        void (*write)(CTestDialog&);
    };
    const Write writes[] = {
        {"SetWindowText", [](CTestDialog& d) { d.Item(IDC_TEST_EDIT)->SetWindowText("12"); }},
        {"SetWindowText, same text",
         [](CTestDialog& d) { d.Item(IDC_TEST_EDIT)->SetWindowText("12"); }},
        {"SetDlgItemInt", [](CTestDialog& d) { d.SetDlgItemInt(IDC_TEST_EDIT, 7, TRUE); }},
        {"SetDlgItemInt, same value",
         [](CTestDialog& d) { d.SetDlgItemInt(IDC_TEST_EDIT, 7, TRUE); }},
    };
    Script s;
    s.Do([&](Script&) {
         for (const Write& w : writes) {
             // Comparing with the count just before the write judges each write alone, and fails
             // for a missing notification as well as for a doubled one.
             int before = dlg.editChangesInsideWrite;
             dlg.insideWrite = true;
             w.write(dlg);
             dlg.insideWrite = false;
             EXPECT_EQ(dlg.editChangesInsideWrite, before + 1) << w.what;
         }
     }).Cancel();
    Run(s);
    // Four writes, four changes in total: none came late, and opening the dialog added none.
    EXPECT_EQ(dlg.editChanges, 4);
}

TEST_F(AfxDialogTest, SetCheckSendsNoClickWhileAClickUnchecksTheGroup) {
    Script s;
    s.Do([&](Script& sc) {
         CButton* radio2 = static_cast<CButton*>(dlg.Item(IDC_TEST_RADIO2));
         radio2->SetCheck(1);
         // Checked here so that the click further down turns it from 1 to 0.
         static_cast<CButton*>(dlg.Item(IDC_TEST_CHECK))->SetCheck(1);
         EXPECT_EQ(dlg.radioClicks[1], 0);
         EXPECT_EQ(dlg.checkClicks, 0);
         EXPECT_EQ(sc.Checked(IDC_TEST_RADIO2), 1);
         EXPECT_EQ(radio2->GetCheck(), 1);
     })
        .Click(IDC_TEST_RADIO3)
        .Do([&](Script& sc) {
            EXPECT_EQ(dlg.radioClicks[2], 1);
            EXPECT_EQ(sc.Checked(IDC_TEST_RADIO3), 1);
            EXPECT_EQ(sc.Checked(IDC_TEST_RADIO2), 0);
            // Setting a check state leaves the rest of the group alone.
            static_cast<CButton*>(dlg.Item(IDC_TEST_RADIO1))->SetCheck(1);
            EXPECT_EQ(sc.Checked(IDC_TEST_RADIO1), 1);
            // Radio 1 and radio 3 are now both checked, a state that clicking would not produce.
            EXPECT_EQ(sc.Checked(IDC_TEST_RADIO3), 1);
            EXPECT_EQ(dlg.radioClicks[0], 0);
        })
        .Click(IDC_TEST_CHECK)
        .Do([&](Script& sc) {
            EXPECT_EQ(dlg.checkClicks, 1);
            EXPECT_EQ(sc.Checked(IDC_TEST_CHECK), 0);
        })
        .Cancel();
    Run(s);
}

TEST_F(AfxDialogTest, OnCommandSeesEveryCommandBeforeTheMap) {
    Script s;
    s.Type(IDC_TEST_EDIT, "5").Cancel();
    Run(s);
    const std::string change =
        "command " + std::to_string(IDC_TEST_EDIT) + " " + std::to_string(EN_CHANGE);
    const std::string update =
        "command " + std::to_string(IDC_TEST_EDIT) + " " + std::to_string(EN_UPDATE);
    bool sawUpdate = false;
    int mapRuns = 0;
    for (size_t i = 0; i < dlg.log.size(); ++i) {
        if (dlg.log[i] == update) sawUpdate = true;  // no map entry: seen by OnCommand all the same
        if (dlg.log[i] == "map EN_CHANGE") {
            ++mapRuns;
            // At index 0 the subtraction below would wrap round, as size_t is unsigned.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(dlg.log[i - 1], change);
        }
    }
    EXPECT_TRUE(sawUpdate);
    // One typed character makes one change.
    EXPECT_EQ(mapRuns, 1);
}

TEST_F(AfxDialogTest, TrackbarScrollReachesOnHScrollWithTheTrackbar) {
    Script s;
    s.Do([&](Script&) {
         CSliderCtrl* slider = static_cast<CSliderCtrl*>(dlg.Item(IDC_TEST_TRACKBAR));
         slider->SetRange(0, 100, TRUE);
         // The middle of the range leaves room for Page Down to raise the position.
         slider->SetPos(50);
         EXPECT_EQ(slider->GetRangeMin(), 0);
         EXPECT_EQ(slider->GetRangeMax(), 100);
     })
        .Key(IDC_TEST_TRACKBAR, VK_NEXT)
        .Do([&](Script& sc) { EXPECT_GT(sc.SliderPos(IDC_TEST_TRACKBAR), 50); })
        .Cancel();
    Run(s);
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(dlg.scrollCodes.empty());
    // Only the first code is compared, because the trackbar also sends an end code when the key is
    // released.
    EXPECT_EQ(dlg.scrollCodes.front(), static_cast<UINT>(TB_PAGEDOWN));
    EXPECT_TRUE(dlg.scrollBarIsTrackbar);
}

// Explorer style: CDN_TYPECHANGE reaches OnTypeChange. Old style: the dialog
// reports nothing for cmb1, so the selection change itself is reported.
TEST_F(AfxDialogTest, TypeChangeIsReportedOnce) {
    Script s;
    // Kept outside the steps because the checks after the run need the style too.
    Style style = Style::Explorer;
    s.Do([&](Script& sc) { style = sc.GetStyle(); })
        .ChooseType(1)
        .Do([&](Script&) {
            if (style == Style::Explorer) {
                EXPECT_EQ(dlg.typeChanges, 1);
                EXPECT_TRUE(dlg.selChanges.empty());
            } else {
                EXPECT_EQ(dlg.typeChanges, 0);
                // Guards the access to element 0. Inside the lambda a failed ASSERT leaves just
                // this step; the script carries on.
                ASSERT_EQ(dlg.selChanges.size(), 1u);
                EXPECT_EQ(dlg.selChanges[0], (std::vector<UINT>{cmb1, 1, CD_LBSELCHANGE}));
            }
        })
        .ChooseType(2)
        .Cancel();
    Run(s);
    if (style == Style::Explorer)
        EXPECT_EQ(dlg.typeChanges, 2);
    else
        EXPECT_EQ(dlg.selChanges.size(), 2u);
}

// In the old style the report follows the dialog's own processing: by then
// the dialog has written the new pattern into the name field.
TEST_F(AfxDialogTest, OldStyleTypeChangeIsReportedAfterTheDialogProcessedIt) {
    if (IsNewShell()) GTEST_SKIP() << "old style only";
    struct CPatternDialog : CTestDialog {
        std::string nameAtReport;
        // The name field is read before the call is passed on, so it is captured as it stood when
        // the report arrived.
        void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode) override {
            char text[MAX_PATH] = "";
            ::GetDlgItemTextA(m_hWnd, edt1, text, MAX_PATH);
            nameAtReport = text;
            CTestDialog::OnLBSelChangedNotify(nIDBox, iCurSel, nCode);
        }
    } patternDlg;
    Script s;
    s.ChooseType(1).Cancel();
    Run(s, patternDlg);
    // Index 1 is the second filter pair, whose pattern is *.oth.
    EXPECT_EQ(patternDlg.nameAtReport, "*.oth");
    EXPECT_EQ(patternDlg.selChanges.size(), 1u);
}

// One confirmation asks OnFileNameOK once; 1 keeps the dialog open.
TEST_F(AfxDialogTest, ConfirmationAsksOnFileNameOKOnceAndOneKeepsTheDialogOpen) {
    const std::string path = TestPath("afx-confirm.tst");
    // The first confirmation is refused and the second accepted, so the same dialog has to survive
    // one round.
    dlg.fileNameAnswers = {1, 0};
    Script s;
    s.SetFileName(path)
        .Confirm()
        .Do([&](Script& sc) {
            EXPECT_EQ(dlg.fileNameOKCalls, 1);
            EXPECT_TRUE(IsWindow(sc.Dialog()));
            EXPECT_NE(dlg.m_hWnd, nullptr);
        })
        .SetFileName(path)
        .Confirm();
    EXPECT_EQ(Run(s), IDOK);
    EXPECT_EQ(dlg.fileNameOKCalls, 2);
    EXPECT_EQ(dlg.pathAtFileNameOK, path);
    EXPECT_EQ(std::string(dlg.GetPathName()), path);
    EXPECT_EQ(std::string(dlg.GetFileName()), "afx-confirm.tst");
    EXPECT_EQ(std::string(dlg.GetFileExt()), "tst");
    if (!IsNewShell()) {
        // The template's OK reaches OnOK, whose default processing confirms.
        std::vector<std::string> order;
        for (const std::string& e : dlg.log)
            if (e == "OnOK" || e == "OnFileNameOK" || e == "OnOK done") order.push_back(e);
        // The refused and the accepted round leave the same three entries, so OnOK returns
        // normally after a refusal too.
        EXPECT_EQ(order, (std::vector<std::string>{"OnOK", "OnFileNameOK", "OnOK done", "OnOK",
                                                   "OnFileNameOK", "OnOK done"}));
    }
}

TEST_F(AfxDialogTest, PathWrittenAtConfirmationIsTheResult) {
    const std::string cleaned = TestPath("afx-cleaned.tst");
    dlg.writeOnAccept = cleaned;
    Script s;
    s.SetFileName(TestPath("afx-typed.tst")).Confirm();
    EXPECT_EQ(Run(s), IDOK);
    EXPECT_EQ(std::string(dlg.GetPathName()), cleaned);
    EXPECT_EQ(std::string(dlg.m_ofn.lpstrFile), cleaned);
}

// A path longer than MAX_PATH still reaches OnFileNameOK (so it can be
// refused there) instead of ending the dialog as cancelled.
TEST_F(AfxDialogTest, PathLongerThanMaxPathReachesOnFileNameOK) {
    // The folders exist: the old-style dialog checks them before it asks.
    std::string path = TestPath("");
    std::vector<std::string> folders;
    // Each round adds 17 characters. From a temp path of 30 it stops at 234; the file part then
    // adds 24 letters and ".tst", which makes 262, above MAX_PATH (260). The longest folder
    // created in the loop has 245 characters, below the 248 at which CreateDirectoryA refuses.
    while (path.size() < 230) {
        path += "long-folder-name";
        folders.push_back(path);
        CreateDirectoryA(path.c_str(), nullptr);
        path += "\\";
    }
    path += std::string(258 - path.size(), 'f') + ".tst";
    ASSERT_GT(path.size(), static_cast<size_t>(MAX_PATH));
    // The refusal keeps the dialog open for the script's Cancel, so the count of 1 is what tells
    // this run from one that ended by itself.
    dlg.fileNameAnswers = {1};
    Script s;
    s.SetFileName(path).Confirm().Do([&](Script&) { EXPECT_EQ(dlg.fileNameOKCalls, 1); }).Cancel();
    EXPECT_EQ(Run(s), IDCANCEL);
    EXPECT_EQ(dlg.pathAtFileNameOK, path);
    EXPECT_TRUE(s.Boxes().empty());
    // Deepest folder first, as RemoveDirectoryA only removes empty ones.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveDirectoryA(it->c_str());
}

TEST_F(AfxDialogTest, UpdateDataMovesValuesBothWays) {
    dlg.value = 42;
    dlg.check = 1;
    Script s;
    s.Do([&](Script& sc) {
         EXPECT_TRUE(dlg.UpdateData(FALSE));
         EXPECT_EQ(sc.Text(IDC_TEST_EDIT), "42");
         EXPECT_EQ(sc.Checked(IDC_TEST_CHECK), 1);
     })
        .Replace(IDC_TEST_EDIT, "-17")
        .Click(IDC_TEST_CHECK)
        .Do([&](Script&) {
            EXPECT_TRUE(dlg.UpdateData(TRUE));
            EXPECT_EQ(dlg.value, -17);
            EXPECT_EQ(dlg.check, 0);
        })
        .Cancel();
    Run(s);
}

// Saving a text that is not a whole int fails the exchange and keeps the value.
TEST_F(AfxDialogTest, UpdateDataReadsOnlyWholeInts) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"123", true, 123}, {" 45 ", true, 45}, {"-6", true, -6},           {"", false, 99},
        {"12x", false, 99}, {"abc", false, 99}, {"99999999999", false, 99},
    };
    Script s;
    s.Do([&](Script&) {
         for (const Case& c : cases) {
             // Reset for each case, so a failed read must leave 99 and cannot pass on the value of
             // the case before. The text 99999999999 fails because it is above the largest int,
             // 2147483647.
             dlg.value = 99;
             dlg.Item(IDC_TEST_EDIT)->SetWindowText(c.text);
             EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE) << c.text;
             EXPECT_EQ(dlg.value, c.value) << c.text;
         }
     }).Cancel();
    Run(s);
}

// Notifications other than the common dialog's reach the map's WM_NOTIFY
// entry, and its answer goes back to the sender; CDN_ codes stay with the
// file dialog's overridables.
TEST_F(AfxDialogTest, OtherNotificationsReachTheMapAndAnswer) {
    Script s;
    s.Do([&](Script& sc) {
         NMHDR hdr;
         hdr.hwndFrom = sc.Find(IDC_TEST_EDIT);
         hdr.idFrom = IDC_TEST_EDIT;
         hdr.code = 4711;
         LRESULT answer =
             ::SendMessageA(sc.Child(), WM_NOTIFY, IDC_TEST_EDIT, reinterpret_cast<LPARAM>(&hdr));
         EXPECT_EQ(answer, 815);
     })
        .ChooseType(1)
        .Cancel();
    Run(s);
    EXPECT_NE(std::find(dlg.mapNotifyCodes.begin(), dlg.mapNotifyCodes.end(), 4711u),
              dlg.mapNotifyCodes.end());
    // CDN_ codes are negative numbers held in a UINT and count downwards, so CDN_FIRST is the
    // larger bound. In Explorer style the ChooseType step above raises such a code, which gives
    // this loop something to catch.
    for (UINT code : dlg.mapNotifyCodes)
        EXPECT_FALSE(code <= CDN_FIRST && code >= CDN_LAST) << static_cast<int>(code);
}

TEST_F(AfxDialogTest, TemporaryWrappersAreOneObjectPerWindowDuringADispatch) {
    Script s;
    s.Do([&](Script& sc) {
         CWnd* a = CWnd::FromHandle(sc.Find(IDC_TEST_EDIT));
         EXPECT_EQ(a, CWnd::FromHandle(sc.Find(IDC_TEST_EDIT)));
         EXPECT_EQ(a->m_hWnd, sc.Find(IDC_TEST_EDIT));
         // 12345 stands for an id that no control has: the lookup gives null, and GetDlgItemInt
         // below gives 0.
         EXPECT_EQ(dlg.Item(12345), nullptr);
         EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
         EXPECT_EQ(dlg.GetDlgItemInt(12345), 0u);
     }).Cancel();
    Run(s);
}

}  // namespace
