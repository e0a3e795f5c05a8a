// Fuzz target: the file name field edit after a change of file type.
//
// Input: byte 0 chooses the code page (low three bits) and, by its high four bits, the extensions
// the platform has registered; byte 1 times 5 'x' bytes are put before the field text and byte 2
// times 5 'y' bytes after the first byte of the pattern, so that texts around and beyond the
// field's 1023 bytes are easy to reach; then the field text up to the first '\n' and the filter's
// whole pattern after it (each up to its first NUL). The host's list is that one filter.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

using namespace imagesave;
using fuzzsupport::CharsOf;
using fuzzsupport::CharStarts;

namespace {

const std::size_t kMaxField = 1023;

// The longest prefix of s cut on a character boundary of at most kMaxField bytes.
std::string Cut(const std::string& s, LeadByteFn isLead) {
    std::size_t n = 0;
    for (std::size_t start : CharStarts(s, isLead)) {
        if (start <= kMaxField) n = start;
    }
    return s.substr(0, n);
}

// The elements of a pattern list (split at each single-byte ';'), each without its
// first character, and whether the first one matches any name.
struct ModelPattern {
    std::vector<std::string> extensions;
    bool wildcard = false;
};

ModelPattern ModelOf(const std::string& pattern, LeadByteFn isLead) {
    ModelPattern m;
    const std::vector<std::size_t> starts = CharStarts(pattern, isLead);
    std::vector<std::string> elements(1);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::string ch = pattern.substr(starts[k], starts[k + 1] - starts[k]);
        if (ch == ";") {
            elements.emplace_back();
        } else {
            elements.back() += ch;
        }
    }
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const std::string& element = elements[e];
        const std::vector<std::size_t> es = CharStarts(element, isLead);
        const std::string ext = es.size() > 1 ? element.substr(es[1]) : std::string();
        m.extensions.push_back(ext);
        if (e == 0) {
            const bool dotless =
                fuzzsupport::ModelFind(element, '.', isLead, true) == std::string::npos;
            const std::string& searched = dotless ? element : ext;
            m.wildcard =
                fuzzsupport::ModelFind(searched, '*', isLead, false) != std::string::npos ||
                fuzzsupport::ModelFind(searched, '?', isLead, false) != std::string::npos;
        }
    }
    return m;
}

// Where the file name starts: after the last '\\' or '/', or after a ':' at byte 1.
std::size_t ModelNameStart(const std::string& s, LeadByteFn isLead) {
    std::size_t start = 0;
    const std::vector<std::size_t> starts = CharStarts(s, isLead);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::size_t at = starts[k];
        if (starts[k + 1] - at != 1) continue;
        if (s[at] == '\\' || s[at] == '/' || (at == 1 && s[at] == ':')) start = at + 1;
    }
    return start;
}

