// afxlite without a dialog on screen: text, the file dialog's set-up, the
// module state and resources, the application object, extension modules and
// the Bevel control class.
#include <afxdlgs.h>
#include <afxext.h>
#include <orvane.h>

#include <gtest/gtest.h>

#include <string>

#include "PlatformTestIds.h"

namespace {

std::string Bytes(const char* p, int n) { return std::string(p, static_cast<size_t>(n)); }

TEST(CStringTest, KeepsEmbeddedNulsAndEndsWithTwoNuls)
{
    CString s("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 5);
    const char* p = s;
    EXPECT_EQ(Bytes(p, 7), std::string("ab\0cd\0\0", 7));
    CString empty(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(static_cast<const char*>(empty)[0], 0);
}

TEST(CStringTest, EditsAndSearches)
{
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

TEST(CStringTest, BuffersFormatAndConcatenation)
{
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
    t += t;   // appending itself
    EXPECT_EQ(t, "abcdabcd");
    EXPECT_TRUE(t != "abcd");
}

// Under a double-byte code page a trail byte equal to '\' or '.' or a blank
// is never taken for one. Runs when the program's code page is 932.
TEST(CStringTest, DoubleByteTrailBytesAreNeverMatched)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "needs code page 932";
    // 0x95 0x5C is one character whose second byte is the backslash.
    CString s("C:\\\x95\x5C.\x81\x40");
    EXPECT_EQ(s.ReverseFind('\\'), 2);
    EXPECT_EQ(s.Find('.'), 5);
    EXPECT_EQ(s.Find("\x5C."), -1);
    CString t("\x81\x20 ");   // a trail byte 0x20 is not a blank
    t.TrimRight();
    EXPECT_EQ(t, "\x81\x20");
}

class CFilterDialog : public CFileDialog {
public:
    CFilterDialog(const char* filter, const char* name = nullptr)
        : CFileDialog(FALSE, "gif", name, OFN_OVERWRITEPROMPT, filter)
    {
    }
    using CFileDialog::m_strFilter;
    using CFileDialog::m_szFileName;
};

TEST(CFileDialogTest, FilterBarsBecomeNulsAndTheListIsEnded)
{
    struct Case {
        const char* filter;
        std::string list;   // m_strFilter up to and including the NULs that end it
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

TEST(CFileDialogTest, DoubleByteFilterKeepsTrailBytes)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "needs code page 932";
    CFilterDialog dlg("\x83\x7C|*.x||");   // 0x83 0x7C is one character whose second byte is '|'
    EXPECT_EQ(Bytes(dlg.m_strFilter, 7), std::string("\x83\x7C\0*.x\0\0", 7));
}

TEST(CFileDialogTest, ConstructionFillsTheRecord)
{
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
    EXPECT_EQ(std::string(dlg.GetPathName()), longName.substr(0, 259));   // not open: the buffer
}

TEST(ModuleStateTest, LoadStringReadsTheCurrentResourceHandle)
{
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

TEST(ThreadTest, NoThreadObjectWithoutAnApplication)
{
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

TEST(ExtensionModuleTest, LibrariesJoinTheChainOnce)
{
    AFX_EXTENSION_MODULE record = {FALSE, nullptr, nullptr};
    HMODULE module = GetModuleHandleA("afxlite.dll");
    EXPECT_TRUE(AfxInitExtensionModule(record, module));
    EXPECT_TRUE(AfxInitExtensionModule(record, GetModuleHandleA(nullptr)));   // the first one stays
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

TEST(BevelTest, RegisteredForEveryModuleAndAgainHarmlessly)
{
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
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND bevel = CreateWindowExA(0, "Bevel", "", WS_CHILD | WS_VISIBLE, 0, 10, 200, 6, parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(bevel, nullptr);
    UpdateWindow(bevel);
    DestroyWindow(parent);
}

TEST(TrackbarTest, ClassExistsOnceTheLibraryIsLoaded)
{
    WNDCLASSEXA wc;
    wc.cbSize = sizeof(wc);
    EXPECT_TRUE(GetClassInfoExA(nullptr, "msctls_trackbar32", &wc));
}

} // namespace
