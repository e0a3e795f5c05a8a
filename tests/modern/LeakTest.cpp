// No leaks over a hundred openings of the modern dialog (after a few that warm the platform's
// caches up): the process's windows and this thread's, the bytes in use on every heap, and every
// COM object of the dialog released. For the last, the dialogs come from the kit's class object
// for CLSID_FileSaveDialog (ModernDialogStub.h), which keeps one reference to each dialog back;
// once ImageSaveShowDialog has returned, releasing that one must give 0, so the DLL released
// every reference it took (events, controls, results).
// The openings alternate cancelling with confirming a name, on types with and without the
// percentage, and each one chooses a depth and clicks Compressed where it can.
#include <shobjidl.h>

#include <string>
#include <vector>

#include "Census.h"
#include "ModernDialogStub.h"
#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::Script;

namespace {

constexpr int kCycles = 100;
constexpr int kWarmUpCycles = 4;

const IMAGESAVE_FILTER kCycleTypes[] = {
    {L"Windows Bitmap (*.bmp)", L"*.bmp", 2},
    {L"JPEG (*.jpg)", L"*.jpg", 8},
};

struct Census {
    int processWindows = 0;
    int threadWindows = 0;
    long long heapBytes = 0;
};

Census Take() {
    Census c;
    c.processWindows = census::ProcessWindows();
    c.threadWindows = census::ThreadWindows();
    c.heapBytes = census::HeapBytesInUse();
    return c;
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 50; ++i) {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(2);
    }
}

// One opening: even ones on JPEG (the percentage shows), odd ones on the bitmap; every other pair
// confirms a name in the folder, the others cancel. Each chooses a depth, clicks Compressed and
// types a linked width.
void Cycle(int i, DialogFactory& factory, const std::wstring& folder, int windowsOpen[2]) {
    const bool jpeg = i % 2 == 0;
    const bool confirm = i % 4 >= 2;
    IMAGESAVE_OPTIONS o = Options(kCycleTypes);
    o.pszFolder = folder.c_str();
    o.nFilterIndex = jpeg ? 2 : 1;
    o.pszFileName = jpeg ? L"cycle.jpg" : L"cycle.bmp";
    o.bCompressed = TRUE;
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    int open = 0;
    {
        Script s;
        s.ChooseItem(kDepth, kDepthTexts[jpeg ? 2 : 0])  // 8 bit lets a bitmap be compressed
            .ClickButton(kCompressed)
            .ReplaceIn(kWidth, "800")
            .Wait(100)
            .Do([&open](Script&) { open = census::ProcessWindows(); });
        if (confirm)
            s.Confirm();
        else
            s.Cancel();
        const Shown r = Show(o, s);
        EXPECT_FALSE(s.Failed()) << "opening " << i << ": " << s.FailReason();
        EXPECT_EQ(r.hr, confirm ? S_OK : kCancelled) << "opening " << i;
        if (confirm) {
            EXPECT_EQ(BaseName(r.path), jpeg ? L"cycle.jpg" : L"cycle.bmp");
        }
    }
    IUnknown* held = factory.TakeHeld();
    ASSERT_NE(held, nullptr) << "opening " << i << ": the dialog was not made by the test's class";
    EXPECT_EQ(held->Release(), 0u) << "opening " << i << ": the DLL kept a reference to the dialog";
    int& first = windowsOpen[jpeg ? 1 : 0];
    if (first == 0) first = open;
    EXPECT_EQ(open, first) << "opening " << i << ": windows while the dialog is open";
}

TEST(NoLeaks, HundredOpenings) {
    OwnFolder folder;
    DialogFactory factory;
    ASSERT_EQ(factory.Load(), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_FileSaveDialog, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    int windowsOpen[2] = {0, 0};
    for (int i = 0; i < kWarmUpCycles; ++i) Cycle(i, factory, folder.Path(), windowsOpen);
    Pump();
    const Census before = Take();
    for (int i = 0; i < kCycles && !::testing::Test::HasFailure(); ++i)
        Cycle(i, factory, folder.Path(), windowsOpen);
    Pump();
    const Census after = Take();
    CoRevokeClassObject(cookie);

    EXPECT_EQ(factory.Made(), kWarmUpCycles + kCycles);
    EXPECT_EQ(factory.References(), 1u);  // COM let go of the class object
    EXPECT_EQ(after.processWindows, before.processWindows);
    EXPECT_EQ(after.threadWindows, before.threadWindows);
    EXPECT_EQ(after.heapBytes, before.heapBytes);
    std::printf(
        "%d openings: %d windows, %lld heap bytes before; %d, %lld after; %d and %d "
        "windows while open\n",
        kCycles, before.processWindows, before.heapBytes, after.processWindows, after.heapBytes,
        windowsOpen[1], windowsOpen[0]);
}

}  // namespace
