// afxlite without a dialog on screen: text, the file dialog's set-up, the
// module state and resources, the application object, extension modules and
// the Bevel control class; the trackbar class that afxlite.dll brings.
#include <afxdlgs.h>
#include <afxext.h>
#include <orvane.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PlatformTestIds.h"
#include "ProbeCheck.h"
#include "TestPaths.h"

namespace {

std::string Bytes(const char* p, int n) { return std::string(p, static_cast<size_t>(n)); }

TEST(CStringTest, KeepsEmbeddedNulsAndEndsWithTwoNuls) {
    CString s("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 5);
    const char* p = s;
    EXPECT_EQ(Bytes(p, 7), std::string("ab\0cd\0\0", 7));
    CString empty(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(static_cast<const char*>(empty)[0], 0);
}

TEST(CStringTest, EditsAndSearches) {
    CString s("  C:\\dir.x\\name . gif \t");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(s, "C:\\dir.x\\name . gif");
    EXPECT_EQ(s.ReverseFind('\\'), 8);
    EXPECT_EQ(s.ReverseFind('.'), 14);
    EXPECT_EQ(s.Find('.'), 6);
    EXPECT_EQ(s.Find("name"), 9);
    EXPECT_EQ(s.Find('?'), -1);
    EXPECT_EQ(s.Left(2), "C:");
    EXPECT_EQ(s.Mid(9), "name . gif");
    EXPECT_EQ(s.Mid(9, 4), "name");
    EXPECT_EQ(s.Right(3), "gif");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Mid(99), "");
    EXPECT_EQ(s.Delete(13, 1), 18);
    EXPECT_EQ(s, "C:\\dir.x\\name. gif");
    CString blanks(" \t\r\n ");
    blanks.TrimRight();
    EXPECT_TRUE(blanks.IsEmpty());
}

TEST(CStringTest, BuffersFormatAndConcatenation) {
    CString s;
    char* buf = s.GetBuffer(300);
    memset(buf, 'x', 299);
    buf[299] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 299);
    s.GetBufferSetLength(3);
    EXPECT_EQ(s, "xxx");
    s.Format("%d|%s|%d", -5, "mid", 2147483647);
    EXPECT_EQ(s, "-5|mid|2147483647");
    CString t = CString("a") + "b" + 'c' + CString("d");
    EXPECT_EQ(t, "abcd");
    t += t;  // appending itself
    EXPECT_EQ(t, "abcdabcd");
    EXPECT_TRUE(t != "abcd");
}

// Under a double-byte code page a trail byte equal to '\' or '.' or a blank
// is never taken for one. Runs when the program's code page is 932.
TEST(CStringTest, DoubleByteTrailBytesAreNeverMatched) {
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932";
    // 0x95 0x5C is one character whose second byte is the backslash.
    CString s("C:\\\x95\x5C.\x81\x40");
    EXPECT_EQ(s.ReverseFind('\\'), 2);
    EXPECT_EQ(s.Find('.'), 5);
    EXPECT_EQ(s.Find("\x5C."), -1);
    CString t("\x81\x20 ");  // a trail byte 0x20 is not a blank
    t.TrimRight();
    EXPECT_EQ(t, "\x81\x20");
}

class CFilterDialog : public CFileDialog {
public:
    CFilterDialog(const char* filter, const char* name = nullptr)
        : CFileDialog(FALSE, "gif", name, OFN_OVERWRITEPROMPT, filter) {}
    using CFileDialog::m_strFilter;
    using CFileDialog::m_szFileName;
};

TEST(CFileDialogTest, FilterBarsBecomeNulsAndTheListIsEnded) {
    struct Case {
        const char* filter;
        std::string list;  // m_strFilter up to and including the NULs that end it
    };
    const Case cases[] = {
        {"GIF (*.gif)|*.gif|All|*.*||", std::string("GIF (*.gif)\0*.gif\0All\0*.*\0\0", 28)},
        {"GIF|*.gif|", std::string("GIF\0*.gif\0\0", 11)},
        {"GIF|*.gif", std::string("GIF\0*.gif\0\0", 11)},
        {"", std::string("\0\0", 2)},
    };
    for (const Case& c : cases) {
        CFilterDialog dlg(c.filter);
        EXPECT_EQ(Bytes(dlg.m_strFilter, static_cast<int>(c.list.size())), c.list) << c.filter;
        EXPECT_EQ(dlg.m_ofn.lpstrFilter, static_cast<const char*>(dlg.m_strFilter));
    }
    CFilterDialog none(nullptr);
    EXPECT_EQ(none.m_ofn.lpstrFilter, nullptr);
    EXPECT_TRUE(none.m_strFilter.IsEmpty());
}

TEST(CFileDialogTest, DoubleByteFilterKeepsTrailBytes) {
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932";
    CFilterDialog dlg("\x83\x7C|*.x||");  // 0x83 0x7C is one character whose second byte is '|'
    EXPECT_EQ(Bytes(dlg.m_strFilter, 7), std::string("\x83\x7C\0*.x\0\0", 7));
}

TEST(CFileDialogTest, ConstructionFillsTheRecord) {
    std::string longName(400, 'n');
    CFilterDialog dlg("A|*.a||", longName.c_str());
    EXPECT_EQ(dlg.m_ofn.lStructSize, sizeof(OPENFILENAMEA));
    EXPECT_EQ(dlg.m_ofn.Flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK));
    EXPECT_EQ(dlg.m_ofn.lpstrFile, dlg.m_szFileName);
    EXPECT_EQ(dlg.m_ofn.nMaxFile, 260u);
    EXPECT_EQ(std::string(dlg.m_ofn.lpstrFile), longName.substr(0, 259));
    EXPECT_STREQ(dlg.m_ofn.lpstrDefExt, "gif");
    EXPECT_NE(dlg.m_ofn.lpfnHook, nullptr);
    EXPECT_EQ(dlg.m_ofn.lCustData, reinterpret_cast<LPARAM>(&dlg));
    EXPECT_EQ(std::string(dlg.GetPathName()), longName.substr(0, 259));  // not open: the buffer
}

