// imagesavew.dll where the platform behaves otherwise than Wine 8: the dialogs come from the kit's
// class object, as a stub of another platform over the real dialog (ModernDialogStub.h), that
// ignores a type chosen while it shows, gives another window than its own, fails to give a result
// or gives one without a file system path or with a long path, and asks the platform's overwrite
// and share-violation questions. Also the watch timer beside a timer of another's on the dialog.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ModernDialogStub.h"
#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::MessageBoxRecord;
using uidriver::Script;

namespace {

using moderntest::operator<<;

constexpr char kFilenameError[] = "Filename Error";

// A host on the stub with the quirks: the kit's class object registered on this thread, the
// host's options with a folder of the test's own.
struct OnStub {
    template <size_t N>
    OnStub(const DialogQuirks& quirks, const IMAGESAVE_FILTER (&filters)[N])
        : options(Options(filters)) {
        factory->SetQuirks(quirks);
        options.pszFolder = folder.c_str();
    }
    RegisteredFactory factory;
    OwnFolder folder;
    IMAGESAVE_OPTIONS options;
};
constexpr char kTooLong[] = "File name is too long. Please enter in a shorter filename";

// ---- the watch timer ------------------------------------------------------------------------

int g_foreignTicks = 0;
void CALLBACK CountForeignTick(HWND, UINT, UINT_PTR, DWORD) { ++g_foreignTicks; }

// The watch timer is the DLL's own: a timer of the platform's or a host's on the dialog's window
// (here with id 0x1A5E, an id a DLL could pick for a timer there) neither stops the aspect link
// nor is stopped by it, and once the call returns no timer of the DLL's is left on the thread,
// for a cancelled and a confirmed dialog.
TEST(WatchTimer, IsTheDllsOwnAndEndsWithTheCall) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        OwnFolder folder;
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.pszFolder = folder.c_str();
        o.nAspectWidth = 4;
        o.nAspectHeight = 3;
        g_foreignTicks = 0;
        int ticksAtLink = 0;
        Script s;
        s.Do([](Script& d) { ASSERT_NE(SetTimer(d.Dialog(), 0x1A5E, 20, CountForeignTick), 0u); })
            .ReplaceIn(kWidth, "800")
            .Wait(kLinkWaitMs)
            .Do([&ticksAtLink](Script& d) {
                EXPECT_EQ(d.Text(d.EditBox(kHeight)), "600");
                EXPECT_GT(g_foreignTicks, 0);
                ticksAtLink = g_foreignTicks;
            })
            .ReplaceIn(kHeight, "300")
            .Wait(kLinkWaitMs)
            .Do([&ticksAtLink](Script& d) {
                EXPECT_EQ(d.Text(d.EditBox(kWidth)), "400");
                EXPECT_GT(g_foreignTicks, ticksAtLink);  // the other timer runs on
            });
        if (confirm) {
            s.Confirm();
        } else {
            s.Cancel();
        }
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        EXPECT_EQ(r.hr, confirm ? S_OK : kCancelled);
        EXPECT_EQ(DllTimersLeft(), 0);
    }
}

// ---- a type the platform does not take --------------------------------------------------------

constexpr char kJpegNotTaken[] =
    "picture.jpg is a name of the type JPEG (*.jpg); choose it as the file type, or change the "
    "extension.";

struct NotTakenCase {
    const char* name;
    bool chooseInList;   // after the message: choose the type in the list, else rename
    int code;            // the code handed back
    const wchar_t* ext;  // the extension of the name saved
};

class TypeNotTaken : public ::testing::TestWithParam<NotTakenCase> {};

// A typed extension of another listed type switches the type with SetFileTypeIndex while the
// dialog shows. A platform that does not take it keeps its type: the dialog stays open with a
// message that names the type of the extension, the list and the controls stay on the type shown,
// and nothing is handed back under the other type. The user then chooses the type in the list, or
// changes the name.
TEST_P(TypeNotTaken, TheMessageNamesTheTypeAndNothingIsSavedUnderTheOther) {
    const NotTakenCase& c = GetParam();
    DialogQuirks quirks;
    quirks.ignoreTypeIndexWhileShown = true;
    OnStub host(quirks, kBmpGifJpg);
    ASSERT_EQ(host.factory.Registered(), S_OK);
    Script s;
    s.SetFileName("picture.jpg").AnswerBoxes({IDOK}).Confirm().Do([](Script& d) {
        EXPECT_TRUE(IsWindowVisible(d.Dialog()));
        EXPECT_EQ(d.ComboSel(1136), 0);
        ExpectRule(Look(d), ruletable::Expect(true, 2, StatesOf(24, false).checked));
    });
    if (c.chooseInList) {
        s.ChooseType(2);
    } else {
        s.SetFileName("picture.bmp");
    }
    std::wstring shown;
    s.Do([&shown](Script& d) { shown = d.WideText(d.FileNameField()); }).Confirm();
    const Shown r = Show(host.options, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.r.nFileType, c.code);
    const std::wstring ext = c.ext;
    ASSERT_GT(r.path.size(), ext.size());
    EXPECT_EQ(r.path.substr(r.path.size() - ext.size()), ext) << Utf8(r.path);
    EXPECT_EQ(r.path, host.folder / shown) << Utf8(r.path);  // the name as the field showed it
    ASSERT_EQ(s.Boxes().size(), 1u);
    const MessageBoxRecord& b = s.Boxes()[0];
    EXPECT_EQ(b.text, kJpegNotTaken);
    EXPECT_EQ(b.caption, kSaveError);
    EXPECT_EQ(b.owner, s.Dialog());
    EXPECT_FALSE(b.hasIcon);
    EXPECT_TRUE(host.factory->Stub()->Released());
}

