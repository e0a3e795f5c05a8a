// Fuzz target: the UTF-16 rules of imagesavew.dll.
//
// Input: byte 0 chooses the chosen entry, the rest is UTF-16 (little-endian pairs), split at the
// first U+0001 into a name and a list of patterns separated by U+0002 (each held in a buffer of
// exactly its size); byte 0's high four bits also choose the extensions the platform has
// registered. Checks the clean-up against a model of its rule and its own properties, what counts
// as the name's extension and the typed extension's switch against models of the rules, the name
// after a type change, the appended extension (each pattern taken as a path too), the extension a
// confirmed name gets, the case folding, and the whole numbers. The models are written from the
// rules' words with helpers of their own, never with the rules'.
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

// The blanks of the classes: space, tab, line feed, vertical tab, form feed, carriage return.
bool Blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The one-to-one folding of the header's words: the capitals of each range and the offset to
// their small letters.
char16_t Fold(char16_t c) {
    struct Range {
        char16_t first, last;
        int offset;
    };
    static const Range kRanges[] = {{u'A', u'Z', 0x20},     {0x00C0, 0x00D6, 0x20},
                                    {0x00D8, 0x00DE, 0x20}, {0x0391, 0x03A1, 0x20},
                                    {0x03A3, 0x03A9, 0x20}, {0x0410, 0x042F, 0x20},
                                    {0x0400, 0x040F, 0x50}};
    for (const Range& r : kRanges) {
        if (c >= r.first && c <= r.last) return static_cast<char16_t>(c + r.offset);
    }
    return c;
}

bool SameNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// The clean-up by its words: the ends trimmed; the blanks right after the last '\' and those
// right before the file name's last '.' removed; nothing else.
std::u16string ModelClean(const std::u16string& path) {
    std::size_t from = 0, to = path.size();
    while (from < to && Blank(path[from])) ++from;
    while (to > from && Blank(path[to - 1])) --to;
    std::u16string s = path.substr(from, to - from);
    const std::size_t slash = s.rfind(u'\\');
    if (slash != std::u16string::npos) {
        std::size_t end = slash + 1;
        while (end < s.size() && Blank(s[end])) ++end;
        s.erase(slash + 1, end - slash - 1);
    }
    const std::size_t dot = NameDotW(s);
    if (dot != std::u16string::npos) {
        std::size_t run = dot;
        while (run > NameStartW(s) && Blank(s[run - 1])) --run;
        s.erase(run, dot - run);
    }
    return s;
}

// The extension a pattern gives a name: its first element (up to ';') without its first
// character, where that starts with '.'; else none.
std::u16string ModelPatternExtension(const std::u16string& pattern) {
    const std::u16string first = pattern.substr(0, pattern.find(u';'));
    return first.size() >= 2 && first[1] == u'.' ? first.substr(1) : std::u16string();
}

bool IsSubsequence(const std::u16string& part, const std::u16string& whole) {
    std::size_t i = 0;
    for (char16_t c : whole) {
        if (i < part.size() && part[i] == c) ++i;
    }
    return i == part.size();
}

std::u16string Without(const std::u16string& s, bool (*drop)(char16_t)) {
    std::u16string out;
    for (char16_t c : s) {
        if (!drop(c)) out += c;
    }
    return out;
}

// The rule by its words: the text after the last '.' of the file name part; an element "*.<tail>"
// without wildcards names the text after its last '.'.
bool ModelNames(const std::u16string& pattern, const std::u16string& ext) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(pattern.find(u';', start), pattern.size());
        const std::u16string e = pattern.substr(start, end - start);
        if (e.size() >= 2 && e[0] == u'*' && e[1] == u'.' &&
            e.find_first_of(u"*?", 1) == std::u16string::npos) {
            if (SameNoCase(e.substr(e.rfind(u'.') + 1), ext)) return true;
        }
        if (end == pattern.size()) return false;
        start = end + 1;
    }
}

// The platform of one input: an extension is registered when its length in units, taken modulo
// 4, is a bit set in the selector's high bits (4 to 7).
bool Registered(const char16_t* dotExtension, void* context) {
    const unsigned selector = *static_cast<const unsigned char*>(context);
    std::size_t n = 0;
    while (dotExtension[n] != u'\0') ++n;
    return (selector >> (4 + n % 4) & 1u) != 0;
}

