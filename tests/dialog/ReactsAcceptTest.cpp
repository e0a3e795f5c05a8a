// Confirming a file name: the large-image warning and its answers, the path checks with their
// message, and the cleaned path the host reads back.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "ReactsSupport.h"

namespace {

using dialogtest::ExpectBox;
using dialogtest::ExpectFileNameMessage;
using dialogtest::ExplorerStyle;
using dialogtest::HostWindow;
using dialogtest::kNoTable;
using dialogtest::RunDialog;
using dialogtest::SamePath;
using reacts::Ext;
using uidriver::MessageBoxRecord;
using uidriver::Script;

// The warning belongs to the common dialog the user confirmed in, which waits for the answer.
void ExpectWarning(const MessageBoxRecord& box, HWND commonDialog) {
    ExpectBox(box, texts::kLargeImageWarning, texts::kResourceWarning, true, commonDialog);
    EXPECT_FALSE(box.dialogEnabled) << "the dialog behind the warning takes no input";
}

// ---- Large-image warning ---------------------------------------------------------------------

template <class T>
class ReactsAccept : public ::testing::Test {};
TYPED_TEST_SUITE(ReactsAccept, reacts::DialogClasses);

TYPED_TEST(ReactsAccept, LargeImageWarningBySizeInTheEditsAndCode) {
    struct Row {
        const char* what;
        int code;
        int width, height;
        unsigned maxWidth, maxHeight;
        const char* typedWidth;  // typed into the width edit (the size edits of CImageSaveExt)
        int optionWidth;         // stored in the option behind the edit's back (0: none)
        bool warns;
    };
    const Row rows[] = {
        {"at the limits", 2, 3000, 3000, 3000, 3000, nullptr, 0, false},
        {"width above", 2, 3001, 3000, 3000, 3000, nullptr, 0, true},
        {"typed width above", 2, 100, 100, 3000, 3000, "3001", 0, true},
        {"negative width", 2, -1, 100, 3000, 3000, nullptr, 0, true},
        {"emptied width", 2, 0, 100, 3000, 3000, "", 0, false},
        {"large option, small edit", 2, 100, 100, 3000, 3000, nullptr, 5000, false},
        {"no limits", 2, 9999, 9999, 0, 0, nullptr, 0, false},
        {"height limit only, height above", 2, 100, 101, 0, 100, nullptr, 0, true},
        {"height limit only, wide", 2, 5000, 100, 0, 100, nullptr, 0, false},
        {"both above: one box", 2, 4000, 4000, 3000, 3000, nullptr, 0, true},
        {"code 6", 6, 3001, 100, 3000, 3000, nullptr, 0, true},
        {"code 10", 10, 3001, 100, 3000, 3000, nullptr, 0, true},
        {"code 0", 0, 3001, 100, 3000, 3000, nullptr, 0, false},
        {"code 1", 1, 3001, 100, 3000, 3000, nullptr, 0, false},
        {"code 11", 11, 3001, 100, 3000, 3000, nullptr, 0, false},
        {"code -1", -1, 3001, 100, 3000, 3000, nullptr, 0, false},
        {"no table", kNoTable, 3001, 3001, 3000, 3000, nullptr, 0, false},
    };
    const bool sizeEditable = std::is_same<TypeParam, Ext>::value;
    for (const Row& row : rows) {
        if (row.typedWidth != nullptr && !sizeEditable) continue;
        SCOPED_TRACE(row.what);
        int table[] = {row.code};
        const std::string file = dialogtest::TempFile("photo.jpg");
        TypeParam dlg(row.width, row.height, 24, 0, NULL, file.c_str(), OFN_HIDEREADONLY,
                      dialogtest::kJpgOnly, row.code == kNoTable ? NULL : table);
        dlg.SetMaxSize(row.maxWidth, row.maxHeight);
        Script s;
        if (row.typedWidth != nullptr) s.Replace(IDC_IMAGE_WIDTH, row.typedWidth);
        if (row.optionWidth != 0) {
            s.Do([&dlg, row](Script&) { dlg.m_nImageWidth = row.optionWidth; });
        }
        if (row.warns) s.AnswerBoxes({IDOK});
        s.Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        ASSERT_EQ(s.Boxes().size(), row.warns ? 1u : 0u);
        if (row.warns) ExpectWarning(s.Boxes()[0], s.Dialog());
        EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), file)) << dlg.GetPathName();
    }
}

