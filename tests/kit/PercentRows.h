// The percentage as it is stored: a value from the host or the user kept within 0 to 100. The rows
// that the platform-free tests run on the limit itself and the dialog tests run through the
// dialog's setter, before it opens and while it is open. Plain data, no platform.
#pragma once

#include <climits>

namespace kit {

struct PercentRow {
    int given;
    int stored;
};

inline constexpr PercentRow kPercentRows[] = {
    {-5, 0}, {150, 100}, {0, 0},       {100, 100},     {42, 42},
    {-1, 0}, {101, 100}, {INT_MIN, 0}, {INT_MAX, 100},
};

}  // namespace kit
