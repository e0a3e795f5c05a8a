// Fuzz target: the length rules of imagesavew.dll's name field, in UTF-16 (NameFieldLimitW,
// FitNameFieldW, ResolvedPathCutW), against what their rules say, with models of their own.
//
// Input: bytes 0 and 1 (little-endian) give the path size (0 to 599 units), the rest is UTF-16
// (little-endian pairs), split at U+0001 into a folder, a text and a typed name (each held in a
// buffer of exactly its size).
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ImageSaveRulesW.h"

using namespace imagesave;

namespace {

using fuzzsupport::ExactW;
using fuzzsupport::NameDotW;
using fuzzsupport::NameStartW;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The text cut as the field's rule says: at most `max` units; where it is longer, the end of the
// stem goes first and the extension (from the file name's last '.') stays whole where it fits
// beside at least one unit of the stem; else the text's start. The start kept never ends in a
// high surrogate (the half of a pair, or of what stood after it).
std::u16string ModelFit(const std::u16string& text, std::size_t max) {
    if (text.size() <= max) return text;
    auto start = [&text](std::size_t n) {
        if (n > 0 && IsHighSurrogate(text[n - 1])) --n;
        return text.substr(0, n);
    };
    const std::size_t dot = NameDotW(text);
    if (dot != std::u16string::npos && dot > 0) {
        const std::u16string ext = text.substr(dot);
        if (ext.size() < max) {
            const std::u16string stem = start(max - ext.size());
            if (!stem.empty()) return stem + ext;
        }
    }
    return start(max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t maxPath = static_cast<std::size_t>(data[0] | (data[1] << 8)) % 600;
    std::vector<std::u16string> parts(1);
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        if (c == u'\u0001') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    parts.resize(3);
    const std::u16string& folder = parts[0];
    const std::u16string& text = parts[1];
    const std::u16string& typed = parts[2];
    const ExactW folderText(folder);
    const ExactW typedText(typed);

    // The limit: at least 1; a name at the limit joined to the folder (with a '\' unless the
    // folder ends with one) makes a path of exactly maxPath - 1 units, one more would not fit;
    // where even one unit does not fit, 1. Without a folder, maxPath - 1.
    const std::size_t limit = NameFieldLimitW(maxPath, folderText.get());
    const std::size_t room = maxPath > 1 ? maxPath - 1 : 1;
    FUZZ_CHECK(limit >= 1);
    FUZZ_CHECK(NameFieldLimitW(maxPath, nullptr) == room);
    if (folder.empty()) {
        FUZZ_CHECK(limit == room);
    } else {
        const std::size_t joined = folder.size() + (folder.back() == u'\\' ? 0 : 1);
        if (joined + 1 <= room) {
            FUZZ_CHECK(joined + limit == room);
        } else {
            FUZZ_CHECK(limit == 1);
        }
    }

    // The cut, at the limit and at a small size where the extension may fill the room exactly.
    for (std::size_t max : {limit, maxPath % 16}) {
        const std::u16string fitted = FitNameFieldW(text, max);
        FUZZ_CHECK(fitted == ModelFit(text, max));
        FUZZ_CHECK(fitted.size() <= max || fitted == text);
        FUZZ_CHECK(FitNameFieldW(fitted, max) == fitted);
    }

    // A path the dialog resolved is cut exactly when it is `maxPath` units or longer and its file
    // name does not start with the typed name's.
    const std::u16string typedName = typed.substr(NameStartW(typed));
    const std::u16string pathName = text.substr(NameStartW(text));
    const bool cut =
        text.size() >= maxPath && pathName.compare(0, typedName.size(), typedName) != 0;
    FUZZ_CHECK(ResolvedPathCutW(text, typedText.get(), maxPath) == cut);
    FUZZ_CHECK(!ResolvedPathCutW(text, nullptr, maxPath));
    return 0;
}
