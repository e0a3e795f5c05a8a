// Helpers shared by the fuzz targets: the lead-byte tests an input can choose, a
// NUL-terminated text in a heap buffer of exactly its size (so that AddressSanitizer
// catches a read past its end), and the check that stops the run on a broken property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageSaveRules.h"

namespace fuzzsupport {

// A broken property: print where and what, then abort so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(cond)                                              \
    do {                                                              \
        if (!(cond)) ::fuzzsupport::Fail(__FILE__, __LINE__, #cond);  \
    } while (0)

// Lead bytes laid out like code page 932 (Shift-JIS): trail bytes may equal '\', '.'
// or a blank, and the walks must not take them for one.
inline bool Cp932Lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Every byte with the high bit set leads.
inline bool HighBitLead(unsigned char c) { return c >= 0x80; }
// Every byte leads, '.', '\' and the blanks included: no single-byte character
// exists except before the terminator.
inline bool AllLead(unsigned char) { return true; }

// The lead-byte test chosen by the low two bits of a selector byte.
inline imagesave::LeadByteFn LeadFromSelector(unsigned char selector) {
    switch (selector & 3) {
    case 1: return Cp932Lead;
    case 2: return HighBitLead;
    case 3: return AllLead;
    default: return nullptr;
    }
}

inline bool IsLead(imagesave::LeadByteFn isLead, unsigned char c) {
    return isLead != nullptr && isLead(c);
}

// Byte offsets at which the characters of s start, stepping by the lead-byte test
// (a lead byte before the terminator is a character of its own), and the offset of
// the terminator last.
inline std::vector<std::size_t> CharStarts(const std::string& s, imagesave::LeadByteFn isLead) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < s.size()) {
        starts.push_back(i);
        i += (IsLead(isLead, static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    }
    starts.push_back(s.size());
    return starts;
}

// Offset of the last (or first) single-byte character c of s, or npos.
inline std::size_t ModelFind(const std::string& s, char c, imagesave::LeadByteFn isLead, bool last) {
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

// A NUL-terminated copy of `text` in a heap buffer of exactly text.size() + 1 bytes.
class ExactText {
public:
    explicit ExactText(const std::string& text) : size_(text.size() + 1), buf_(new char[size_]) {
        std::memcpy(buf_.get(), text.c_str(), size_);
    }
    const char* get() const { return buf_.get(); }
    std::size_t size() const { return size_; }   // with the terminator
    bool Holds(const char* p) const { return p >= buf_.get() && p < buf_.get() + size_; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> buf_;
};

// The text of an input up to its first NUL (or all of it).
inline std::string TextOf(const std::uint8_t* data, std::size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    std::size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    return std::string(p, n);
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

}  // namespace fuzzsupport
