// The aspect link's partner value by worked cases: the size the other edit gets when one edit
// takes a value, for the terms of the link. The platform-free tests hold the library's rule to
// these rows, and the random sessions' expected partner, worked out by hand below, to the same
// rows. Plain data, no platform.
#pragma once

#include <climits>

namespace kit {

struct PartnerRow {
    unsigned numerator, denominator;
    int value;
    int partner;  // value * numerator / denominator, exact, truncated toward zero, within int
};

inline constexpr PartnerRow kPartnerRows[] = {
    {3, 4, 641, 480},  // 480.75 truncated
    {13, 3, 27, 117},  // 3:13 with 27: exact, no rounding of 13/3 first
    {9, 16, 1000, 562},
    {1, 3, 3, 1},
    {27, 49, 49, 27},  // 49:27 round-trips
    {49, 27, 27, 49},
    {1, 49, 49, 1},
    {4, 3, 480, 640},
    {3, 4, 9999, 7499},
    {0, 5, 100, 0},  // no term of 0 divides
    {5, 0, 100, 0},
    {0, 0, 100, 0},
    {1, 2, -3, -1},  // toward zero
    {1, 1, INT_MAX, INT_MAX},
    {1, 1, INT_MIN, INT_MIN},
    {4000000000u, 1, 1000, INT_MAX},  // beyond the int range: kept at its end
    {4000000000u, 1, -1000, INT_MIN},
    {1, 4000000000u, 9999, 0},
    {4294967295u, 4294967295u, 777, 777},          // the largest terms link 1:1
    {4294967295u, 4294967295u, INT_MAX, INT_MAX},  // the largest product
    {4294967295u, 4294967295u, INT_MIN, INT_MIN},
    {4294967295u, 1, INT_MIN, INT_MIN},
    {4294967295u, 1, 9999, INT_MAX},
    {1, 4294967295u, INT_MAX, 0},
    {1, 4294967295u, 9999, 0},
};

// The partner as one works it out by hand: the whole multiples of the denominator in the value
// times the numerator, plus the numerator's share of the rest; the sign put back afterwards, so
// that it truncates toward zero; kept within int; 0 when a term is 0.
inline int ExpectedPartner(unsigned numerator, unsigned denominator, int value) {
    if (numerator == 0 || denominator == 0) return 0;
    const bool negative = value < 0;
    const unsigned long long size =
        negative ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(value))
                 : static_cast<unsigned long long>(value);
    const unsigned long long whole = size / denominator;  // below 2^31
    const unsigned long long rest = size % denominator;   // below the denominator
    unsigned long long partner = whole * numerator + rest * numerator / denominator;
    const unsigned long long end = negative ? 2147483648ULL : 2147483647ULL;
    if (partner > end) partner = end;
    return negative ? static_cast<int>(-static_cast<long long>(partner))
                    : static_cast<int>(partner);
}

}  // namespace kit
