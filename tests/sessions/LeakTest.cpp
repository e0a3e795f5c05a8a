// No leaks of platform objects: a hundred open-and-close cycles of each dialog class leave the
// process as they found it. Counted before and after (past a few cycles that warm the platform's
// caches up):
// - the process's USER and GDI objects as the platform counts them (GetGuiResources; Wine 8
//   counts none and answers 0);
// - the live windows of the process and of this thread, children included; while a dialog is
//   open, each cycle shows the same number as the first one of its kind;
// - the window classes that our modules (imagesave.dll, afxlite.dll, orvane.dll) register and
//   do not unregister, seen through their imports;
// - the bytes in use on every heap of the process.
// The cycles alternate the templates with and without the percentage and Transparent, and
// cancelling with confirming a name; each one clicks a depth button once it is open.
#include <ImageSaveExt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Census.h"
#include "DialogTestSupport.h"
#include "SessionSupport.h"

namespace {

constexpr int kCycles = 100;
constexpr int kWarmUpCycles = 4;  // one of each kind of cycle

// ---- Window classes registered by our modules ------------------------------------------------

long g_classes = 0;  // registered minus unregistered, by our modules, while counting

ATOM WINAPI CountRegisterClassA(const WNDCLASSA* wc) {
    const ATOM a = ::RegisterClassA(wc);
    if (a != 0) ++g_classes;
    return a;
}
ATOM WINAPI CountRegisterClassW(const WNDCLASSW* wc) {
    const ATOM a = ::RegisterClassW(wc);
    if (a != 0) ++g_classes;
    return a;
}
ATOM WINAPI CountRegisterClassExA(const WNDCLASSEXA* wc) {
    const ATOM a = ::RegisterClassExA(wc);
    if (a != 0) ++g_classes;
    return a;
}
ATOM WINAPI CountRegisterClassExW(const WNDCLASSEXW* wc) {
    const ATOM a = ::RegisterClassExW(wc);
    if (a != 0) ++g_classes;
    return a;
}
BOOL WINAPI CountUnregisterClassA(LPCSTR name, HINSTANCE module) {
    const BOOL ok = ::UnregisterClassA(name, module);
    if (ok) --g_classes;
    return ok;
}
BOOL WINAPI CountUnregisterClassW(LPCWSTR name, HINSTANCE module) {
    const BOOL ok = ::UnregisterClassW(name, module);
    if (ok) --g_classes;
    return ok;
}

// Points the modules' imports of the class functions of USER32 at the counting ones while it
// lives, and back when it ends.
class ClassCounter {
public:
    ClassCounter() {
        const struct {
            const char* name;
            void* hook;
        } hooks[] = {
            {"RegisterClassA", reinterpret_cast<void*>(&CountRegisterClassA)},
            {"RegisterClassW", reinterpret_cast<void*>(&CountRegisterClassW)},
            {"RegisterClassExA", reinterpret_cast<void*>(&CountRegisterClassExA)},
            {"RegisterClassExW", reinterpret_cast<void*>(&CountRegisterClassExW)},
            {"UnregisterClassA", reinterpret_cast<void*>(&CountUnregisterClassA)},
            {"UnregisterClassW", reinterpret_cast<void*>(&CountUnregisterClassW)},
        };
        for (const char* module : {"imagesave.dll", "afxlite.dll", "orvane.dll"}) {
            HMODULE h = ::GetModuleHandleA(module);
            if (h == NULL) continue;
            for (const auto& hook : hooks) Patch(h, hook.name, hook.hook);
        }
    }
    ~ClassCounter() {
        for (const Patched& p : m_patched) Write(p.slot, p.original);
    }
    ClassCounter(const ClassCounter&) = delete;
    ClassCounter& operator=(const ClassCounter&) = delete;

    // How many imports were redirected.
    size_t Imports() const { return m_patched.size(); }

private:
    struct Patched {
        ULONG_PTR* slot;
        ULONG_PTR original;
    };

    static void Write(ULONG_PTR* slot, ULONG_PTR value) {
        DWORD old = 0;
        ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
        *slot = value;
        ::VirtualProtect(slot, sizeof *slot, old, &old);
    }

    void Patch(HMODULE module, const char* function, void* hook) {
        BYTE* base = reinterpret_cast<BYTE*>(module);
        const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const IMAGE_NT_HEADERS* nt =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (dir.VirtualAddress == 0) return;
        for (const IMAGE_IMPORT_DESCRIPTOR* imp =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
             imp->Name != 0; ++imp) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), "user32.dll") != 0)
                continue;
            const DWORD namesRva =
                imp->OriginalFirstThunk != 0 ? imp->OriginalFirstThunk : imp->FirstThunk;
            const IMAGE_THUNK_DATA* names =
                reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesRva);
            IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const IMAGE_IMPORT_BY_NAME* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                    continue;
                ULONG_PTR* slot = reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
                m_patched.push_back({slot, *slot});
                Write(slot, reinterpret_cast<ULONG_PTR>(hook));
            }
        }
    }

    std::vector<Patched> m_patched;
};

