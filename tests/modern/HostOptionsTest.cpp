// The 1.1 fields on the real modern dialog, and a 1.0 host beside them: the host's text of the
// large-image warning in the box (caption and buttons the DLL's); a host of the 1.0 structure
// opens and saves as one of 1.1 does, whatever its memory holds after the structure; what the DLL
// tells the platform of the folder and the client GUID (recorded by the stub of the kit's class
// object for CLSID_FileSaveDialog, tests/kit/ModernDialogStub.h, which forwards to the platform's
// dialog), and what the platform then does: the folder it opens in, and whether a second opening
// with the same GUID opens where the first saved, as far as the platform keeps it (the plain
// platform dialog is asked the same first).
// The shell's item functions (SHCreateItemFromParsingName) are declared from Internet Explorer 7's
// level on.
#undef _WIN32_IE
#define _WIN32_IE 0x0700
#include <shobjidl.h>

#include <string>
#include <vector>

#include "ModernDialogStub.h"
#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::Script;

namespace {

using moderntest::operator<<;

std::wstring PathOf(IShellItem* item) {
    std::wstring path;
    WCHAR* text = NULL;
    if (item != NULL && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &text)) && text != NULL) {
        path = text;
    }
    CoTaskMemFree(text);
    return path;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = L"";
    StringFromGUID2(guid, text, 40);
    return text;
}

// The kit's class object registered on this thread, its dialogs behind a stub that records and
// forwards (refusing the client GUID where asked).
struct Recording {
    explicit Recording(bool refuseGuid = false) {
        DialogQuirks quirks;
        if (refuseGuid) quirks.clientGuidError = E_NOTIMPL;
        factory->SetQuirks(quirks);
    }
    std::vector<std::wstring> Calls() {
        return factory->Stub() != NULL ? factory->Stub()->FolderCalls()
                                       : std::vector<std::wstring>();
    }
    RegisteredFactory factory;
};

const GUID kClient = {0x6d1c3a52, 0x0e4b, 0x4f7a, {0x9a, 0x31, 0x5b, 0x2e, 0x70, 0x14, 0xc8, 0x3d}};

// ---- the host's warning text ------------------------------------------------------------------

TEST(HostWarning, TextOfTheHostInTheBox) {
    static const wchar_t kText[] = L"Ce dessin est très grand : 1 Go de mémoire. Weiter?";
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszLargeImageWarning = kText;
    o.nMaxWidth = 100;
    o.nMaxHeight = 100;
    Script s;
    s.AnswerBoxes({IDCANCEL})
        .Confirm()
        .Do([](Script& d) { EXPECT_TRUE(IsWindowVisible(d.Dialog())); })
        .AnswerBoxes({IDOK})
        .Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, S_OK);
    ASSERT_EQ(s.Boxes().size(), 2u);
    for (const auto& box : s.Boxes()) {
        EXPECT_EQ(box.wideText, kText);
        EXPECT_EQ(box.caption, kResourceWarning);
        EXPECT_TRUE(box.hasOk && box.hasCancel && !box.hasIcon);
    }
}

// ---- a host of the 1.0 structure ----------------------------------------------------------------

// The same session as a 1.0 host and as a 1.1 host with nothing of 1.1 set: the same result. The
// 1.0 host's memory after its structure holds what would be 1.1 fields, all of which it never
// set: a warning text, formats, a language, a GUID.
TEST(OneZeroHost, OpensAndSavesAsBefore) {
    static const IMAGESAVE_FORMAT kFormat = {2, IMAGESAVE_DEPTH_8, 0, 0, 0};
    struct Outcome {
        Shown r;
        std::vector<uidriver::MessageBoxRecord> boxes;
        std::vector<std::wstring> calls;
    };
    std::vector<Outcome> outcomes;
    for (bool oneZero : {false, true}) {
        Recording factory;
        ASSERT_EQ(factory.factory.Registered(), S_OK);
        IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
        o.nMaxWidth = 100;
        o.nMaxHeight = 100;
        o.nAspectWidth = 4;
        o.nAspectHeight = 3;
        if (oneZero) {
            o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0;
            o.pszLargeImageWarning = L"not the host's";
            o.pFormats = &kFormat;
            o.nFormats = 1;
            o.wLanguage = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
            o.guidClient = kClient;
        }
        Script s;
        s.ReplaceIn(kWidth, "800")
            .Wait(kLinkWaitMs)
            .ChooseItem(kDepth, DepthText(8))
            .AnswerBoxes({IDOK})
            .Confirm();
        Outcome out{Show(o, s), s.Boxes(), factory.Calls()};
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        outcomes.push_back(out);
    }
    const Outcome& full = outcomes[0];
    const Outcome& oneZero = outcomes[1];
    ASSERT_EQ(full.r.hr, S_OK);
    EXPECT_EQ(oneZero.r.hr, S_OK);
    EXPECT_EQ(oneZero.r.path, full.r.path);
    EXPECT_EQ(oneZero.r.r.nWidth, 800);
    EXPECT_EQ(oneZero.r.r.nHeight, 600);
    EXPECT_EQ(oneZero.r.r.nHeight, full.r.r.nHeight);
    EXPECT_EQ(oneZero.r.r.nBitDepth, 8);
    EXPECT_EQ(oneZero.r.r.nFileType, full.r.r.nFileType);
    ASSERT_EQ(oneZero.boxes.size(), 1u);
    EXPECT_EQ(oneZero.boxes[0].text, kLargeImageWarning);
    EXPECT_EQ(oneZero.calls, full.calls);
}

// ---- folders and the client GUID ----------------------------------------------------------------

struct FolderRow {
    const char* name;
    DWORD flags;
    bool guid;
    bool refused;  // the platform answers SetClientGuid with E_NOTIMPL
    std::vector<std::wstring> (*calls)(const std::wstring& folder);  // the recorded ones
};

