// Helpers shared by the fuzz targets: the code pages an input can choose, the
// character starts of a text, the reading of an input, the check that stops the run
// on a broken property, a UTF-16 text in a buffer of exactly its size and models of where
// a file name starts in a UTF-16 path. The lead-byte table of code page 932 and the text in a
// heap buffer of exactly its size (so that AddressSanitizer catches a read past its end) are the
// test kit's, shared with the core tests (tests/kit/CoreTestSupport.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

namespace fuzzsupport {

using coretest::Cp932Lead;
using coretest::ExactText;

// A broken property: print where and what, then abort so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(cond)                                             \
    do {                                                             \
        if (!(cond)) ::fuzzsupport::Fail(__FILE__, __LINE__, #cond); \
    } while (0)

// Every byte with the high bit set leads.
inline bool HighBitLead(unsigned char c) { return c >= 0x80; }
// Every byte leads, '.', '\' and the blanks included: no single-byte character
// exists except before the terminator.
inline bool AllLead(unsigned char) { return true; }

// The code page chosen by the low three bits of a selector byte: 0 single-byte, 1 a
// double-byte one laid out like 932, 2 every high byte leads, 3 every byte leads, 4 to 7
// UTF-8.
inline imagesave::LeadByteFn LeadFromSelector(unsigned char selector) {
    switch (selector & 7) {
    case 0:
        return nullptr;
    case 1:
        return Cp932Lead;
    case 2:
        return HighBitLead;
    case 3:
        return AllLead;
    default:
        return imagesave::LeadByteFn::Utf8();
    }
}

inline bool IsLead(imagesave::LeadByteFn isLead, unsigned char c) {
    return isLead.DoubleByte() != nullptr && isLead.DoubleByte()(c);
}

// The bytes of the character at s[i], worked out apart from the rules: in a double-byte code
// page a lead byte and the byte after it (a lead byte at the end of s alone); in UTF-8 the
// bytes that its first byte's high bits announce when they are there, are continuation bytes
// and spell a scalar value (U+0080 to U+10FFFF, no surrogate) in no more bytes than it needs;
// else one byte.
inline std::size_t ModelCharLength(const std::string& s, std::size_t i,
                                   imagesave::LeadByteFn isLead) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!isLead.IsUtf8()) return IsLead(isLead, c) && i + 1 < s.size() ? 2 : 1;
    const std::size_t n = (c & 0xE0) == 0xC0   ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 1;
    if (n == 1 || i + n > s.size()) return 1;
    std::uint32_t value = c & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 1;
        value = (value << 6) | (b & 0x3Fu);
    }
    const std::uint32_t fewest[] = {0, 0, 0x80, 0x800, 0x10000};  // the least value of n bytes
    if (value < fewest[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 1;
    return n;
}

// Byte offsets at which the characters of s start, stepping by ModelCharLength, and the
// offset of the terminator last.
inline std::vector<std::size_t> CharStarts(const std::string& s, imagesave::LeadByteFn isLead) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < s.size()) {
        starts.push_back(i);
        i += ModelCharLength(s, i, isLead);
    }
    starts.push_back(s.size());
    return starts;
}

// Whether `at` is one of the offsets `starts` (as CharStarts gives them).
inline bool IsCharStart(const std::vector<std::size_t>& starts, std::size_t at) {
    return std::find(starts.begin(), starts.end(), at) != starts.end();
}

// The characters of s, each as its bytes (one to four of them), stepping as CharStarts does.
inline std::vector<std::string> CharsOf(const std::string& s, imagesave::LeadByteFn isLead) {
    const std::vector<std::size_t> starts = CharStarts(s, isLead);
    std::vector<std::string> chars;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        chars.push_back(s.substr(starts[k], starts[k + 1] - starts[k]));
    }
    return chars;
}

// The elements of a pattern list, each as its characters: the list split at every single-byte ';'.
inline std::vector<std::vector<std::string>> PatternElements(const std::string& pattern,
                                                             imagesave::LeadByteFn isLead) {
    std::vector<std::vector<std::string>> elements(1);
    for (const std::string& ch : CharsOf(pattern, isLead)) {
        if (ch == ";") {
            elements.emplace_back();
        } else {
            elements.back().push_back(ch);
        }
    }
    return elements;
}

// Whether two characters are the same, a single-byte letter matching its other case.
inline bool SameCharWithoutCase(const std::string& a, const std::string& b) {
    const auto fold = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size()) return false;
    return a.size() == 1 ? fold(a[0]) == fold(b[0]) : a == b;
}

// Offset of the last (or first) single-byte character c of s, or npos.
inline std::size_t ModelFind(const std::string& s, char c, imagesave::LeadByteFn isLead,
                             bool last) {
    std::size_t found = std::string::npos;
    const std::vector<std::size_t> starts = CharStarts(s, isLead);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::size_t at = starts[k];
        if (starts[k + 1] - at == 1 && s[at] == c) {
            found = at;
            if (!last) break;
        }
    }
    return found;
}

// The text of an input up to its first NUL (or all of it).
inline std::string TextOf(const std::uint8_t* data, std::size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    std::size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    return std::string(p, n);
}

// The four bytes of the input from offset `at` as a little-endian number; bytes past its
// end read as 0.
inline std::uint32_t Uint32At(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (at + i < size) v |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    }
    return v;
}
inline std::int32_t Int32At(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return static_cast<std::int32_t>(Uint32At(data, size, at));
}

// Splits the input at the first byte `sep`: the part before it and the part after.
inline void SplitAt(const std::uint8_t* data, std::size_t size, std::uint8_t sep,
                    std::string* first, std::string* rest) {
    std::size_t n = 0;
    while (n < size && data[n] != sep) ++n;
    first->assign(reinterpret_cast<const char*>(data), n);
    if (n < size) {
        rest->assign(reinterpret_cast<const char*>(data) + n + 1, size - n - 1);
    } else {
        rest->clear();
    }
}

// A UTF-16 text NUL-terminated in a heap buffer of exactly its size.
class ExactW {
public:
    explicit ExactW(const std::u16string& s) : buf_(new char16_t[s.size() + 1]) {
        for (std::size_t i = 0; i < s.size(); ++i) buf_[i] = s[i];
        buf_[s.size()] = u'\0';
    }
    ~ExactW() { delete[] buf_; }
    ExactW(const ExactW&) = delete;
    ExactW& operator=(const ExactW&) = delete;
    const char16_t* get() const { return buf_; }

private:
    char16_t* buf_;
};

// Models of the UTF-16 rules' words for the file name in a path, written apart from the rules:
// where the file name starts (after the last '\' or '/', or after the ':' of a drive letter,
// "C:photo", when no separator follows it), and the offset of its last '.' (npos when none).
inline std::size_t NameStartW(const std::u16string& path) {
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == u':') start = 2;
    const std::size_t slash = path.find_last_of(u"\\/");
    if (slash != std::u16string::npos && slash + 1 > start) start = slash + 1;
    return start;
}
inline std::size_t NameDotW(const std::u16string& path) {
    const std::size_t dot = path.rfind(u'.');
    return dot != std::u16string::npos && dot >= NameStartW(path) ? dot : std::u16string::npos;
}

}  // namespace fuzzsupport
