// The rows of imagesavew.dll's interface that need no user. Each row runs on a thread of its own
// whose COM state the row chooses, under a CBT hook that counts the windows the call creates:
// a bad argument must create none and leave the thread's COM state as it was.
// SHCreateItemFromParsingName is declared from Internet Explorer 7's level on.
#undef _WIN32_IE
#define _WIN32_IE 0x0700

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "ModernTestSupport.h"

namespace {

const IMAGESAVE_FILTER kFilters[] = {
    {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
    {L"JPEG (*.jpg)", L"*.jpg;*.jpeg", 8},
};

IMAGESAVE_OPTIONS ValidOptions() { return moderntest::Options(kFilters); }

// The options describe these formats (up to four; kept until the next row's).
void Describe(IMAGESAVE_OPTIONS& o, std::initializer_list<IMAGESAVE_FORMAT> list) {
    static IMAGESAVE_FORMAT formats[4];
    UINT n = 0;
    for (const IMAGESAVE_FORMAT& f : list) formats[n++] = f;
    o.pFormats = formats;
    o.nFormats = n;
}

IMAGESAVE_RESULT EmptyResult() {
    IMAGESAVE_RESULT r;
    std::memset(&r, 0, sizeof r);
    r.cbSize = sizeof r;
    return r;
}

// The windows created on this thread while the hook is in.
thread_local int t_windowsCreated = 0;
LRESULT CALLBACK CountCreates(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) ++t_windowsCreated;
    return CallNextHookEx(NULL, code, wParam, lParam);
}

struct CallOutcome {
    HRESULT hr = E_FAIL;
    int windows = 0;
};

CallOutcome CallCounted(const IMAGESAVE_OPTIONS* options, IMAGESAVE_RESULT* result) {
    t_windowsCreated = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CountCreates, NULL, GetCurrentThreadId());
    CallOutcome out;
    out.hr = ImageSaveShowDialog(options, result);
    if (hook != NULL) UnhookWindowsHookEx(hook);
    out.windows = t_windowsCreated;
    return out;
}

// Runs `body` on a new thread (its COM state untouched until `body` sets one).
void OnNewThread(const std::function<void()>& body) {
    std::thread t(body);
    t.join();
}

// Whether this thread's COM is uninitialised now: a fresh single-threaded initialisation gives
// S_OK only then (and is undone again here).
bool ComUninitialised() {
    const HRESULT hr = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hr)) CoUninitialize();
    return hr == S_OK;
}

struct BadRow {
    const char* name;
    std::function<void(IMAGESAVE_OPTIONS&, IMAGESAVE_RESULT&)> change;
    bool nullOptions;
    bool nullResult;
    HRESULT expected;
};