INSTANTIATE_TEST_SUITE_P(Platform, TypeNotTaken,
                         ::testing::Values(NotTakenCase{"TypeChosenInTheList", true, 8, L".jpg"},
                                           NotTakenCase{"NameChanged", false, 2, L".bmp"}),
                         [](const ::testing::TestParamInfo<NotTakenCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- the platform's windows -------------------------------------------------------------------

// A window the stub gives as the dialog's, with children where Wine's dialog has its name field
// (1152) and its type list (1136).
class ForeignWindow {
public:
    ForeignWindow() {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_USEREX_CLASSES};
        InitCommonControlsEx(&icc);
        frame_ = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 400, 300, NULL, NULL,
                                 GetModuleHandleW(NULL), NULL);
    }
    ~ForeignWindow() { DestroyWindow(frame_); }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    HWND Frame() const { return frame_; }
    HWND Add(const wchar_t* cls, DWORD style, int id, const wchar_t* text) {
        HWND w = CreateWindowExW(0, cls, text, WS_CHILD | style, 0, 0, 200, 200, frame_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(NULL), NULL);
        if (text != NULL) SetWindowTextW(w, text);  // also into a combo box's edit
        return w;
    }
    static void AddItems(HWND combo, const std::vector<const wchar_t*>& items, UINT add) {
        for (const wchar_t* item : items) {
            SendMessageW(combo, add, 0, reinterpret_cast<LPARAM>(item));
        }
    }

private:
    HWND frame_;
};

// The edit of a name field as the DLL may find it: the window itself, or a combo box's edit.
HWND EditIn(HWND w) {
    wchar_t cls[32] = L"";
    GetClassNameW(w, cls, 32);
    if (lstrcmpiW(cls, WC_COMBOBOXEXW) == 0) {
        return reinterpret_cast<HWND>(SendMessageW(w, CBEM_GETEDITCONTROL, 0, 0));
    }
    if (lstrcmpiW(cls, L"ComboBox") == 0) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        return GetComboBoxInfo(w, &info) ? info.hwndItem : NULL;
    }
    return w;
}

struct WindowCase {
    const char* name;
    const wchar_t* fieldClass;  // NULL: no window of id 1152
    DWORD fieldStyle;
    const wchar_t* fieldText;
    const wchar_t* listClass;  // NULL: no window of id 1136
    std::vector<const wchar_t*> listItems;
    bool fieldTaken;  // the DLL limits the field's edit
    bool listTaken;   // the DLL makes the list show the type it switched to
};

const std::vector<const wchar_t*> kHostEntries = {L"Windows Bitmap (*.bmp)", L"GIF (*.gif)",
                                                  L"JPEG (*.jpg)"};

class PlatformWindows : public ::testing::TestWithParam<WindowCase> {};