// Cancel keeps the dialog open and nothing else happens; the next confirmation asks again. The
// warning, like the file name message, belongs to the dialog, not to the application's main
// window.
TYPED_TEST(ReactsAccept, WarningAnswers) {
    CWinApp app("reacts");
    const HostWindow main(WS_POPUP, &app);
    const HWND hMain = main.Handle();
    ASSERT_TRUE(hMain != NULL);

    int table[] = {2};
    const std::string file = dialogtest::TempFile("photo.jpg");
    TypeParam dlg(3001, 100, 24, 0, NULL, file.c_str(), OFN_HIDEREADONLY, dialogtest::kJpgOnly,
                  table);
    Script s;
    s.AnswerBoxes({IDCANCEL}).Confirm();
    s.Do([](Script& sc) {
        ASSERT_EQ(sc.Boxes().size(), 1u);
        EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
    });
    if (ExplorerStyle()) {
        // OK goes on to the path check, which a path one byte too long fails (written: the
        // field takes no such path typed).
        const std::string folder = dialogtest::TempFolder();
        const std::string longPath = folder + "\\" + std::string(259 - folder.size(), 'p');
        s.AnswerBoxes({IDOK, IDOK});
        dialogtest::WriteFileName(s, longPath);
        s.Confirm();
        s.Do([](Script& sc) {
            ASSERT_EQ(sc.Boxes().size(), 3u);
            ExpectFileNameMessage(sc.Boxes()[2], sc.Dialog());
        });
        s.SetFileName(file);
    }
    s.AnswerBoxes({IDOK}).Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    const size_t warnings = ExplorerStyle() ? 3 : 2;
    ASSERT_EQ(s.Boxes().size(), warnings + (ExplorerStyle() ? 1 : 0));
    for (const MessageBoxRecord& box : s.Boxes()) {
        if (box.caption == texts::kResourceWarning) ExpectWarning(box, s.Dialog());
        EXPECT_NE(box.owner, hMain);
    }
    EXPECT_EQ(s.Boxes()[0].answer, IDCANCEL);
    EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), file)) << dlg.GetPathName();
}

// ---- Path checks and clean-up ---------------------------------------------------------------

// Paths as typed (or, longer than the field takes typed, written into it), relative to the
// temporary folder or whole; what the host reads back, or the file name message with the dialog
// left open.
TEST(ReactsAcceptPaths, TypedPathsAreCheckedAndCleaned) {
    const std::string folder = dialogtest::TempFolder();
    const std::string dotDir = folder + "\\old dir .bak";
    ::CreateDirectoryA(dotDir.c_str(), NULL);
    // A name that makes the whole path `length` bytes long, with the type's extension or without.
    auto pathOf = [&folder](size_t length) {
        return folder + "\\" + std::string(length - folder.size() - 5, 'n') + ".jpg";
    };
    auto bareOf = [&folder](size_t length) {
        return folder + "\\" + std::string(length - folder.size() - 1, 'n');
    };
    struct Row {
        std::string what, typed, stored;
        bool message;
        bool written = false;  // longer than the field takes typed: written as a program does
    };
    const bool explorer = ExplorerStyle();
    const std::vector<Row> rows = {
        {"blanks at the ends and around the name", folder + "\\  photo  .jpg  ",
         folder + "\\photo.jpg", false},
        {"blanks around a name typed alone", "  photo  .jpg  ", folder + "\\photo.jpg", false},
        {"inner blank", folder + "\\my photo.jpg", folder + "\\my photo.jpg", false},
        // " jpg" is no extension: the type's follows it.
        {"blank after the dot", folder + "\\photo. jpg", folder + "\\photo. jpg.jpg", false},
        // A '.' of a folder is not the extension's: the folder stays the one chosen, and the name
        // gets the type's extension.
        {"no dot in the name", dotDir + "\\photo", dotDir + "\\photo.jpg", false},
        {"blank before the dot in the name", dotDir + "\\photo .jpg", dotDir + "\\photo.jpg",
         false},
        {"a date in the name", folder + "\\Foto 02.01.2027", folder + "\\Foto 02.01.2027.jpg",
         false},
        {"259 bytes", pathOf(259), pathOf(259), false, true},
        {"255 bytes without an extension, 259 with it", bareOf(255), bareOf(255) + ".jpg", false,
         true},
        // A path that the host's buffer cannot hold whole is refused, in both styles; also one that
        // only the type's extension makes too long.
        {"260 bytes", pathOf(260), "", true, true},
        {"256 bytes without an extension", bareOf(256), "", true, true},
        // The length is that of the path before its blanks are removed.
        {"250 bytes and ten blanks", pathOf(250) + std::string(10, ' '),
         explorer ? "" : pathOf(250), explorer, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.message) ::DeleteFileA(row.stored.c_str());
        Ext dlg(640, 480, 24, 0, NULL, dialogtest::TempFile("photo.jpg").c_str(), OFN_HIDEREADONLY,
                dialogtest::kJpgOnly, NULL);
        Script s;
        if (row.written) {
            dialogtest::WriteFileName(s, row.typed);
        } else {
            s.SetFileName(row.typed);
        }
        dialogtest::ExpectConfirmation(dlg, s, row.message, row.stored);
        if (!row.message) reacts::ExpectRecordDescribesThePath(dlg);
    }
    ::RemoveDirectoryA(dotDir.c_str());
}