TEST(ModuleStateTest, LoadStringReadsTheCurrentResourceHandle) {
    HINSTANCE exe = GetModuleHandleA(nullptr);
    ASSERT_EQ(AfxGetResourceHandle(), exe);
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, exe);
    EXPECT_EQ(AfxGetInstanceHandle(), exe);

    CString s;
    EXPECT_TRUE(s.LoadString(IDS_TEST_SHORT));
    EXPECT_EQ(s, "Text of the program");
    EXPECT_TRUE(s.LoadString(IDS_TEST_LONG));
    EXPECT_GT(s.GetLength(), 300);
    EXPECT_EQ(s.Right(4), " end");
    EXPECT_FALSE(s.LoadString(IDS_TEST_MISSING));
    EXPECT_TRUE(s.IsEmpty());

    // Another module as the current resource module: the program's strings are gone.
    HINSTANCE other = GetModuleHandleA("afxlite.dll");
    ASSERT_NE(other, nullptr);
    AfxSetResourceHandle(other);
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, other);
    EXPECT_FALSE(s.LoadString(IDS_TEST_SHORT));
    EXPECT_TRUE(s.IsEmpty());
    AfxSetResourceHandle(exe);
    EXPECT_TRUE(s.LoadString(IDS_TEST_SHORT));
}

TEST(ThreadTest, NoThreadObjectWithoutAnApplication) {
    ASSERT_EQ(AfxGetThread(), nullptr);
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    {
        CWinApp app("afx tests");
        CWnd main;
        app.m_pMainWnd = &main;
        EXPECT_EQ(AfxGetThread(), &app);
        EXPECT_EQ(AfxGetThread()->GetMainWnd(), &main);
        EXPECT_EQ(AfxGetMainWnd(), &main);
    }
    EXPECT_EQ(AfxGetThread(), nullptr);
}