// The DLL touches the platform's windows only where they are what it expects: the name field an
// edit (or the edit of a combo box) whose text is the dialog's file name, the type list a combo
// box that holds the host's entries in their order. Any other window of those ids, or none, is
// left as it is, and the dialog works through its documented calls alone: the typed extension
// switches the type, the next confirmation saves.
TEST_P(PlatformWindows, OnlyWhatTheDllExpectsIsTouched) {
    const WindowCase& c = GetParam();
    ForeignWindow window;
    ASSERT_NE(window.Frame(), nullptr);
    HWND field =
        c.fieldClass != NULL ? window.Add(c.fieldClass, c.fieldStyle, 1152, c.fieldText) : NULL;
    HWND list = c.listClass != NULL ? window.Add(c.listClass, CBS_DROPDOWNLIST, 1136, NULL) : NULL;
    if (list != NULL) {
        const bool combo = lstrcmpiW(c.listClass, L"ComboBox") == 0;
        ForeignWindow::AddItems(list, c.listItems, combo ? CB_ADDSTRING : LB_ADDSTRING);
        if (combo) SendMessageW(list, CB_SETCURSEL, 0, 0);
    }
    HWND edit = field != NULL ? EditIn(field) : NULL;
    const LRESULT limitBefore = edit != NULL ? SendMessageW(edit, EM_GETLIMITTEXT, 0, 0) : 0;
    const std::wstring fieldBefore = c.fieldText != NULL ? c.fieldText : L"";

    DialogQuirks quirks;
    quirks.window = window.Frame();
    OnStub host(quirks, kBmpGifJpg);
    ASSERT_EQ(host.factory.Registered(), S_OK);
    Script s;
    s.SetFileName("picture.jpg").Confirm().Do([](Script& d) {
        EXPECT_TRUE(IsWindowVisible(d.Dialog()));
        ExpectRule(Look(d), ruletable::Expect(true, 8, StatesOf(24, false).checked));
    });
    s.Confirm();
    const Shown r = Show(host.options, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.r.nFileType, 8);
    EXPECT_EQ(r.path, host.folder / L"picture.jpg") << Utf8(r.path);
    EXPECT_TRUE(s.Boxes().empty());

    if (edit != NULL) {
        // The room after the test's folder in a path of 259 characters.
        const LRESULT room = static_cast<LRESULT>(MAX_PATH - 1 - host.folder.Path().size() - 1);
        EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), c.fieldTaken ? room : limitBefore);
        wchar_t text[64] = L"";
        GetWindowTextW(edit, text, 64);
        EXPECT_EQ(std::wstring(text), fieldBefore);
    }
    if (list != NULL && lstrcmpiW(c.listClass, L"ComboBox") == 0) {
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), c.listTaken ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformWindows,
    ::testing::Values(
        WindowCase{"NoSuchWindows", NULL, 0, NULL, NULL, {}, false, false},
        WindowCase{"OtherClasses", L"Button", 0, L"picture.bmp", L"ListBox", kHostEntries, false,
                   false},
        WindowCase{"EditOfAnotherText",
                   L"Edit",
                   0,
                   L"other.bmp",
                   L"ComboBox",
                   {L"GIF (*.gif)", L"Windows Bitmap (*.bmp)", L"JPEG (*.jpg)"},
                   false,
                   false},
        WindowCase{"ListOfOtherEntries",
                   L"Edit",
                   0,
                   L"other.bmp",
                   L"ComboBox",
                   {L"Bitmap", L"GIF", L"JPEG"},
                   false,
                   false},
        WindowCase{"ListShort",
                   L"Edit",
                   0,
                   L"other.bmp",
                   L"ComboBox",
                   {L"Windows Bitmap (*.bmp)", L"GIF (*.gif)"},
                   false,
                   false},
        WindowCase{"EditAndList", L"Edit", 0, L"picture.bmp", L"ComboBox", kHostEntries, true,
                   true},
        WindowCase{
            "ComboBoxField", L"ComboBox", CBS_DROPDOWN, L"picture.bmp", NULL, {}, true, false},
        WindowCase{"ComboBoxExField",
                   WC_COMBOBOXEXW,
                   CBS_DROPDOWN,
                   L"picture.bmp",
                   NULL,
                   {},
                   true,
                   false}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// ---- the result ---------------------------------------------------------------------------------

struct ResultCase {
    const char* name;
    HRESULT error;      // GetResult's
    bool withoutPath;   // the result item has no file system path
    size_t pathLength;  // a result path of this length (a folder below C:\ and picture.bmp)
    const char* text;   // the message, "" for none: the path is handed back
    const char* caption;
};

class PlatformResult : public ::testing::TestWithParam<ResultCase> {};

// What the platform gives at OnFileOk for the name: a failed result, or one without a file system
// path, keeps the dialog open with a message naming the name; a path longer than 259 characters
// gets the file name message (nothing longer is ever handed back), one of 259 is handed back.
TEST_P(PlatformResult, NoPathOrALongOneKeepsTheDialogOpenWithAMessage) {
    const ResultCase& c = GetParam();
    DialogQuirks quirks;
    quirks.resultError = c.error;
    quirks.resultWithoutPath = c.withoutPath;
    const std::wstring tail = L"\\picture.bmp";
    if (c.pathLength > 0) {
        quirks.resultPath = L"C:\\" + std::wstring(c.pathLength - 3 - tail.size(), L'd') + tail;
    }
    OnStub host(quirks, kBmpGifJpg);
    ASSERT_EQ(host.factory.Registered(), S_OK);
    const bool saves = c.text[0] == '\0';
    Script s;
    s.AnswerBoxes({IDOK}).Confirm();
    if (!saves) {
        s.Do([](Script& d) {
             EXPECT_TRUE(IsWindowVisible(d.Dialog()));
             EXPECT_EQ(d.Boxes().size(), 1u);
         }).Cancel();
    }
    const Shown r = Show(host.options, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_GE(host.factory->Stub()->ResultCalls(), 1);
    if (saves) {
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.path, quirks.resultPath);
        EXPECT_TRUE(s.Boxes().empty());
        return;
    }
    EXPECT_EQ(r.hr, kCancelled);
    EXPECT_TRUE(r.pathNull);
    ASSERT_EQ(s.Boxes().size(), 1u);
    EXPECT_EQ(s.Boxes()[0].text, c.text);
    EXPECT_EQ(s.Boxes()[0].caption, c.caption);
    EXPECT_EQ(s.Boxes()[0].owner, s.Dialog());
    EXPECT_FALSE(s.Boxes()[0].hasIcon);
}

constexpr char kNoPath[] =
    "The dialog gives no file path for picture.bmp. Choose another name or folder.";

INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformResult,
    ::testing::Values(ResultCase{"ResultFails", E_FAIL, false, 0, kNoPath, kSaveError},
                      ResultCase{"NoFileSystemPath", S_OK, true, 0, kNoPath, kSaveError},
                      ResultCase{"PathOf259", S_OK, false, 259, "", ""},
                      ResultCase{"PathOf260", S_OK, false, 260, kTooLong, kFilenameError},
                      ResultCase{"PathOf300", S_OK, false, 300, kTooLong, kFilenameError}),
    [](const ::testing::TestParamInfo<ResultCase>& i) { return std::string(i.param.name); });

