// Fuzz target: the filter-list walks and the rules built on them.
//
// Input: byte 0 chooses the code page (low three bits), byte 1 the filter index
// (byte - '0' as a signed char; 127 and -128 stand for INT_MAX and INT_MIN), then a
// file name up to the first '\n', then the filter list with '|' between its strings
// as a host writes it. The list is cut after its first empty string and kept in a
// buffer that ends exactly there, so a walk that reads past the end of the list is
// caught by AddressSanitizer. Every result is compared with a walk over the list's
// strings as parsed here, the type that the name's extension names (against the chosen index)
// included.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"

using namespace imagesave;
using fuzzsupport::ExactText;
using fuzzsupport::ModelFind;

namespace {

// The list as strings (the terminating empty string left out) and the offset of
// each string in the buffer.
struct ParsedList {
    std::string bytes;  // the list without its final terminator byte
    std::vector<std::string> strings;
    std::vector<std::size_t> offsets;
};

ParsedList ParseList(const std::string& text) {
    ParsedList list;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0' && text[i] != '|') {
        std::size_t j = i;
        while (j < text.size() && text[j] != '\0' && text[j] != '|') ++j;
        list.offsets.push_back(list.bytes.size());
        list.strings.push_back(text.substr(i, j - i));
        list.bytes.append(text, i, j - i);
        list.bytes.push_back('\0');
        i = j + 1;
    }
    return list;
}

// Number of pairs before the end of the list for the walk of the lookups: the walk
// ends at an empty or one-byte description and at the terminator in the place of a
// pattern.
std::size_t PairsBeforeEnd(const ParsedList& list) {
    std::size_t k = 0;
    while (2 * k + 1 < list.strings.size() && list.strings[2 * k].size() != 1) ++k;
    return k;
}

// Index of the first pair whose extension part equals `extension`, or -1; the
// extension walk also ends at the first pattern without '.'.
int ModelFindExtension(const ParsedList& list, const std::string& extension, LeadByteFn isLead) {
    const std::size_t pairs = PairsBeforeEnd(list);
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::string& pattern = list.strings[2 * k + 1];
        const std::size_t dot = ModelFind(pattern, '.', isLead, false);
        if (dot == std::string::npos) return -1;
        if (pattern.compare(dot, std::string::npos, extension) == 0) return static_cast<int>(k);
    }
    return -1;
}

int Expected(int found) { return found < 0 ? 0 : found; }

// Whether the file name (as characters) ends with the extension's characters, a single-byte
// letter matching its other case.
bool EndsWithoutCase(const std::vector<std::string>& name, const std::vector<std::string>& ext) {
    if (ext.size() > name.size()) return false;
    const std::size_t from = name.size() - ext.size();
    for (std::size_t k = 0; k < ext.size(); ++k) {
        if (!fuzzsupport::SameCharWithoutCase(name[from + k], ext[k])) return false;
    }
    return true;
}

// Whether a pattern names the file name: one of its elements (split at single-byte ';'), without
// its first character, is '.' and at least one character more, none of them a single-byte '*' or
// '?', and the file name ends with it.
bool ModelPatternNames(const std::string& pattern, const std::vector<std::string>& name,
                       LeadByteFn isLead) {
    for (const std::vector<std::string>& element : fuzzsupport::PatternElements(pattern, isLead)) {
        if (element.size() < 3 || element[1] != ".") continue;
        const std::vector<std::string> ext(element.begin() + 1, element.end());
        bool wild = false;
        for (const std::string& ch : ext) wild = wild || ch == "*" || ch == "?";
        if (!wild && EndsWithoutCase(name, ext)) return true;
    }
    return false;
}

// The file name of a path: after its last single-byte '\\' or '/', or a ':' at byte 1.
std::string ModelFileName(const std::string& s, LeadByteFn isLead) {
    std::size_t start = 0;
    const std::vector<std::size_t> starts = fuzzsupport::CharStarts(s, isLead);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::size_t at = starts[k];
        if (starts[k + 1] - at != 1) continue;
        if (s[at] == '\\' || s[at] == '/' || (at == 1 && s[at] == ':')) start = at + 1;
    }
    return s.substr(start);
}