TEST(ModernApi, BadArgumentsShowNothingAndLeaveComAlone) {
    static const IMAGESAVE_FILTER nullName[] = {{L"Bitmap", L"*.bmp", 2}, {NULL, L"*.jpg", 8}};
    static const IMAGESAVE_FILTER nullSpec[] = {{L"Bitmap", L"*.bmp", 2}, {L"JPEG", NULL, 8}};
    const BadRow rows[] = {
        {"NULL options", nullptr, true, false, E_POINTER},
        {"NULL result", nullptr, false, true, E_POINTER},
        {"NULL both", nullptr, true, true, E_POINTER},
        {"options cbSize 0", [](auto& o, auto&) { o.cbSize = 0; }, false, false, E_INVALIDARG},
        {"options cbSize too small", [](auto& o, auto&) { o.cbSize = sizeof o - 4; }, false, false,
         E_INVALIDARG},
        {"options cbSize too large", [](auto& o, auto&) { o.cbSize = sizeof o + 4; }, false, false,
         E_INVALIDARG},
        {"options cbSize below 1.0's",
         [](auto& o, auto&) { o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0 - 4; }, false, false,
         E_INVALIDARG},
        {"options cbSize between 1.0's and 1.1's",
         [](auto& o, auto&) { o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0 + 4; }, false, false,
         E_INVALIDARG},
        {"options cbSize 1.0's, bad besides",
         [](auto& o, auto&) {
             o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0;
             o.nBitDepth = 12;
         },
         false, false, E_INVALIDARG},
        {"a format count without a list", [](auto& o, auto&) { o.nFormats = 1; }, false, false,
         E_INVALIDARG},
        {"a format's depth bit above the four",
         [](auto& o, auto&) {
             Describe(o, {{2, IMAGESAVE_DEPTH_24 | 0x10u, 0, 0, 0}});
         },
         false, false, E_INVALIDARG},
        {"a format's highest depth bit",
         [](auto& o, auto&) {
             Describe(o, {{2, IMAGESAVE_DEPTH_8 | 0x80000000u, 0, 0, 0}});
         },
         false, false, E_INVALIDARG},
        {"Compressed with a depth the format does not offer",
         [](auto& o, auto&) {
             Describe(o, {{2, IMAGESAVE_DEPTH_24, IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32, 0, 0}});
         },
         false, false, E_INVALIDARG},
        {"Transparent with a depth the format does not offer",
         [](auto& o, auto&) {
             Describe(o, {{2, IMAGESAVE_DEPTH_24, 0, IMAGESAVE_DEPTH_8, 0}});
         },
         false, false, E_INVALIDARG},
        {"Compressed with depths of a format without depths",
         [](auto& o, auto&) {
             Describe(o, {{2, 0, IMAGESAVE_DEPTH_8, 0, 0}});
         },
         false, false, E_INVALIDARG},
        {"a bad format after a good one",
         [](auto& o, auto&) {
             Describe(o, {{8, IMAGESAVE_DEPTH_24, 0, 0, 0}, {2, IMAGESAVE_DEPTH_8, 0, 0x20u, 0}});
         },
         false, false, E_INVALIDARG},
        {"a bad format of a code no filter uses",
         [](auto& o, auto&) {
             Describe(o, {{77, 0x40u, 0, 0, 0}});
         },
         false, false, E_INVALIDARG},
        {"result cbSize 0", [](auto&, auto& r) { r.cbSize = 0; }, false, false, E_INVALIDARG},
        {"result cbSize short of the path",
         [](auto&, auto& r) { r.cbSize = offsetof(IMAGESAVE_RESULT, pszPath) + 1; }, false, false,
         E_INVALIDARG},
        {"result cbSize too small", [](auto&, auto& r) { r.cbSize = sizeof r - 4; }, false, false,
         E_INVALIDARG},
        {"result cbSize too large", [](auto&, auto& r) { r.cbSize = sizeof r + 4; }, false, false,
         E_INVALIDARG},
        {"no filters (count 0)",
         [](auto& o, auto&) {
             o.nFilters = 0;
             o.nFilterIndex = 0;
         },
         false, false, E_INVALIDARG},
        {"no filters (NULL list)", [](auto& o, auto&) { o.pFilters = NULL; }, false, false,
         E_INVALIDARG},
        {"a NULL name", [](auto& o, auto&) { o.pFilters = nullName; }, false, false, E_INVALIDARG},
        {"a NULL pattern", [](auto& o, auto&) { o.pFilters = nullSpec; }, false, false,
         E_INVALIDARG},
        {"depth 12", [](auto& o, auto&) { o.nBitDepth = 12; }, false, false, E_INVALIDARG},
        {"depth 0", [](auto& o, auto&) { o.nBitDepth = 0; }, false, false, E_INVALIDARG},
        {"depth -24", [](auto& o, auto&) { o.nBitDepth = -24; }, false, false, E_INVALIDARG},
        {"depth 64", [](auto& o, auto&) { o.nBitDepth = 64; }, false, false, E_INVALIDARG},
        {"index past the list", [](auto& o, auto&) { o.nFilterIndex = 3; }, false, false,
         E_INVALIDARG},
        {"index UINT_MAX", [](auto& o, auto&) { o.nFilterIndex = UINT_MAX; }, false, false,
         E_INVALIDARG},
    };
    // On a thread without COM, and on one of the single-threaded apartment.
    for (bool sta : {false, true}) {
        for (const BadRow& row : rows) {
            OnNewThread([&] {
                if (sta) {
                    ASSERT_EQ(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED), S_OK);
                }
                IMAGESAVE_OPTIONS o = ValidOptions();
                IMAGESAVE_RESULT r = EmptyResult();
                const LPWSTR unset = reinterpret_cast<LPWSTR>(&r);  // not to be freed or read
                r.pszPath = unset;
                if (row.change) row.change(o, r);
                const CallOutcome out =
                    CallCounted(row.nullOptions ? nullptr : &o, row.nullResult ? nullptr : &r);
                const std::string where = std::string(row.name) + (sta ? ", STA" : ", no COM");
                EXPECT_EQ(out.hr, row.expected) << where;
                EXPECT_EQ(out.windows, 0) << where;
                // The path is NULL wherever the caller's structure has it; a structure too short
                // for it is not written.
                if (!row.nullResult) {
                    const bool covered =
                        r.cbSize >= offsetof(IMAGESAVE_RESULT, pszPath) + sizeof r.pszPath;
                    EXPECT_EQ(r.pszPath, covered ? nullptr : unset) << where;
                }
                if (sta) {
                    CoUninitialize();
                }
                EXPECT_TRUE(ComUninitialised()) << where << ": COM state changed";
            });
        }
    }
}

