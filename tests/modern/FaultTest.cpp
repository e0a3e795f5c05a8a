// imagesavew.dll when an allocation fails: the test build imagesavew_faults.dll (the product's
// sources with the allocation-failure injection of modern/ImageSaveWFaults.h) fails one allocation
// of its own at a time, at every step of a call, from the arguments to the result; and one
// allocation of the watch timer while the dialog is idle. Whatever fails, the call answers (an
// error or the user's outcome), every COM reference it took is released (the dialog's last
// reference, kept back by the kit's class object, gives 0), no event sink, window or timer of
// the DLL's is left, and the dialog works on.
#include <string>

#include "Census.h"
#include "ImageSaveWFaults.h"
#include "ModernDialogStub.h"
#include "ModernTestSupport.h"

using namespace moderntest;
using uidriver::Script;

namespace {

constexpr wchar_t kDll[] = L"imagesavew_faults.dll";

const ::testing::Environment* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

ImageSaveWFaultState* Faults() {
    HMODULE dll = GetModuleHandleW(kDll);
    ImageSaveWFaultStateFn get =
        dll != NULL ? reinterpret_cast<ImageSaveWFaultStateFn>(
                          reinterpret_cast<void*>(GetProcAddress(dll, "ImageSaveWFaults")))
                    : nullptr;
    return get != nullptr ? get() : nullptr;
}

// The user's part of a call: cancel at once, or confirm the name (a confirmation that a failure
// kept open is then cancelled; the script's own outcome is not judged).
enum class Ending { Cancel, Confirm };

void Act(Script& s, Ending ending) {
    if (ending == Ending::Confirm) s.Confirm().Wait(kLinkWaitMs);
    s.Cancel();
}

class AllocationFailure : public ::testing::TestWithParam<Ending> {};

// The first allocation fails, then the second, and so on, until a call runs through without
// reaching the one to fail.
TEST_P(AllocationFailure, AtEachStepTheCallAnswersAndLeavesNothing) {
    const Ending ending = GetParam();
    ImageSaveWFaultState* faults = Faults();
    ASSERT_NE(faults, nullptr);
    RegisteredFactory factory;
    ASSERT_EQ(factory.Registered(), S_OK);
    OwnFolder folder;
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFolder = folder.c_str();
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    const HRESULT outcome = ending == Ending::Cancel ? kCancelled : S_OK;

    int windows = -1;
    int refused = 0, inTheDialog = 0;
    for (LONG n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        faults->allocations = 0;
        faults->failed = 0;
        faults->failAt = n;
        Shown r;
        {
            Script s;
            Act(s, ending);
            r = Show(o, s);
        }
        faults->failAt = 0;
        const bool failed = faults->failed != 0;
        if (failed && r.hr == E_OUTOFMEMORY) {
            ++refused;
        } else {
            // A failure inside an event leaves the user's outcome; a confirmation it kept open
            // was cancelled.
            EXPECT_TRUE(r.hr == outcome || (failed && r.hr == kCancelled)) << std::hex << r.hr;
            if (failed) ++inTheDialog;
        }
        EXPECT_EQ(r.pathNull, r.hr != S_OK);
        if (IUnknown* held = factory->TakeHeld()) {
            EXPECT_EQ(held->Release(), 0u) << "the DLL kept a reference to the dialog";
        }
        EXPECT_EQ(faults->liveSinks, 0);
        EXPECT_EQ(DllTimersLeft(kDll), 0);
        if (windows < 0) windows = census::ThreadWindows();  // after the first call
        EXPECT_EQ(census::ThreadWindows(), windows);
        if (n > 0 && !failed) break;  // the call never reached allocation n
        if (::testing::Test::HasFailure()) break;
    }
    // Failures came both before the dialog showed and inside its events.
    EXPECT_GT(refused, 0);
    EXPECT_GT(inTheDialog, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, AllocationFailure,
                         ::testing::Values(Ending::Cancel, Ending::Confirm),
                         [](const ::testing::TestParamInfo<Ending>& i) {
                             return std::string(i.param == Ending::Cancel ? "Cancelled"
                                                                          : "Confirmed");
                         });

// An allocation of the watch timer fails while the dialog is idle (the timer reads the name and
// the sizes about every 50 ms): the failure stays inside the timer, the dialog stays usable and
// the aspect link works on.
TEST(TimerFailure, StaysInsideTheTimer) {
    ImageSaveWFaultState* faults = Faults();
    ASSERT_NE(faults, nullptr);
    IMAGESAVE_OPTIONS o = Options(kBmpGifJpg);
    o.pszFileName = L"a name longer than a short text.bmp";  // each read of it allocates
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    Script s;
    s.Wait(kLinkWaitMs)
        .Do([faults](Script&) {
            faults->failed = 0;
            faults->allocations = 0;
            faults->failAt = 1;
        })
        .Wait(2 * kLinkWaitMs)
        .Do([faults](Script& d) {
            EXPECT_EQ(faults->failed, 1);
            faults->failAt = 0;
            EXPECT_TRUE(IsWindowVisible(d.Dialog()));
        })
        .ReplaceIn(kWidth, "800")
        .Wait(kLinkWaitMs)
        .Do([](Script& d) { EXPECT_EQ(d.Text(d.EditBox(kHeight)), "600"); })
        .Cancel();
    const Shown r = Show(o, s);
    faults->failAt = 0;
    EXPECT_FALSE(s.Failed()) << s.FailReason();
    EXPECT_EQ(r.hr, kCancelled);
    EXPECT_EQ(faults->liveSinks, 0);
}

}  // namespace