// The common dialog asks its overwrite question about the name before the library cleans it and
// gives it the type's extension. A stored name that is another existing file goes back into the
// name field with the dialog open, so that the next confirmation gets the question about it; the
// answer counts.
TEST(ReactsAcceptPaths, CleanedNameOfAnExistingFileGetsTheOverwriteQuestion) {
    const std::string folder = dialogtest::TempFolder();
    const std::string existing = folder + "\\photo.jpg";
    // The old-style dialog completes a name typed alone with the process's current folder.
    const std::string in = ExplorerStyle() ? "" : folder + "\\";
    struct Row {
        const char* what;
        std::string typed;
        int answer;
    };
    const Row rows[] = {
        {"blank before the extension, replaced", in + "photo .jpg", IDYES},
        {"blank before the extension, not replaced", in + "photo .jpg", IDNO},
        {"blanks after the folder, replaced", folder + "\\  photo.jpg", IDYES},
        // The type's extension the library appends names the existing file.
        {"no extension, replaced", in + "photo", IDYES},
        {"no extension, not replaced", in + "photo", IDNO},
    };
    // Wine's old-style dialog asks no overwrite question, for no name: there the second
    // confirmation saves.
    const bool asks = ExplorerStyle();
    for (const Row& row : rows) {
        if (!asks && row.answer == IDNO) continue;
        SCOPED_TRACE(row.what);
        HANDLE h = ::CreateFileA(existing.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ::CloseHandle(h);
        Ext dlg(640, 480, 24, 0, NULL, dialogtest::TempFile("other.jpg").c_str(),
                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, dialogtest::kJpgOnly, NULL);
        Script s;
        s.SetFileName(row.typed).Confirm();
        s.Do([&existing](Script& sc) {
            EXPECT_TRUE(sc.Boxes().empty());
            EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
            HWND field = sc.FileNameField();
            const std::string shown = sc.Text(::GetDlgCtrlID(field));
            EXPECT_TRUE(SamePath(shown, existing)) << shown;
            // The field has the focus, its whole text selected: a name typed next replaces it.
            EXPECT_TRUE(reacts::HasFocus(field));
            EXPECT_EQ(reacts::Selection(field),
                      std::make_pair(DWORD{0}, static_cast<DWORD>(shown.size())));
            // The field keeps its limit for what is typed next.
            const int limit = sc.TextLimit(::GetDlgCtrlID(field));
            EXPECT_TRUE(limit > 0 && limit < 260) << limit;
        });
        if (asks) s.AnswerBoxes({row.answer});
        s.Confirm();
        if (row.answer == IDYES) {
            EXPECT_EQ(RunDialog(dlg, s), IDOK);
            EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), existing)) << dlg.GetPathName();
        } else {
            s.Do([](Script& sc) { EXPECT_TRUE(::IsWindowVisible(sc.Dialog())); });
            s.Cancel();
            EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
        }
        // The platform's one question, with the buttons Yes and No.
        ASSERT_EQ(s.Boxes().size(), asks ? 1u : 0u);
        if (asks) {
            EXPECT_EQ(s.Boxes()[0].answer, row.answer);
            EXPECT_FALSE(s.Boxes()[0].unexpected);
        }
        ::DeleteFileA(existing.c_str());
    }
}