TEST(ModernApi, MultithreadedApartmentIsRefused) {
    OnNewThread([] {
        ASSERT_EQ(CoInitializeEx(NULL, COINIT_MULTITHREADED), S_OK);
        IMAGESAVE_OPTIONS o = ValidOptions();
        IMAGESAVE_RESULT r = EmptyResult();
        const CallOutcome out = CallCounted(&o, &r);
        EXPECT_EQ(out.hr, RPC_E_CHANGED_MODE);
        EXPECT_EQ(out.windows, 0);
        EXPECT_EQ(r.pszPath, nullptr);
        // Still the multithreaded apartment, initialised once: one more counts, two undo it.
        EXPECT_EQ(CoInitializeEx(NULL, COINIT_MULTITHREADED), S_FALSE);
        CoUninitialize();
        CoUninitialize();
        EXPECT_TRUE(ComUninitialised());
    });
}

// A class object for CLSID_FileSaveDialog that makes nothing: the answer of a platform without
// the modern dialog.
class NoDialogFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** ppv) override {
        *ppv = NULL;
        ++created;
        return REGDB_E_CLASSNOTREG;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    int created = 0;
};

TEST(ModernApi, PlatformWithoutTheDialogGivesItsError) {
    OnNewThread([] {
        ASSERT_EQ(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED), S_OK);
        NoDialogFactory factory;
        DWORD cookie = 0;
        ASSERT_EQ(CoRegisterClassObject(CLSID_FileSaveDialog, &factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie),
                  S_OK);
        IMAGESAVE_OPTIONS o = ValidOptions();
        IMAGESAVE_RESULT r = EmptyResult();
        const CallOutcome out = CallCounted(&o, &r);
        EXPECT_EQ(out.hr, REGDB_E_CLASSNOTREG);
        EXPECT_EQ(factory.created, 1);
        EXPECT_EQ(out.windows, 0);
        EXPECT_EQ(r.pszPath, nullptr);
        CoRevokeClassObject(cookie);
        CoUninitialize();
        EXPECT_TRUE(ComUninitialised());
    });
}

// Ends the dialog as soon as it shows: a thread timer posts the button's command (IDCANCEL, or
// IDOK: Save) to the thread's visible dialog window.
thread_local int t_ending = IDCANCEL;

BOOL CALLBACK EndIfDialog(HWND hwnd, LPARAM) {
    wchar_t name[16];
    if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 16) && lstrcmpW(name, L"#32770") == 0) {
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(t_ending, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, t_ending)));
        return FALSE;
    }
    return TRUE;
}

void CALLBACK EndDialogSoon(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), EndIfDialog, 0);
}

// The temporary folder, where a confirmed dialog's name goes (it writes no file).
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// The initialisations of this thread's COM beyond none, each undone here: 0 when it is
// uninitialised.
int UndoInitialisations() {
    int n = 0;
    for (; n < 100; ++n) {
        const HRESULT hr = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        if (FAILED(hr)) return -1;  // another apartment model
        CoUninitialize();
        if (hr == S_OK) break;
        CoUninitialize();
    }
    return n;
}

// The platform's own dialog, shown and ended (`ending`) on a thread with the given state: Wine 8's
// dialog leaves one initialisation of the thread's COM behind of its own (Show initialises OLE
// and never undoes it), so the library is held to the same count.
int PlatformLeftovers(bool sta, int ending) {
    int left = -1;
    OnNewThread([&] {
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        IFileSaveDialog* dialog = NULL;
        if (SUCCEEDED(CoCreateInstance(CLSID_FileSaveDialog, NULL, CLSCTX_INPROC_SERVER,
                                       IID_IFileSaveDialog, reinterpret_cast<void**>(&dialog)))) {
            t_ending = ending;
            dialog->SetFileName(L"picture.bmp");
            IShellItem* folder = NULL;
            if (SUCCEEDED(SHCreateItemFromParsingName(TempFolder().c_str(), NULL, IID_IShellItem,
                                                      reinterpret_cast<void**>(&folder)))) {
                dialog->SetFolder(folder);
                folder->Release();
            }
            const UINT_PTR timer = SetTimer(NULL, 0, 200, EndDialogSoon);
            dialog->Show(NULL);
            KillTimer(NULL, timer);
            dialog->Release();
        }
        if (!sta) CoUninitialize();
        left = UndoInitialisations() - (sta ? 1 : 0);
    });
    return left;
}

