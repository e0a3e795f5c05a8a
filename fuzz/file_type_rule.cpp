// Fuzz target: the file-type rule and the small option rules around it. The rule is judged by the
// result table of the test kit (tests/kit/FileTypeRuleTable.h) and by properties of its own.
//
// Input: byte 0 holds whether there is a table (bit 0) and the five check states
// read before the rule (bits 1 to 5: 8, 16, 24, 32 bit, Compressed); bytes 1 to 4
// the code (little-endian; a single byte reads as a signed char, so the usual codes
// are easy to reach); further bytes feed the percentage, size-limit and compression
// rules.
#include <climits>
#include <cstdint>

#include "FileTypeRuleTable.h"
#include "FuzzSupport.h"

using namespace imagesave;

using fuzzsupport::Int32At;

namespace {

bool SameResult(const RuleResult& a, const RuleResult& b) {
    for (int i = 0; i < kAttributeButtons; ++i) {
        if (a.enabled[i] != b.enabled[i] || a.checked[i] != b.checked[i]) return false;
    }
    return a.sizeEnabled == b.sizeEnabled && a.percentAllowed == b.percentAllowed &&
           a.percentGroupOn == b.percentGroupOn && a.transparentEnabled == b.transparentEnabled &&
           a.clearCompressed == b.clearCompressed;
}

void CheckRule(bool hasTable, int code, const CheckStates& before) {
    const RuleResult r = FileTypeRule(hasTable, code, before);
    const bool* was = before.checked;
    const bool active = hasTable && code != 0;

    // The result table of the test kit, cell by cell.
    const ruletable::Expected e = ruletable::Expect(hasTable, code, was);
    FUZZ_CHECK(r.sizeEnabled == e.sizeEnabled);
    for (int i = 0; i < kAttributeButtons; ++i) {
        FUZZ_CHECK(r.enabled[i] == e.enabled[i]);
        FUZZ_CHECK(r.checked[i] == e.checked[i]);
    }
    FUZZ_CHECK(r.percentAllowed == e.percentAllowed);
    FUZZ_CHECK(r.percentGroupOn == e.groupOn);
    FUZZ_CHECK(r.transparentEnabled == e.transparent);
    FUZZ_CHECK(r.clearCompressed == e.clearCompressed);

    // Properties of any rule of this kind. Without a code the code given does not matter.
    FUZZ_CHECK(IsActive(hasTable, code) == active);
    if (!active) FUZZ_CHECK(SameResult(r, FileTypeRule(false, 0, before)));
    // The rule checks no Compressed, unchecks no depth it leaves enabled, and leaves an active
    // code a checked, enabled depth.
    if (!was[kCompressed]) FUZZ_CHECK(!r.checked[kCompressed]);
    bool anyDepth = false;
    for (int d = kDepth8; d <= kDepth32; ++d) {
        if (was[d] && !r.checked[d]) FUZZ_CHECK(!r.enabled[d]);
        anyDepth = anyDepth || (r.checked[d] && r.enabled[d]);
    }
    if (active) FUZZ_CHECK(anyDepth);
    // The percentage group shows only while Compressed stays checked; the flag is cleared
    // exactly when it does not.
    FUZZ_CHECK(r.clearCompressed == !r.checked[kCompressed]);
    if (r.percentGroupOn) FUZZ_CHECK(r.percentAllowed && r.checked[kCompressed]);
    // Run again on the states it left, the rule changes no check: the rules run after every
    // click and type change, and the screen must not move on its own.
    CheckStates again{};
    for (int i = 0; i < kAttributeButtons; ++i) again.checked[i] = r.checked[i];
    const RuleResult twice = FileTypeRule(hasTable, code, again);
    for (int i = 0; i < kAttributeButtons; ++i) FUZZ_CHECK(twice.checked[i] == r.checked[i]);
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
