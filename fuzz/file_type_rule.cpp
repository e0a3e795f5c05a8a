// Fuzz target: the file-type rule and the small option rules around it.
//
// Input: byte 0 holds whether there is a table (bit 0) and the five check states
// read before the rule (bits 1 to 5: 8, 16, 24, 32 bit, Compressed); bytes 1 to 4
// the code (little-endian; a single byte reads as a signed char, so the usual codes
// are easy to reach); further bytes feed the percentage, size-limit and compression
// rules.
#include <climits>
#include <cstdint>

#include "FuzzSupport.h"

using namespace imagesave;

using fuzzsupport::Int32At;

namespace {

// What the rule must give for one button: enabled, and checked given the state read.
struct Expect {
    bool enabled;
    bool checked;
};

void CheckRule(bool hasTable, int code, const CheckStates& before) {
    const RuleResult r = FileTypeRule(hasTable, code, before);
    const bool* was = before.checked;
    const bool active = hasTable && code != 0;

    FUZZ_CHECK(IsActive(hasTable, code) == active);
    FUZZ_CHECK(r.sizeEnabled == active);
    FUZZ_CHECK(r.percentAllowed == (active && code == 8));
    FUZZ_CHECK(r.transparentEnabled == (hasTable && code == 6));
    FUZZ_CHECK(r.clearCompressed == !r.checked[kCompressed]);
    FUZZ_CHECK(r.percentGroupOn == (r.percentAllowed && r.checked[kCompressed]));
    if (r.percentGroupOn) FUZZ_CHECK(hasTable && code == 8);

    // Compressed is never checked by the rule; a depth is never unchecked while left enabled.
    if (!was[kCompressed]) FUZZ_CHECK(!r.checked[kCompressed]);
    for (int d = kDepth8; d <= kDepth32; ++d) {
        if (was[d] && !r.checked[d]) FUZZ_CHECK(!r.enabled[d]);
    }

    // The complete result per code.
    Expect e[kAttributeButtons];
    for (int i = 0; i < kAttributeButtons; ++i) e[i] = {active, was[i]};
    if (active) {
        const Expect off{false, false};
        switch (code) {
        case 2:
            e[kDepth32] = off;
            if (was[kDepth32]) {
                e[kDepth24] = {true, true};
                e[kCompressed] = off;
            } else {
                e[kCompressed] = {was[kDepth8], was[kCompressed]};
            }
            break;
        case 3:
            e[kDepth16] = off;
            e[kCompressed] = off;
            if (was[kDepth16]) e[kDepth24] = {true, true};
            break;
        case 6:
        case 7:
        case 10:
            e[kDepth8] = {true, true};
            e[kDepth16] = e[kDepth24] = e[kDepth32] = e[kCompressed] = off;
            break;
        case 8:
            e[kDepth8] = e[kDepth16] = e[kDepth32] = off;
            e[kDepth24] = {true, true};
            break;
        case 9:
            e[kDepth16] = e[kDepth32] = e[kCompressed] = off;
            break;
        default:
            break;
        }
        // A depth is always left checked: where none would be, the deepest enabled one.
        if (!e[kDepth8].checked && !e[kDepth16].checked && !e[kDepth24].checked &&
            !e[kDepth32].checked) {
            for (int d = kDepth32; d >= kDepth8; --d) {
                if (e[d].enabled) {
                    e[d].checked = true;
                    break;
                }
            }
        }
    }
    if (active) {
        bool anyChecked = false;
        for (int d = kDepth8; d <= kDepth32; ++d)
            anyChecked = anyChecked || (r.checked[d] && r.enabled[d]);
        FUZZ_CHECK(anyChecked);
    }
    for (int i = 0; i < kAttributeButtons; ++i) {
        FUZZ_CHECK(r.enabled[i] == e[i].enabled);
        FUZZ_CHECK(r.checked[i] == e[i].checked);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool hasTable = (data[0] & 1) != 0;
    CheckStates before{};
    for (int i = 0; i < kAttributeButtons; ++i) before.checked[i] = ((data[0] >> (i + 1)) & 1) != 0;
    const int code = size == 2 ? static_cast<signed char>(data[1]) : Int32At(data, size, 1);
    CheckRule(hasTable, code, before);
    CheckRule(!hasTable, code, before);

    // The percentage held to 0..100; values inside stay.
    const int percent = Int32At(data, size, 5);
    const int limited = LimitPercent(percent);
    FUZZ_CHECK(limited >= 0 && limited <= 100);
    FUZZ_CHECK(LimitPercent(limited) == limited);
    if (percent >= 0 && percent <= 100) FUZZ_CHECK(limited == percent);
    if (percent < 0) FUZZ_CHECK(limited == 0);
    if (percent > 100) FUZZ_CHECK(limited == 100);

    // Compression result: 0 when not compressed, the percentage for code 8, else the flag.
    const int compressed = Int32At(data, size, 9);
    const int result = CompressResult(compressed, hasTable, code, limited);
    if (compressed == 0) {
        FUZZ_CHECK(result == 0);
    } else {
        FUZZ_CHECK(result == ((hasTable && code == 8) ? limited : compressed));
    }

    // Size limits: unsigned comparisons, 0 is no limit; only the codes with sizes check them.
    const int width = Int32At(data, size, 13);
    const int height = Int32At(data, size, 17);
    const unsigned maxWidth = static_cast<unsigned>(Int32At(data, size, 21));
    const unsigned maxHeight = static_cast<unsigned>(Int32At(data, size, 25));
    const bool large = (maxWidth != 0 && static_cast<unsigned>(width) > maxWidth) ||
                       (maxHeight != 0 && static_cast<unsigned>(height) > maxHeight);
    FUZZ_CHECK(IsLargeImage(width, height, maxWidth, maxHeight) == large);
    FUZZ_CHECK(!IsLargeImage(width, height, 0, 0));
    FUZZ_CHECK(ChecksSizeLimits(code) == (code == 2 || code == 3 || (code >= 6 && code <= 10)));
    return 0;
}