// The thread's COM state is the same after a dialog as before, but for what the platform's
// dialog leaves itself: initialised by the call and undone on a thread without COM; the thread's
// own initialisation kept on one that had it. For a cancelled dialog and for a confirmed one.
TEST(ModernApi, ComStateAfterADialogIsAsBefore) {
    for (int ending : {IDCANCEL, IDOK}) {
        for (bool sta : {false, true}) {
            const std::string where = std::string(ending == IDOK ? "confirmed" : "cancelled") +
                                      (sta ? ", STA" : ", no COM");
            const int platform = PlatformLeftovers(sta, ending);
            ASSERT_GE(platform, 0) << where;
            OnNewThread([sta, platform, ending, &where] {
                if (sta) {
                    ASSERT_EQ(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED), S_OK);
                }
                t_ending = ending;
                const UINT_PTR timer = SetTimer(NULL, 0, 200, EndDialogSoon);
                const std::wstring folder = TempFolder();
                IMAGESAVE_OPTIONS o = ValidOptions();
                o.pszFolder = folder.c_str();
                IMAGESAVE_RESULT r = EmptyResult();
                const HRESULT hr = ImageSaveShowDialog(&o, &r);
                KillTimer(NULL, timer);
                EXPECT_EQ(hr, ending == IDOK ? S_OK : HRESULT_FROM_WIN32(ERROR_CANCELLED)) << where;
                EXPECT_EQ(r.pszPath != nullptr, ending == IDOK) << where;
                CoTaskMemFree(r.pszPath);
                EXPECT_EQ(UndoInitialisations(), platform + (sta ? 1 : 0)) << where;
            });
        }
    }
}

// A caller of interface 1.0 whose structure ends right before memory it may not read: the DLL
// reads no byte past its cbSize, opens the dialog as for 1.0 and returns the cancel code.
TEST(ModernApi, OneZeroCallerIsReadOnlyUpToItsSize) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const SIZE_T page = info.dwPageSize;
    char* pages = static_cast<char*>(VirtualAlloc(NULL, 2 * page, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    OnNewThread([&] {
        IMAGESAVE_OPTIONS* o =
            reinterpret_cast<IMAGESAVE_OPTIONS*>(pages + page - IMAGESAVE_OPTIONS_SIZE_1_0);
        const IMAGESAVE_OPTIONS full = ValidOptions();
        std::memcpy(o, &full, IMAGESAVE_OPTIONS_SIZE_1_0);
        o->cbSize = IMAGESAVE_OPTIONS_SIZE_1_0;
        IMAGESAVE_RESULT r = EmptyResult();
        const UINT_PTR timer = SetTimer(NULL, 0, 200, EndDialogSoon);
        const HRESULT hr = ImageSaveShowDialog(o, &r);
        KillTimer(NULL, timer);
        EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_CANCELLED));
        EXPECT_EQ(r.pszPath, nullptr);
    });
    VirtualFree(pages, 0, MEM_RELEASE);
}

// The sizes a compiled host relies on: the 1.0 structure ends where it ended in 1.0, whatever
// grows after it.
TEST(ModernApi, OneZeroSizeIsTheFirstVersionsLayout) {
    EXPECT_EQ(IMAGESAVE_OPTIONS_SIZE_1_0, sizeof(void*) == 4 ? 80u : 112u);
    EXPECT_GT(sizeof(IMAGESAVE_OPTIONS), IMAGESAVE_OPTIONS_SIZE_1_0);
}

TEST(ModernApi, VersionIsOneOne) {
    EXPECT_EQ(ImageSaveGetVersion(), static_cast<DWORD>(MAKELONG(1, 1)));
    EXPECT_EQ(HIWORD(ImageSaveGetVersion()), IMAGESAVE_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(ImageSaveGetVersion()), IMAGESAVE_VERSION_MINOR);
}

TEST(ModernApi, ExportedUndecorated) {
    HMODULE dll = GetModuleHandleW(L"imagesavew.dll");
    ASSERT_NE(dll, nullptr);
    struct Export {
        const char* name;
        int argumentBytes;
    };
    for (const Export& e : {Export{"ImageSaveShowDialog", 8}, Export{"ImageSaveGetVersion", 0}}) {
        const std::string decorated = std::string(e.name) + "@" + std::to_string(e.argumentBytes);
        EXPECT_NE(GetProcAddress(dll, e.name), nullptr) << e.name;
        EXPECT_EQ(GetProcAddress(dll, decorated.c_str()), nullptr) << decorated;
        EXPECT_EQ(GetProcAddress(dll, ("_" + decorated).c_str()), nullptr) << decorated;
    }
}

}  // namespace