// Whether an element of the pattern list names the extension `ext`: the element, split at each
// single-byte ';', is a first character, a '.' and a text without '*' or '?', whose part after
// its last '.' is `ext` (single-byte letters in either case).
bool ModelListed(const std::string& pattern, const std::string& ext, LeadByteFn isLead) {
    const std::vector<std::string> wanted = CharsOf(ext, isLead);
    for (const std::vector<std::string>& e : fuzzsupport::PatternElements(pattern, isLead)) {
        if (e.size() < 2 || e[1] != ".") continue;
        bool wild = false;
        std::size_t last = 1;
        for (std::size_t k = 1; k < e.size(); ++k) {
            wild = wild || e[k] == "*" || e[k] == "?";
            if (e[k] == ".") last = k;
        }
        if (wild || e.size() - last - 1 != wanted.size() || wanted.empty()) continue;
        bool same = true;
        for (std::size_t k = 0; k < wanted.size(); ++k)
            same = same && fuzzsupport::SameCharWithoutCase(e[last + 1 + k], wanted[k]);
        if (same) return true;
    }
    return false;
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
    if (size < 3) return 0;
    const LeadByteFn isLead = fuzzsupport::LeadFromSelector(data[0]);
    std::string textSection, patternSection;
    fuzzsupport::SplitAt(data + 3, size - 3, '\n', &textSection, &patternSection);
    std::string text =
        std::string(static_cast<std::size_t>(data[1]) * 5, 'x') + textSection.c_str();
    std::string pattern = patternSection.c_str();
    if (!pattern.empty()) pattern.insert(1, static_cast<std::size_t>(data[2]) * 5, 'y');

    const fuzzsupport::ExactText textBuf(text);
    const fuzzsupport::ExactText patternBuf(pattern);
    std::string listBytes = std::string("Desc") + '\0' + pattern + '\0' + '\0';
    unsigned char selector = data[0];
    const KnownExtensions known{listBytes.c_str(), &Registered, &selector};
    const std::string sentinel = "\x01unchanged";
    std::string out = sentinel;
    const FieldEdit edit = EditFileNameField(textBuf.get(), patternBuf.get(), known, &out, isLead);

    // What the field holds (read with room for 1023 bytes) and the first extension, alike cut.
    const std::string field = Cut(text, isLead);
    const ModelPattern model = ModelOf(pattern, isLead);
    const std::string ext = Cut(model.extensions.front(), isLead);

    if (model.wildcard) {
        // A pattern that matches any name leaves the field as it is.
        FUZZ_CHECK(edit == FieldEdit::Keep);
        FUZZ_CHECK(out == sentinel);
    } else if (field.empty() || field[0] == '*') {
        FUZZ_CHECK(edit == FieldEdit::SetText);
        FUZZ_CHECK(out == ext);
    } else {
        // The file name: after the last separator; its extension from its last '.'.
        const std::size_t nameStart = ModelNameStart(field, isLead);
        const std::string name = field.substr(nameStart);
        const std::vector<std::size_t> nameStarts = CharStarts(name, isLead);
        bool kept = false;
        for (const std::string& listed : model.extensions) {
            if (!listed.empty() && name.size() >= listed.size() &&
                name.compare(name.size() - listed.size(), listed.size(), listed) == 0 &&
                fuzzsupport::IsCharStart(nameStarts, name.size() - listed.size())) {
                kept = true;
            }
        }
        // Keep exactly when the file name ends with an extension of the list; then nothing is written.
        FUZZ_CHECK((edit == FieldEdit::Keep) == kept);
        if (kept) {
            FUZZ_CHECK(out == sentinel);
        } else {
            FUZZ_CHECK(edit == FieldEdit::SetTextAndSelect);
            // The file name's extension: the text after its last '.' when that is not empty,
            // holds no blank, and the list names it or the platform has it registered. A name
            // without one keeps its '.', but for one that ends it.
            const std::size_t dotInName = fuzzsupport::ModelFind(name, '.', isLead, true);
            std::size_t dot = std::string::npos;
            if (dotInName != std::string::npos) {
                const std::string ext = name.substr(dotInName + 1);
                bool blank = false;
                for (const std::string& ch : CharsOf(ext, isLead)) {
                    blank = blank || (ch.size() == 1 && IsBlank(static_cast<unsigned char>(ch[0])));
                }
                const std::string dotted = name.substr(dotInName);
                const bool real =
                    !ext.empty() && !blank &&
                    (ModelListed(pattern, ext, isLead) || Registered(dotted.c_str(), &selector));
                if (real || ext.empty()) dot = nameStart + dotInName;
            }
            const std::string stem = field.substr(0, dot == std::string::npos ? field.size() : dot);
            const std::string joined = stem + ext;
            FUZZ_CHECK(out.size() <= kMaxField);
            FUZZ_CHECK(joined.compare(0, out.size(), out) == 0);
            if (joined.size() <= kMaxField) {
                // There was room: the stem followed by the whole extension.
                FUZZ_CHECK(out == joined);
            } else {
                // Cut on a character boundary of the joined text, losing no more than
                // one character.
                FUZZ_CHECK(fuzzsupport::IsCharStart(CharStarts(joined, isLead), out.size()));
                FUZZ_CHECK(out.size() + fuzzsupport::ModelCharLength(joined, out.size(), isLead) >
                           kMaxField);
                FUZZ_CHECK(out == Cut(joined, isLead));
            }
            // The stem stays whole, unless its end and the extension's first bytes make one
            // character (a lone lead byte, or the start of a UTF-8 sequence that they complete).
            const bool joinedEnd =
                !fuzzsupport::IsCharStart(CharStarts(joined, isLead), stem.size());
            if (!joinedEnd) FUZZ_CHECK(out.size() >= stem.size());
            // The folders are never changed: the text up to the last '\\' stays as it was.
            const std::size_t slash = fuzzsupport::ModelFind(field, '\\', isLead, true);
            if (slash != std::string::npos)
                FUZZ_CHECK(out.compare(0, slash + 1, field, 0, slash + 1) == 0);
        }
    }
    FUZZ_CHECK(out.size() <= kMaxField || out == sentinel);

    // Without an output string the answer is the same.
    FUZZ_CHECK(EditFileNameField(textBuf.get(), patternBuf.get(), known, nullptr, isLead) == edit);
    // No text reads as an empty field.
    std::string fromNull;
    const FieldEdit nullEdit =
        EditFileNameField(nullptr, patternBuf.get(), known, &fromNull, isLead);
    FUZZ_CHECK(nullEdit == (model.wildcard ? FieldEdit::Keep : FieldEdit::SetText));
    if (!model.wildcard) FUZZ_CHECK(fromNull == ext);

    // Within a field limit below 1023 bytes the same answer and a new text that fits the limit:
    // the same text where that fits already.
    const std::size_t limit = 1 + (static_cast<std::size_t>(data[1]) * 7 + data[2]) % 300;
    std::string limited = sentinel;
    FUZZ_CHECK(EditFileNameField(textBuf.get(), patternBuf.get(), known, &limited, isLead, limit) ==
               edit);
    if (edit == FieldEdit::Keep) {
        FUZZ_CHECK(limited == sentinel);
    } else {
        FUZZ_CHECK(limited.size() <= limit);
        if (out.size() <= limit) FUZZ_CHECK(limited == out);
    }
    return 0;
}
