// The filter lists, file-type tables and statistics of the benchmarks, shared by the Windows
// programs here and the native one in native/. Header only, platform-free.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace benchlists {

// A host's filter text ('|' between the strings, two at the end) of `count` entries such as
// "Image format 12 (*.f12)" / "*.f12"; the first `usual` of them (at most three) are the usual
// image types, bitmap, JPEG and GIF, so that the dialog uses its template with the percentage.
inline std::string HostFilter(int count, int usual = 3) {
    static const char* const kUsual[] = {"Windows Bitmap (*.bmp)|*.bmp|", "JPEG (*.jpg)|*.jpg|",
                                         "CompuServe GIF (*.gif)|*.gif|"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i < usual && i < 3) {
            text += kUsual[i];
        } else {
            const std::string n = std::to_string(i);
            text += "Image format " + n + " (*.f" + n + ")|*.f" + n + "|";
        }
    }
    return text + "|";
}

// The same list NUL-separated, as the common dialog takes it and the dialog keeps it.
inline std::string NulFilter(const std::string& host) {
    std::string list = host;
    std::replace(list.begin(), list.end(), '|', '\0');
    return list;
}

// One code per entry of HostFilter(count): bitmap (all depths), JPEG (percentage), GIF
// (transparency), then others.
inline std::vector<int> FileTypes(int count) {
    std::vector<int> codes(static_cast<std::size_t>(count), 1);
    if (count > 1) codes[1] = 8;
    if (count > 2) codes[2] = 6;
    return codes;
}

// The q-quantile (0 to 1) by linear interpolation; 0.5 is the median.
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(at);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

inline double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

}  // namespace benchlists