std::vector<FolderRow> FolderRows() {
    return {
        {"HostFolderWins", 0, false, false,
         [](const std::wstring& f) {
             return std::vector<std::wstring>{L"SetFolder " + f, L"Show"};
         }},
        {"DefaultFolder", IMAGESAVE_DEFAULT_FOLDER, false, false,
         [](const std::wstring& f) {
             return std::vector<std::wstring>{L"SetDefaultFolder " + f, L"Show"};
         }},
        {"ClientGuid", 0, true, false,
         [](const std::wstring& f) {
             return std::vector<std::wstring>{L"SetClientGuid " + GuidText(kClient),
                                              L"SetFolder " + f, L"Show"};
         }},
        {"ClientGuidRefused", 0, true, true,
         [](const std::wstring& f) {
             return std::vector<std::wstring>{L"SetClientGuid " + GuidText(kClient),
                                              L"SetFolder " + f, L"Show"};
         }},
        {"ClientGuidDefaultFolder", IMAGESAVE_DEFAULT_FOLDER, true, false,
         [](const std::wstring& f) {
             return std::vector<std::wstring>{L"SetClientGuid " + GuidText(kClient),
                                              L"SetDefaultFolder " + f, L"Show"};
         }},
    };
}

class Folders : public ::testing::TestWithParam<FolderRow> {};

// What the DLL tells the platform, and where the dialog then saves: the host's folder, the first
// time a GUID is used (nothing remembered for it yet) also as the default folder; a platform that
// refuses the GUID shows the dialog all the same.
TEST_P(Folders, ThePlatformIsToldAndOpensThere) {
    const FolderRow& row = GetParam();
    OwnFolder folder;
    Recording factory(row.refused);
    ASSERT_EQ(factory.factory.Registered(), S_OK);
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFolder = folder.c_str();
    o.dwFlags |= row.flags;
    if (row.guid) CoCreateGuid(&o.guidClient);
    Script s;
    s.Confirm();
    const Shown r = Show(o, s);
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_TRUE(SameFolder(FolderOf(r.path), folder.Path())) << Utf8(r.path);
    std::vector<std::wstring> expected = row.calls(folder.Path());
    if (row.guid) expected[0] = L"SetClientGuid " + GuidText(o.guidClient);
    EXPECT_EQ(factory.Calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Folders, ::testing::ValuesIn(FolderRows()),
                         [](const ::testing::TestParamInfo<FolderRow>& i) {
                             return std::string(i.param.name);
                         });

// The plain platform dialog: saved once in `saved` with the GUID, then opened with the same GUID
// and `other` as its default folder; the folder it opens in the second time.
std::wstring PlatformSecondOpening(REFGUID guid, const std::wstring& saved,
                                   const std::wstring& other) {
    std::wstring opened;
    for (int opening = 0; opening < 2; ++opening) {
        IFileSaveDialog* dialog = NULL;
        if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, NULL, CLSCTX_INPROC_SERVER,
                                    IID_IFileSaveDialog, reinterpret_cast<void**>(&dialog)))) {
            return L"(no dialog)";
        }
        dialog->SetClientGuid(guid);
        IShellItem* folder = NULL;
        SHCreateItemFromParsingName((opening == 0 ? saved : other).c_str(), NULL, IID_IShellItem,
                                    reinterpret_cast<void**>(&folder));
        if (folder != NULL) {
            if (opening == 0) {
                dialog->SetFolder(folder);
            } else {
                dialog->SetDefaultFolder(folder);
            }
            folder->Release();
        }
        Script s;
        if (opening == 0) {
            s.SetFileName("first.bmp").Confirm();
        } else {
            s.Cancel();
        }
        s.Start();
        dialog->Show(NULL);
        EXPECT_FALSE(s.Failed()) << s.FailReason();
        if (opening == 1) {
            IShellItem* shown = NULL;
            if (SUCCEEDED(dialog->GetFolder(&shown))) opened = PathOf(shown);
            if (shown != NULL) shown->Release();
        }
        dialog->Release();
    }
    return opened;
}

// A second opening with the same GUID, its folder the default only: where the first one saved
// when the platform keeps that per GUID (as its own dialog shows first), else the default folder.
// Wine 8 keeps nothing: both open in the default folder.
TEST(ClientGuid, SecondOpeningWhereTheFirstSavedAsThePlatformKeepsIt) {
    OwnFolder first, second;
    GUID platformGuid, dllGuid;
    CoCreateGuid(&platformGuid);
    CoCreateGuid(&dllGuid);
    const std::wstring platform = PlatformSecondOpening(platformGuid, first.Path(), second.Path());
    const bool keeps = SameFolder(platform, first.Path());
    ASSERT_TRUE(keeps || SameFolder(platform, second.Path())) << Utf8(platform);

    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.guidClient = dllGuid;
    o.pszFolder = first.c_str();
    Script s1;
    s1.Confirm();
    const Shown saved = Show(o, s1);
    ASSERT_EQ(saved.hr, S_OK);
    EXPECT_TRUE(SameFolder(FolderOf(saved.path), first.Path())) << Utf8(saved.path);

    o.pszFolder = second.c_str();
    o.dwFlags |= IMAGESAVE_DEFAULT_FOLDER;
    Script s2;
    s2.Confirm();
    const Shown again = Show(o, s2);
    ASSERT_EQ(again.hr, S_OK);
    EXPECT_TRUE(SameFolder(FolderOf(again.path), (keeps ? first : second).Path()))
        << Utf8(again.path)
        << (keeps ? ": the platform keeps the folder per GUID"
                  : ": the platform keeps no folder per GUID");
}

}  // namespace
