// Fuzz target: the reading of a size edit's text and the aspect partner value.
//
// Input: the size text up to the first NUL; after it, 12 bytes (missing ones read as
// 0) give the aspect numerator, denominator and a value, little-endian.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"

using namespace imagesave;

namespace {

long long Magnitude(long long v) { return v < 0 ? -v : v; }

// The partner value as defined: value * numerator / denominator exactly, truncated toward
// zero and held in the int range.
int DefinedPartner(unsigned numerator, unsigned denominator, int value) {
    if (numerator == 0 || denominator == 0) return 0;
    const __int128 exact =
        static_cast<__int128>(numerator) * value / static_cast<__int128>(denominator);
    if (exact > INT_MAX) return INT_MAX;
    if (exact < INT_MIN) return INT_MIN;
    return static_cast<int>(exact);
}

void CheckPartner(unsigned numerator, unsigned denominator, int value) {
    const int r = AspectPartner(numerator, denominator, value);
    if (numerator == 0 || denominator == 0 || value == 0) {
        FUZZ_CHECK(r == 0);
        return;
    }
    FUZZ_CHECK(r == DefinedPartner(numerator, denominator, value));
    // Same sign as the value (or 0), never a wrap-around.
    if (value > 0) FUZZ_CHECK(r >= 0);
    if (value < 0) FUZZ_CHECK(r <= 0);
    // A ratio of at most 1 never grows the value, one of at least 1 never shrinks it.
    if (numerator <= denominator) FUZZ_CHECK(Magnitude(r) <= Magnitude(value));
    if (numerator >= denominator) FUZZ_CHECK(Magnitude(r) >= Magnitude(value));
    if (numerator == denominator) FUZZ_CHECK(r == value);
    // A partner that fits is the value again through the inverse terms, where the division
    // left nothing over.
    if (r != INT_MAX && r != INT_MIN &&
        static_cast<__int128>(value) * numerator % denominator == 0) {
        FUZZ_CHECK(AspectPartner(denominator, numerator, r) == value);
    }
    // Monotone in the value.
    if (value < INT_MAX) FUZZ_CHECK(AspectPartner(numerator, denominator, value + 1) >= r);
}

void CheckReadSizeText(const std::string& text) {
    const fuzzsupport::ExactText buf(text);
    const int untouched = 0x5a5a5a5a;
    int value = untouched;
    const bool read = ReadSizeText(buf.get(), &value);
    FUZZ_CHECK(ReadSizeText(buf.get(), nullptr) == read);

    char* end = nullptr;
    errno = 0;
    const long long wide = std::strtoll(buf.get(), &end, 10);
    const bool digits = end != buf.get();
    FUZZ_CHECK(read == digits);
    if (!read) {
        FUZZ_CHECK(value == untouched);
        int scanned = untouched;
        FUZZ_CHECK(std::sscanf(buf.get(), "%d", &scanned) != 1);
        return;
    }
    if (errno == ERANGE || wide > INT_MAX || wide < INT_MIN) {
        // Beyond the int range, where sscanf is undefined: held at the nearer end.
        FUZZ_CHECK(value == (wide > 0 ? INT_MAX : INT_MIN));
        return;
    }
    int scanned = untouched;
    FUZZ_CHECK(std::sscanf(buf.get(), "%d", &scanned) == 1);
    FUZZ_CHECK(value == scanned);
    FUZZ_CHECK(value == wide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzsupport::TextOf(data, size);
    CheckReadSizeText(text);

    const std::size_t after = text.size() < size ? text.size() + 1 : size;
    const unsigned numerator = fuzzsupport::Uint32At(data, size, after);
    const unsigned denominator = fuzzsupport::Uint32At(data, size, after + 4);
    const int value = fuzzsupport::Int32At(data, size, after + 8);
    CheckPartner(numerator, denominator, value);
    CheckPartner(denominator, numerator, value);

    // The partner of what the text reads as, the way the size edits link.
    int read = 0;
    if (ReadSizeText(text.c_str(), &read)) CheckPartner(numerator, denominator, read);
    FUZZ_CHECK(!ReadSizeText(nullptr, &read));
    return 0;
}
