// The aspect link's partner as the sessions expect it, written from its description (exact
// integer arithmetic), not from the library's code. Platform-free, nothing of the library.
#pragma once

namespace sessions {

// The partner of a size through the aspect terms: value * numerator / denominator exactly,
// truncated toward zero, kept within int; 0 when either term is 0.
inline int Partner(unsigned numerator, unsigned denominator, int value) {
    if (numerator == 0 || denominator == 0) return 0;
    const long long p = static_cast<long long>(value) * numerator / denominator;
    if (p > 2147483647LL) return 2147483647;
    if (p < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(p);
}

}  // namespace sessions
