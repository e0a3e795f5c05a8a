// Fuzz target: the form and length check of a chosen path and its clean-up.
//
// Input: byte 0 chooses the code page (low three bits) and, by its high four bits, the
// extensions the platform has registered; the rest is the path (up to its first NUL), held in a
// buffer of exactly its size. The cleaned path is compared with the clean-up worked out here
// character by character, also with the default extension a name without one gets.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

using namespace imagesave;
using fuzzsupport::CharsOf;
using fuzzsupport::CharStarts;

namespace {

bool BlankChar(const std::string& c) {
    return c.size() == 1 && (c[0] == ' ' || c[0] == '\t' || c[0] == '\n' || c[0] == '\v' ||
                             c[0] == '\f' || c[0] == '\r');
}

// The clean-up: trim both ends, drop the blanks right after the last '\', then those
// right before the last '.' of the file name (after the last '\' or '/', or a ':' at
// byte 1) of what is left.
std::string ModelClean(const std::string& path, LeadByteFn isLead) {
    std::vector<std::string> c = CharsOf(path, isLead);
    while (!c.empty() && BlankChar(c.front())) c.erase(c.begin());
    while (!c.empty() && BlankChar(c.back())) c.pop_back();
    auto lastOf = [&c](const char* single) {
        for (std::size_t k = c.size(); k-- > 0;) {
            if (c[k] == single) return k;
        }
        return std::string::npos;
    };
    const std::size_t slash = lastOf("\\");
    if (slash != std::string::npos) {
        while (slash + 1 < c.size() && BlankChar(c[slash + 1]))
            c.erase(c.begin() + static_cast<long>(slash) + 1);
    }
    std::size_t nameStart = 0;  // in characters
    for (std::size_t k = 0; k < c.size(); ++k) {
        if (c[k] == "\\" || c[k] == "/" || (k == 1 && c[0].size() == 1 && c[k] == ":"))
            nameStart = k + 1;
    }
    std::size_t dot = lastOf(".");
    if (dot != std::string::npos && dot >= nameStart) {
        while (dot > nameStart && BlankChar(c[dot - 1])) {
            c.erase(c.begin() + static_cast<long>(dot) - 1);
            --dot;
        }
    }
    std::string out;
    for (const std::string& ch : c) out += ch;
    return out;
}

bool IsSubsequence(const std::string& part, const std::string& whole) {
    std::size_t i = 0;
    for (char ch : whole) {
        if (i < part.size() && part[i] == ch) ++i;
    }
    return i == part.size();
}

bool ModelFormOk(const std::string& path, std::size_t length) {
    if (length < 2 || path.size() < 2) return false;
    if (path[0] == '\\' && path[1] == '\\') return length <= 258;
    return path[1] == ':' && length <= 259;
}

// The platform of one input: an extension is registered when its length in bytes, taken modulo
// 4, is a bit set in the selector's high bits (4 to 7).
bool Registered(const char* dotExtension, void* context) {
    const unsigned selector = *static_cast<const unsigned char*>(context);
    const std::size_t n = std::string(dotExtension).size();
    return (selector >> (4 + n % 4) & 1u) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const LeadByteFn isLead = fuzzsupport::LeadFromSelector(data[0]);
    const std::string path = fuzzsupport::TextOf(data + 1, size - 1);
    const fuzzsupport::ExactText text(path);

    const std::string cleaned = CleanPath(text.get(), isLead);

    // Only blanks go, and only at the ends, after the last '\' and before the last '.'.
    FUZZ_CHECK(cleaned.size() <= path.size());
    FUZZ_CHECK(cleaned.find('\0') == std::string::npos);
    FUZZ_CHECK(IsSubsequence(cleaned, path));
    const std::vector<std::string> chars = CharsOf(cleaned, isLead);
    FUZZ_CHECK(chars.empty() || (!BlankChar(chars.front()) && !BlankChar(chars.back())));
    FUZZ_CHECK(cleaned == ModelClean(path, isLead));
    // The non-blank characters all stay, in order.
    std::string kept, keptBefore;
    for (const std::string& ch : chars) {
        if (!BlankChar(ch)) kept += ch;
    }
    for (const std::string& ch : CharsOf(path, isLead)) {
        if (!BlankChar(ch)) keptBefore += ch;
    }
    FUZZ_CHECK(kept == keptBefore);
    // The folders are never changed: after the ends are trimmed, the text up to the last '\'
    // stays as it was.
    {
        std::string trimmed;
        std::vector<std::string> t = CharsOf(path, isLead);
        while (!t.empty() && BlankChar(t.front())) t.erase(t.begin());
        for (const std::string& ch : t) trimmed += ch;
        const std::size_t slash = fuzzsupport::ModelFind(trimmed, '\\', isLead, true);
        if (slash != std::string::npos)
            FUZZ_CHECK(cleaned.compare(0, slash + 1, trimmed, 0, slash + 1) == 0);
    }
    // A cleaned path needs no second clean-up.
    const fuzzsupport::ExactText again(cleaned);
    FUZZ_CHECK(CleanPath(again.get(), isLead) == cleaned);

    // The form and length check, on the length as given and on lengths around the limits.
    for (std::size_t length : {path.size(), std::size_t{0}, std::size_t{1}, std::size_t{2},
                               std::size_t{258}, std::size_t{259}, std::size_t{260}}) {
        FUZZ_CHECK(PathFormOk(text.get(), length) == ModelFormOk(path, length));
    }
    // A file name without an extension gets the default one: appended to the path with its ends
    // trimmed, then cleaned; any other path is the cleaned one.
    unsigned char selector = data[0];
    const std::string listBytes = std::string("Images") + '\0' + "*.bmp;*.tar.gz" + '\0' + '\0';
    const KnownExtensions known{listBytes.c_str(), &Registered, &selector};
    for (const char* ext : {"gif", "jpeg", "*", "", static_cast<const char*>(nullptr)}) {
        const std::string stored = CleanPathWithExtension(text.get(), ext, known, isLead);
        const bool named = *FileNameStart(cleaned.c_str(), isLead) != '\0';
        const bool wild = ext == nullptr || *ext == '\0' || std::string(ext) == "*";
        if (!named || wild || ExtensionDot(cleaned.c_str(), known, isLead) != nullptr) {
            FUZZ_CHECK(stored == cleaned);
            continue;
        }
        std::vector<std::string> t = CharsOf(path, isLead);
        while (!t.empty() && BlankChar(t.front())) t.erase(t.begin());
        while (!t.empty() && BlankChar(t.back())) t.pop_back();
        std::string trimmed;
        for (const std::string& ch : t) trimmed += ch;
        if (t.empty() || t.back() != ".") trimmed += '.';
        FUZZ_CHECK(stored == ModelClean(trimmed + ext, isLead));
    }

    FUZZ_CHECK(!PathFormOk(nullptr, path.size()));
    FUZZ_CHECK(CleanPath(nullptr, isLead).empty());
    return 0;
}