// The extension by the rule's words: the text after the file name's last '.', not empty, without
// a blank, named by a pattern or registered.
bool ModelHasExtension(const std::u16string& name, const std::vector<std::u16string>& patterns,
                       unsigned char selector) {
    const std::size_t dot = NameDotW(name);
    if (dot == std::u16string::npos || dot + 1 == name.size()) return false;
    const std::u16string ext = name.substr(dot + 1);
    for (char16_t c : ext) {
        if (Blank(c)) return false;
    }
    for (const std::u16string& p : patterns) {
        if (ModelNames(p, ext)) return true;
    }
    return Registered(name.substr(dot).c_str(), &selector);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int chosenByte = data[0];
    std::u16string all;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        all += c;
    }
    const std::size_t split = std::min(all.find(u'\u0001'), all.size());
    const std::u16string name = all.substr(0, split);
    std::vector<std::u16string> patterns;
    if (split < all.size()) {
        std::size_t start = split + 1;
        for (;;) {
            const std::size_t end = std::min(all.find(u'\u0002', start), all.size());
            patterns.push_back(all.substr(start, end - start));
            if (end == all.size()) break;
            start = end + 1;
        }
    }
    const ExactW nameText(name);

    // The clean-up.
    const std::u16string cleaned = CleanPathW(nameText.get());
    FUZZ_CHECK(IsSubsequence(cleaned, name));
    FUZZ_CHECK(Without(cleaned, Blank) == Without(name, Blank));
    FUZZ_CHECK(cleaned.empty() || (!Blank(cleaned.front()) && !Blank(cleaned.back())));
    FUZZ_CHECK(cleaned == ModelClean(name));
    {
        const ExactW again(cleaned);
        FUZZ_CHECK(CleanPathW(again.get()) == cleaned);
    }

    // The case folding: as the header's ranges say, symmetric, and folding twice is folding once.
    for (char16_t c : name) {
        FUZZ_CHECK(FoldCaseW(c) == Fold(c));
        FUZZ_CHECK(IsBlankW(c) == Blank(c));
        FUZZ_CHECK(FoldCaseW(FoldCaseW(c)) == FoldCaseW(c));
        const char16_t f = FoldCaseW(c);
        FUZZ_CHECK(EqualNoCaseW(&c, 1, &f, 1) && EqualNoCaseW(&f, 1, &c, 1));
    }

    std::vector<ExactW*> owned;
    std::vector<const char16_t*> list;
    for (const std::u16string& p : patterns) {
        owned.push_back(new ExactW(p));
        list.push_back(owned.back()->get());
    }
    const int count = static_cast<int>(list.size());
    unsigned char selector = static_cast<unsigned char>(chosenByte);
    const KnownExtensionsW known{list.data(), count, &Registered, &selector};

    // What counts as the name's extension: its file name's last '.', or none.
    const bool hasExtension = ModelHasExtension(name, patterns, selector);
    const char16_t* extensionDot = ExtensionDotW(nameText.get(), known);
    FUZZ_CHECK((extensionDot != nullptr) == hasExtension);
    if (hasExtension) FUZZ_CHECK(extensionDot == nameText.get() + NameDotW(name));

    // The typed extension's switch, against the model.
    if (count > 0) {
        const int chosen = chosenByte % count;
        const int to = TypedExtensionSwitchW(list.data(), count, chosen, nameText.get());
        const std::size_t dot = NameDotW(name);
        int expected = -1;
        if (dot != std::u16string::npos) {
            const std::u16string ext = name.substr(dot + 1);
            if (!ModelNames(patterns[static_cast<std::size_t>(chosen)], ext)) {
                for (int i = 0; i < count && expected < 0; ++i) {
                    if (ModelNames(patterns[static_cast<std::size_t>(i)], ext)) expected = i;
                }
            }
        }
        FUZZ_CHECK(to == expected);
    }

    // The name after a type change: folders untouched; the result has the type's extension and
    // is kept by a second change; a name without an extension keeps all of it but a final '.'.
    for (const char16_t* pattern : list) {
        std::u16string edited;
        if (EditFileNameW(nameText.get(), pattern, known, &edited) != FieldEditW::Set) continue;
        if (!hasExtension) {
            const bool endsWithItsDot = !name.empty() && NameDotW(name) == name.size() - 1;
            const std::size_t kept = endsWithItsDot ? name.size() - 1 : name.size();
            FUZZ_CHECK(edited.compare(0, kept, name, 0, kept) == 0);
        }
        const std::size_t folder = NameStartW(name);
        FUZZ_CHECK(edited.compare(0, folder, name, 0, folder) == 0);
        const std::u16string ext = ModelPatternExtension(pattern);
        FUZZ_CHECK(edited.size() >= ext.size() &&
                   edited.compare(edited.size() - ext.size(), ext.size(), ext) == 0);
        if (!ext.empty() && ext[0] == u'.' && ext.find_first_of(u"\\/:") == std::u16string::npos) {
            const ExactW again(edited);
            FUZZ_CHECK(EditFileNameW(again.get(), pattern, known, nullptr) == FieldEditW::Keep);
        }
    }

    // The extension a confirmed name gets: the clean-up's result, or for a name without an
    // extension the path with the type's extension after it, cleaned (which removes blanks only,
    // also from an extension that has some).
    for (const char16_t* pattern : list) {
        const std::u16string stored = CleanPathWithExtensionW(name, pattern, known);
        if (stored == cleaned) continue;
        FUZZ_CHECK(!ModelHasExtension(cleaned, patterns, selector));
        const std::u16string ext = Without(ModelPatternExtension(pattern), Blank);
        const std::u16string visible = Without(stored, Blank);
        FUZZ_CHECK(!ext.empty() && visible.size() >= ext.size() &&
                   visible.compare(visible.size() - ext.size(), ext.size(), ext) == 0);
    }

    // The appended extension: the result is the path or its start, ending where the typed file
    // name ends, and only ever drops a '.' and what follows it, after a name with an extension.
    for (const std::u16string& path : patterns) {
        const std::u16string kept = WithoutAppendedExtensionW(path, nameText.get(), known);
        FUZZ_CHECK(kept.size() <= path.size() && path.compare(0, kept.size(), kept) == 0);
        if (kept != path) {
            const std::u16string typedName = name.substr(NameStartW(name));
            FUZZ_CHECK(kept.size() >= typedName.size() &&
                       kept.compare(kept.size() - typedName.size(), typedName.size(), typedName) ==
                           0);
            FUZZ_CHECK(path[kept.size()] == u'.');
            FUZZ_CHECK(ModelHasExtension(ModelClean(typedName), patterns, selector));
        }
    }
    for (ExactW* p : owned) delete p;

    // Whole numbers: a value read is in range and reads back from its decimal text.
    for (int max : {100, 2147483647}) {
        int value = -1;
        if (ParseWholeNumberW(nameText.get(), 0, max, &value)) {
            FUZZ_CHECK(value >= 0 && value <= max);
            const ExactW text(DecimalW(value));
            int again = -1;
            FUZZ_CHECK(ParseWholeNumberW(text.get(), 0, max, &again) && again == value);
        }
    }
    return 0;
}