// Without the overwrite question a cleaned name of an existing file is accepted at once: the
// host did not ask to be warned.
TEST(ReactsAcceptPaths, CleanedNameOfAnExistingFileIsTakenWithoutTheOverwriteQuestion) {
    const std::string folder = dialogtest::TempFolder();
    const std::string existing = folder + "\\photo.jpg";
    HANDLE h = ::CreateFileA(existing.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ::CloseHandle(h);
    const std::string in = ExplorerStyle() ? "" : folder + "\\";
    for (const std::string& typed : {in + "photo .jpg", folder + "\\  photo.jpg"}) {
        SCOPED_TRACE(typed);
        Ext dlg(640, 480, 24, 0, NULL, dialogtest::TempFile("other.jpg").c_str(), OFN_HIDEREADONLY,
                dialogtest::kJpgOnly, NULL);
        dlg.m_ofn.lpstrInitialDir = folder.c_str();
        Script s;
        s.SetFileName(typed).Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        EXPECT_TRUE(s.Boxes().empty());
        EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), existing)) << dlg.GetPathName();
    }
}

// A name of blanks only reaches the library as the folder followed by the blanks; the dialog
// stays open without a message instead of handing back the folder as the file.
TEST(ReactsAcceptPaths, BlankNameKeepsTheDialogOpen) {
    Ext dlg(640, 480, 24, 0, NULL, dialogtest::TempFile("photo.jpg").c_str(), OFN_HIDEREADONLY,
            dialogtest::kJpgOnly, NULL);
    Script s;
    s.SetFileName("   ").Confirm();
    s.Do([](Script& sc) {
        EXPECT_TRUE(sc.Boxes().empty());
        EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
    });
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

// A host buffer smaller than 260 bytes: a cleaned path must fit in nMaxFile - 1 bytes. The common
// dialog never hands the library a longer path than the buffer takes: Wine's explorer-style dialog
// ends itself (FNERR_BUFFERTOOSMALL, the size it needs written over the buffer's first bytes)
// before the library is asked, and its old-style dialog cuts the path to nMaxFile - 1 bytes. So
// the record is filled by hand in the old style, whose acceptance reads it, and the library is
// asked directly; the array behind the record is larger than the record says, to hold the path.
TEST(ReactsAcceptPaths, ACleanedPathLongerThanTheHostsBufferIsRefused) {
    if (ExplorerStyle()) GTEST_SKIP() << "the explorer-style dialog ends itself first";
    const std::string folder = dialogtest::TempFolder();
    // A path of `length` bytes in the test's folder, with `blanks` blanks after the separator.
    auto pathOf = [&folder](size_t length, size_t blanks) {
        return folder + "\\" + std::string(blanks, ' ') +
               std::string(length - folder.size() - 5 - blanks, 'n') + ".jpg";
    };
    struct Row {
        std::string what, path;
        bool refused;
        std::string stored;  // the record's path afterwards
        std::string typed = "";  // the name field's text: the path's file name, unless given
    };
    const Row rows[] = {
        {"120 bytes", pathOf(120, 0), true, pathOf(120, 0)},
        {"100 bytes", pathOf(100, 0), true, pathOf(100, 0)},
        {"99 bytes", pathOf(99, 0), false, pathOf(99, 0)},
        {"104 bytes, 99 once cleaned", pathOf(104, 5), false, pathOf(99, 0)},
        {"125 bytes, 120 once cleaned", pathOf(125, 5), true, pathOf(125, 5)},
        // What the dialog hands over for a longer name: the first 99 bytes of its path.
        {"120 bytes cut to 99", pathOf(120, 0).substr(0, 99), true, pathOf(120, 0).substr(0, 99),
         pathOf(120, 0).substr(folder.size() + 1)},
    };
    char buffer[300] = "";
    Ext dlg(640, 480, 24, 0, NULL, NULL, OFN_HIDEREADONLY, dialogtest::kJpgOnly, NULL);
    dlg.m_ofn.lpstrFile = buffer;
    dlg.m_ofn.nMaxFile = 100;
    Script s;
    s.AnswerBoxes({IDOK, IDOK, IDOK, IDOK});
    s.Do([&dlg, &rows, &buffer](Script& sc) {
        size_t boxes = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            std::strcpy(buffer, row.path.c_str());
            // At confirmation the old-style field holds the file name alone.
            const std::string typed =
                row.typed.empty() ? row.path.substr(row.path.rfind('\\') + 1) : row.typed;
            ::SetDlgItemTextA(sc.Dialog(), edt1, typed.c_str());
            EXPECT_EQ(dlg.OnFileNameOK(), row.refused ? 1 : 0);
            if (row.refused) {
                ASSERT_EQ(sc.Boxes().size(), ++boxes);
                ExpectFileNameMessage(sc.Boxes().back(), sc.Dialog());
            } else {
                EXPECT_EQ(sc.Boxes().size(), boxes);
            }
            EXPECT_EQ(std::string(buffer), row.stored);
        }
    });
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

// The old-style dialog cuts the path of a name longer than a host's buffer below 260 bytes to
// nMaxFile - 1 bytes and hands that over while its field still holds the whole name: the cut path
// names another file, so it gets the file name message and the dialog stays open; a name that fits
// then saves. (The field takes no such name typed; it is written into it, as a host's long initial
// name is shown there.)
TEST(ReactsAcceptPaths, APathTheOldStyleDialogCutIsNeverHandedBack) {
    if (ExplorerStyle()) GTEST_SKIP() << "the explorer-style dialog ends itself first";
    const std::string folder = dialogtest::TempFolder();
    char buffer[100] = "";
    Ext dlg(640, 480, 24, 0, NULL, NULL, OFN_HIDEREADONLY, dialogtest::kJpgOnly, NULL);
    dlg.m_ofn.lpstrFile = buffer;
    dlg.m_ofn.nMaxFile = sizeof buffer;
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    const std::string longName = std::string(120 - folder.size() - 5, 'n') + ".jpg";
    const std::string fitting = "Foto 02.01.2027";
    Script s;
    dialogtest::WriteFileName(s, longName);
    s.AnswerBoxes({IDOK}).Confirm().Do([](Script& sc) {
        ASSERT_EQ(sc.Boxes().size(), 1u);
        ExpectFileNameMessage(sc.Boxes()[0], sc.Dialog());
        EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
    });
    s.SetFileName(fitting).Confirm();
    EXPECT_EQ(RunDialog(dlg, s), IDOK);
    EXPECT_EQ(s.Boxes().size(), 1u);
    EXPECT_TRUE(SamePath(buffer, folder + "\\" + fitting + ".jpg")) << buffer;
}

// Paths that the common dialog never hands over on this platform (it always makes a full path of
// what is typed): the name buffer filled by hand, the old style's acceptance asked directly.
TEST(ReactsAcceptPaths, ShortAndBlankPathsKeepTheDialogOpen) {
    if (ExplorerStyle()) GTEST_SKIP() << "the explorer-style dialog always names a full path";
    struct Row {
        const char* path;
        int result;
        bool message;
        const char* stored;
    };
    const Row rows[] = {
        {"C:", 1, true, "C:"},      {"ab", 1, true, "ab"},
        {" \t ", 1, false, ""},     {"C:\\dir\\  ", 1, false, "C:\\dir\\"},
        {"C:\\", 1, false, "C:\\"}, {"C:\\a", 0, false, "C:\\a.jpg"},
    };
    Ext dlg(640, 480, 24, 0, NULL, "photo.jpg", OFN_HIDEREADONLY, dialogtest::kJpgOnly, NULL);
    Script s;
    s.AnswerBoxes({IDOK, IDOK});
    s.Do([&dlg, &rows](Script& sc) {
        size_t boxes = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.path);
            std::strcpy(dlg.m_ofn.lpstrFile, row.path);
            EXPECT_EQ(dlg.OnFileNameOK(), row.result);
            if (row.message) {
                ASSERT_EQ(sc.Boxes().size(), ++boxes);
                ExpectFileNameMessage(sc.Boxes().back(), sc.Dialog());
            } else {
                EXPECT_EQ(sc.Boxes().size(), boxes);
            }
            EXPECT_STREQ(dlg.m_ofn.lpstrFile, row.stored);
        }
    });
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

}  // namespace