// ---- Census -----------------------------------------------------------------------------------

struct Census {
    DWORD userObjects = 0;
    DWORD gdiObjects = 0;
    int processWindows = 0;
    int threadWindows = 0;
    long classes = 0;
    long long heapBytes = 0;
};

Census Take() {
    Census c;
    c.userObjects = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    c.gdiObjects = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    c.processWindows = census::ProcessWindows();
    c.threadWindows = census::ThreadWindows();
    c.classes = g_classes;
    c.heapBytes = census::HeapBytesInUse();
    return c;
}

// ---- Cycles -----------------------------------------------------------------------------------

// A dialog that, once initialised, counts the windows of the process, clicks a depth button and
// closes itself as the user would: by its Cancel or its OK button, posted to the modal loop.
template <class Base>
class SelfClosing : public Base {
public:
    SelfClosing(const char* file, const char* filters, int* codes, bool confirm)
        : Base(640, 480, 24, 1, NULL, file, OFN_HIDEREADONLY, filters, codes), m_confirm(confirm) {}
    int windowsOpen = 0;

protected:
    int OnInitDialog() override {
        const int result = Base::OnInitDialog();
        windowsOpen = census::ProcessWindows();
        HWND w = this->m_hWnd;
        if (HWND depth = ::GetDlgItem(w, IDC_TRUE_COLOR);
            depth != NULL && ::IsWindowEnabled(depth)) {
            ::SendMessageA(depth, BM_CLICK, 0, 0);
        }
        // The common dialog: the dialog itself in the old style, its parent in the explorer style.
        HWND common = (::GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD) ? ::GetParent(w) : w;
        const int button = m_confirm ? IDOK : IDCANCEL;
        ::PostMessageA(common, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(common, button)));
        return result;
    }

private:
    bool m_confirm;
};

// One dialog opened and closed: even cycles on the templates with the percentage and Transparent
// (code 8, Compressed: the slider shows), odd ones on the others; every other pair confirms a name
// in the scratch folder, the others cancel.
template <class Base>
void Cycle(int i, const std::string& folder, int windowsOpen[2]) {
    static int codes[] = {2, 8};
    const bool extended = i % 2 == 0;
    const bool confirm = i % 4 >= 2;
    const std::string file = folder + (extended ? "\\cycle.jpg" : "\\cycle.tga");
    SelfClosing<Base> dlg(file.c_str(), extended ? dialogtest::kBmpJpg : dialogtest::kBmpTga, codes,
                          confirm);
    const int result = dlg.DoModal();
    EXPECT_EQ(result, confirm ? IDOK : IDCANCEL) << "cycle " << i;
    if (confirm) {
        EXPECT_TRUE(dialogtest::SamePath(std::string(dlg.GetPathName()), file)) << "cycle " << i;
    }
    int& first = windowsOpen[extended ? 1 : 0];
    if (first == 0) first = dlg.windowsOpen;
    EXPECT_EQ(dlg.windowsOpen, first) << "cycle " << i << ": windows while the dialog is open";
}

template <class Dlg>
void ExpectNoLeaks() {
    const std::string folder = sessions::ScratchFolder();
    ClassCounter counter;
    ASSERT_GT(counter.Imports(), 0u)
        << "the control library registers its class through its imports";
    int windowsOpen[2] = {0, 0};
    for (int i = 0; i < kWarmUpCycles; ++i) Cycle<Dlg>(i, folder, windowsOpen);
    sessions::Pump();
    const Census before = Take();
    for (int i = 0; i < kCycles && !::testing::Test::HasFailure(); ++i)
        Cycle<Dlg>(i, folder, windowsOpen);
    sessions::Pump();
    const Census after = Take();

    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.processWindows, before.processWindows);
    EXPECT_EQ(after.threadWindows, before.threadWindows);
    EXPECT_EQ(after.classes, before.classes);
    EXPECT_EQ(after.heapBytes, before.heapBytes);
    std::printf(
        "%d cycles: %lu USER and %lu GDI objects, %d windows, %ld classes of ours, %lld heap "
        "bytes before; %lu, %lu, %d, %ld, %lld after; %d and %d windows while open\n",
        kCycles, before.userObjects, before.gdiObjects, before.processWindows, before.classes,
        before.heapBytes, after.userObjects, after.gdiObjects, after.processWindows, after.classes,
        after.heapBytes, windowsOpen[1], windowsOpen[0]);
}

TEST(NoLeaks, ImageSaveExtOpenAndClose) { ExpectNoLeaks<CImageSaveExt>(); }

TEST(NoLeaks, ImageSaveOpenAndClose) { ExpectNoLeaks<CImageSave>(); }

}  // namespace