TEST(ExtensionModuleTest, LibrariesJoinTheChainOnce) {
    AFX_EXTENSION_MODULE record = {FALSE, nullptr, nullptr};
    HMODULE module = GetModuleHandleA("afxlite.dll");
    EXPECT_TRUE(AfxInitExtensionModule(record, module));
    EXPECT_TRUE(AfxInitExtensionModule(record, GetModuleHandleA(nullptr)));  // the first one stays
    EXPECT_TRUE(record.bInitialized);
    EXPECT_EQ(record.hModule, module);
    EXPECT_EQ(record.hResource, module);
    CDynLinkLibrary* before = AfxGetModuleState()->m_pLibraryList;
    {
        CDynLinkLibrary library(record);
        EXPECT_EQ(AfxGetModuleState()->m_pLibraryList, &library);
        EXPECT_EQ(library.m_pNextDLL, before);
        EXPECT_EQ(library.m_hModule, module);
        EXPECT_FALSE(library.m_bSystem);
    }
    EXPECT_EQ(AfxGetModuleState()->m_pLibraryList, before);
}

TEST(BevelTest, RegisteredForEveryModuleAndAgainHarmlessly) {
    CBevelEnum* registry = new CBevelEnum;
    registry->InitClassList();
    ASSERT_EQ(registry->GetClassCount(), 1);
    EXPECT_STREQ(registry->ClassNameAt(0), "Bevel");
    EXPECT_NE(RegisterAllControls(), 0);
    EXPECT_NE(RegisterAllControls(), 0);
    delete static_cast<CCustomBaseEnum*>(registry);

    WNDCLASSEXA wc;
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "Bevel", &wc));
    EXPECT_TRUE(wc.style & CS_GLOBALCLASS);
    // A window of the class made by this program's module, as a template would.
    HWND parent = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 50,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND bevel = CreateWindowExA(0, "Bevel", "", WS_CHILD | WS_VISIBLE, 0, 10, 200, 6, parent,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(bevel, nullptr);
    // It paints an etched line, two pixels high, across the middle of its face.
    UpdateWindow(bevel);
    RECT dirty;
    EXPECT_FALSE(GetUpdateRect(bevel, &dirty, FALSE));
    HDC dc = GetDC(bevel);
    EXPECT_EQ(GetPixel(dc, 100, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 100, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 100, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 100, 5), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(bevel, dc);
    DestroyWindow(parent);
}

// The names that `module` imports from the DLL `from`, read from its import directory.
std::set<std::string> ImportsOf(HMODULE module, const char* from) {
    std::set<std::string> names;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return names;
    for (const IMAGE_IMPORT_DESCRIPTOR* d =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         d->Name != 0; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), from) != 0) continue;
        const DWORD lookup = d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk;
        for (const IMAGE_THUNK_DATA* t = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
             t->u1.AddressOfData != 0; ++t) {
            if (IMAGE_SNAP_BY_ORDINAL(t->u1.Ordinal)) continue;
            names.insert(
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + t->u1.AddressOfData)->Name);
        }
    }
    return names;
}

// afxlite.dll makes the trackbar class available when it loads: seen in a fresh process (the
// probe) that has no common controls before it loads the library, and has them and the class after.
// On Wine the common controls register all their classes when they are mapped, and comdlg32 maps
// them too; what the library itself does for the class is initialise the bar classes, so it must
// import that call.
TEST(TrackbarTest, ClassExistsOnceTheLibraryIsLoaded) {
    const HMODULE afxlite = GetModuleHandleA("afxlite.dll");
    ASSERT_NE(afxlite, nullptr);
    EXPECT_EQ(ImportsOf(afxlite, "comctl32.dll").count("InitCommonControlsEx"), 1u);

    WNDCLASSEXA wc;
    wc.cbSize = sizeof(wc);
    EXPECT_TRUE(GetClassInfoExA(nullptr, "msctls_trackbar32", &wc));

    const std::string folder = restest::FolderOf();
    ASSERT_FALSE(folder.empty());
    const std::wstring probe = probeio::Widen(folder + "trackbar_probe.exe", CP_ACP);
    probeio::Report report = probeio::RunChecked(probe, L"trackbar_probe.exe",
                                                 probeio::Widen(folder, CP_ACP), nullptr, 60000);
    EXPECT_EQ(report["controls_mapped_before"], "0");
    EXPECT_EQ(report["library_loaded"], "1");
    EXPECT_EQ(report["controls_mapped_after"], "1");
    EXPECT_EQ(report["class_after"], "1");
    EXPECT_EQ(report["class_global"], "1");
}

}  // namespace
