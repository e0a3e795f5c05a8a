// Helpers shared by the core tests, the fuzz targets and the filter-list walk timing: a
// double-byte lead-byte table, UTF-8, and texts held in buffers of their exact size, so that a
// read past the end shows under ASan. Platform-free, no test framework.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageSaveRules.h"

namespace coretest {

// Lead bytes of a double-byte code page laid out like code page 932 (Shift-JIS).
// The walks do not check trail bytes, so test texts may pair a lead byte with any
// trail, '\', '.' (0x2E) or a blank included, to see that a trail is never taken for one.
inline bool Cp932Lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// UTF-8, the active code page of a host whose manifest asks for it (65001).
inline constexpr imagesave::LeadByteFn kUtf8 = imagesave::LeadByteFn::Utf8();

// The code page of a case, for a failure's message: "" for a single-byte one.
inline const char* CodePageName(imagesave::LeadByteFn lead) {
    if (lead.IsUtf8()) return " (UTF-8)";
    return lead ? " (932)" : "";
}

// A filter list written the way a host passes it ('|' between the strings, two at the
// end), turned into the NUL-separated form the dialog keeps. The buffer ends exactly
// at the list's terminating empty string.
class FilterList {
public:
    explicit FilterList(const std::string& text) : bytes_(text.begin(), text.end()) {
        for (char& c : bytes_) {
            if (c == '|') c = '\0';
        }
        if (bytes_.empty()) bytes_.push_back('\0');
    }
    const char* get() const { return bytes_.data(); }

private:
    std::vector<char> bytes_;
};

// A NUL-terminated copy of `text` in a heap buffer of exactly text.size() + 1 bytes.
class ExactText {
public:
    explicit ExactText(const std::string& text) : size_(text.size() + 1), buf_(new char[size_]) {
        std::memcpy(buf_.get(), text.c_str(), size_);
    }
    const char* get() const { return buf_.get(); }
    std::size_t size() const { return size_; }  // with the terminator
    bool Holds(const char* p) const { return p >= buf_.get() && p < buf_.get() + size_; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> buf_;
};

}  // namespace coretest
