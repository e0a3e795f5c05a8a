// The aspect link's partner as the sessions expect it: the kit's own computation, held to the
// worked cases of PartnerRows.h by the core tests, not the library's code. Platform-free, nothing
// of the library.
#pragma once

#include "PartnerRows.h"

namespace sessions {

// The partner of a size through the aspect terms, as worked out by hand.
inline int Partner(unsigned numerator, unsigned denominator, int value) {
    return kit::ExpectedPartner(numerator, denominator, value);
}

}  // namespace sessions