int IndexFromByte(unsigned char b) {
    const signed char v = static_cast<signed char>(static_cast<unsigned char>(b - '0'));
    if (v == 127) return INT_MAX;
    if (v == -128) return INT_MIN;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const LeadByteFn isLead = fuzzsupport::LeadFromSelector(data[0]);
    const int index = IndexFromByte(data[1]);

    std::string nameSection, listText;
    fuzzsupport::SplitAt(data + 2, size - 2, '\n', &nameSection, &listText);
    const std::string name(nameSection.c_str());  // up to its first NUL

    const ParsedList parsed = ParseList(listText);
    const ExactText list(parsed.bytes);
    const ExactText nameText(name);
    const std::size_t pairs = PairsBeforeEnd(parsed);

    // The name as an extension to look up.
    FUZZ_CHECK(FindExtensionInFilter(list.get(), nameText.get(), isLead) ==
               Expected(ModelFindExtension(parsed, name, isLead)));

    // The extension part of every pair before the end is found at its first occurrence,
    // and a match on the first pair reads as 0 like no match at all.
    for (std::size_t k = 0; k < pairs && k < 16; ++k) {
        const std::string& pattern = parsed.strings[2 * k + 1];
        const std::size_t dot = ModelFind(pattern, '.', isLead, false);
        if (dot == std::string::npos) break;
        const ExactText part(pattern.substr(dot));
        const int found = FindExtensionInFilter(list.get(), part.get(), isLead);
        FUZZ_CHECK(found >= 0 && found <= static_cast<int>(k));
        FUZZ_CHECK(found == Expected(ModelFindExtension(parsed, pattern.substr(dot), isLead)));
    }

    // Pattern by index: a pointer into the list after the pattern's first character,
    // or the library's empty text; never a NUL-terminated text that runs past the list.
    for (int i : {index, 0, 1, 2, static_cast<int>(pairs) - 1, static_cast<int>(pairs), -1}) {
        const char* got = FindFilterByIndex(list.get(), i, isLead);
        FUZZ_CHECK(got != nullptr);
        if (i >= 0 && static_cast<std::size_t>(i) < pairs) {
            const std::size_t at = parsed.offsets[2 * static_cast<std::size_t>(i) + 1];
            const std::string& pattern = parsed.strings[2 * static_cast<std::size_t>(i) + 1];
            FUZZ_CHECK(got == list.get() + at + fuzzsupport::ModelCharLength(pattern, 0, isLead));
            // The whole pattern, by the same walk.
            FUZZ_CHECK(FindPatternByIndex(list.get(), i, isLead) == list.get() + at);
        } else {
            FUZZ_CHECK(*got == '\0');
            FUZZ_CHECK(!list.Holds(got));
            FUZZ_CHECK(*FindPatternByIndex(list.get(), i, isLead) == '\0');
            FUZZ_CHECK(!list.Holds(FindPatternByIndex(list.get(), i, isLead)));
        }
        if (list.Holds(got)) FUZZ_CHECK(list.Holds(got + std::strlen(got)));

        // Default extension: after the last '.' of that text, or nullptr without one.
        const char* ext = DefaultExtension(list.get(), i, isLead);
        const std::size_t dot = ModelFind(got, '.', isLead, true);
        if (dot == std::string::npos) {
            FUZZ_CHECK(ext == nullptr);
        } else {
            FUZZ_CHECK(ext == got + dot + 1);
        }
    }

    // Initial filter of the name: the lookup of its extension (from its last '.'), else 0.
    const std::size_t nameDot = ModelFind(name, '.', isLead, true);
    const char* nameExt = FileNameExtension(nameText.get(), isLead);
    if (nameDot == std::string::npos) {
        FUZZ_CHECK(nameExt == nullptr);
        FUZZ_CHECK(InitialFilter(list.get(), nameText.get(), isLead) == 0);
    } else {
        FUZZ_CHECK(nameExt == nameText.get() + nameDot);
        FUZZ_CHECK(InitialFilter(list.get(), nameText.get(), isLead) ==
                   Expected(ModelFindExtension(parsed, name.substr(nameDot), isLead)));
    }

    // Extended types: any pair before the end, the first included, names one of them.
    const bool extended = ModelFindExtension(parsed, ".gif", isLead) >= 0 ||
                          ModelFindExtension(parsed, ".avi", isLead) >= 0 ||
                          ModelFindExtension(parsed, ".jpg", isLead) >= 0;
    FUZZ_CHECK(NamesExtendedType(list.get(), isLead) == extended);

    // The type the name's extension names: -1, or the first pair whose pattern names it when
    // the chosen one does not.
    {
        const std::string fileName = ModelFileName(name, isLead);
        const std::size_t dot = ModelFind(fileName, '.', isLead, true);
        const std::vector<std::string> chars = fuzzsupport::CharsOf(fileName, isLead);
        int first = -1;
        bool chosenNames = false;
        if (dot != std::string::npos && dot + 1 < fileName.size()) {
            for (std::size_t k = 0; k < pairs; ++k) {
                if (!ModelPatternNames(parsed.strings[2 * k + 1], chars, isLead)) continue;
                if (static_cast<int>(k) == index) chosenNames = true;
                if (first < 0) first = static_cast<int>(k);
            }
        }
        const int named = FilterNamedByFileName(list.get(), index, nameText.get(), isLead);
        FUZZ_CHECK(named == (chosenNames ? -1 : first));
        FUZZ_CHECK(named == -1 ||
                   (named >= 0 && static_cast<std::size_t>(named) < pairs && named != index));
        // Choosing the type it names makes the two agree.
        if (named >= 0)
            FUZZ_CHECK(FilterNamedByFileName(list.get(), named, nameText.get(), isLead) == -1);
    }

    // No list at all.
    FUZZ_CHECK(FindExtensionInFilter(nullptr, nameText.get(), isLead) == 0);
    FUZZ_CHECK(*FindFilterByIndex(nullptr, index, isLead) == '\0');
    FUZZ_CHECK(!NamesExtendedType(nullptr, isLead));
    FUZZ_CHECK(InitialFilter(list.get(), nullptr, isLead) == 0);
    FUZZ_CHECK(FilterNamedByFileName(nullptr, index, nameText.get(), isLead) == -1);
    return 0;
}