// ---- the default extension ---------------------------------------------------------------------

struct DefaultExtensionCase {
    const char* name;
    std::vector<int> chosen;  // the entries chosen before the name is typed, in turn
    const char* typed;
    const wchar_t* saved;
};

const IMAGESAVE_FILTER kBmpAndAll[] = {{L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
                                       {L"All files (*.*)", L"*.*", 1}};

class DefaultExtension : public ::testing::TestWithParam<DefaultExtensionCase> {};

// The DLL gives the dialog the chosen type's first extension as its default extension, and the
// host's (png here) for a wildcard type: on a platform that appends the default extension to a
// name typed without one, as the documentation describes it, the name gets the type's, or the
// host's for a wildcard type. (Wine 8 appends the type's first extension itself and nothing for
// a wildcard type, so its own dialog shows none of it.)
TEST_P(DefaultExtension, ANameWithoutOneGetsTheTypesOrTheHosts) {
    const DefaultExtensionCase& c = GetParam();
    DialogQuirks quirks;
    quirks.appendDefaultExtension = true;
    OnStub host(quirks, kBmpAndAll);
    ASSERT_EQ(host.factory.Registered(), S_OK);
    host.options.pszFileName = L"";
    host.options.pszDefaultExtension = L"png";
    Script s;
    for (int entry : c.chosen) s.ChooseType(entry);
    s.SetFileName(c.typed).Confirm();
    const Shown r = Show(host.options, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.path, host.folder / c.saved) << Utf8(r.path);
    EXPECT_TRUE(s.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Platform, DefaultExtension,
    ::testing::Values(DefaultExtensionCase{"TypeOpenedOn", {}, "picture", L"picture.bmp"},
                      DefaultExtensionCase{"WildcardChosen", {1}, "picture", L"picture.png"},
                      DefaultExtensionCase{
                          "BackFromTheWildcard", {1, 0}, "picture", L"picture.bmp"},
                      DefaultExtensionCase{"NameWithOne", {1}, "picture.tga", L"picture.tga"}),
    [](const ::testing::TestParamInfo<DefaultExtensionCase>& i) {
        return std::string(i.param.name);
    });

// ---- the platform's questions -------------------------------------------------------------------

// The overwrite and share-violation questions, which the platform asks the sink with a response
// to fill in, get the default response: the platform's own handling.
TEST(PlatformQuestions, GetTheDefaultResponse) {
    OnStub host(DialogQuirks{}, kBmpGifJpg);
    ASSERT_EQ(host.factory.Registered(), S_OK);
    StubDialog* stub = nullptr;
    Script s;
    s.Do([&host, &stub](Script&) {
         stub = host.factory->Stub();
         EXPECT_EQ(stub->AskOverwrite(), static_cast<int>(FDEOR_DEFAULT));
         EXPECT_EQ(stub->AskShareViolation(), static_cast<int>(FDESVR_DEFAULT));
     }).Cancel();
    const Shown r = Show(host.options, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
    ASSERT_NE(stub, nullptr);
    EXPECT_TRUE(stub->Released());
}

}  // namespace
