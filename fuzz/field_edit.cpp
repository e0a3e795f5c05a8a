// Fuzz target: the file name field edit after a change of file type.
//
// Input: byte 0 chooses the lead-byte test (low two bits); byte 1 times 5 'x' bytes
// are put before the field text and byte 2 times 5 'y' bytes after the first byte of
// the extension, so that texts around and beyond the field's 1023 bytes are easy to
// reach; then the field text up to the first '\n' and the extension after it (each
// up to its first NUL).
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

using namespace imagesave;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const LeadByteFn isLead = fuzzsupport::LeadFromSelector(data[0]);
    std::string textSection, extSection;
    fuzzsupport::SplitAt(data + 3, size - 3, '\n', &textSection, &extSection);
    std::string text = std::string(static_cast<std::size_t>(data[1]) * 5, 'x') + textSection.c_str();
    std::string extension = extSection.c_str();
    if (!extension.empty()) extension.insert(1, static_cast<std::size_t>(data[2]) * 5, 'y');

    const fuzzsupport::ExactText textBuf(text);
    const fuzzsupport::ExactText extBuf(extension);
    const std::string sentinel = "\x01unchanged";
    std::string out = sentinel;
    const FieldEdit edit = EditFileNameField(textBuf.get(), extBuf.get(), &out, isLead);

    // What the field holds (read with room for 1023 bytes) and the extension, alike cut.
    const std::string field = Cut(text, isLead);
    const std::string ext = Cut(extension, isLead);

    if (field.empty() || field[0] == '*') {
        FUZZ_CHECK(edit == FieldEdit::SetText);
        FUZZ_CHECK(out == ext);
    } else {
        const std::size_t dot = fuzzsupport::ModelFind(field, '.', isLead, true);
        const bool tailMatches = dot != std::string::npos && field.compare(dot, std::string::npos, ext) == 0;
        // Keep exactly when the tail from the last '.' is the new extension; then nothing is written.
        FUZZ_CHECK((edit == FieldEdit::Keep) == tailMatches);
        if (tailMatches) {
            FUZZ_CHECK(out == sentinel);
        } else {
            FUZZ_CHECK(edit == FieldEdit::SetTextAndSelect);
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
                FUZZ_CHECK(out.size() + 2 > kMaxField);
                FUZZ_CHECK(out == Cut(joined, isLead));
            }
            // The stem stays whole, unless it ends in a lone lead byte that the
            // extension's first byte completes.
            const bool loneLead = !stem.empty() && CharStarts(stem, isLead).end()[-2] == stem.size() - 1 &&
                                  fuzzsupport::IsLead(isLead, static_cast<unsigned char>(stem.back()));
            if (!loneLead) FUZZ_CHECK(out.size() >= stem.size());
        }
    }
    FUZZ_CHECK(out.size() <= kMaxField || out == sentinel);

    // Without an output string the answer is the same.
    FUZZ_CHECK(EditFileNameField(textBuf.get(), extBuf.get(), nullptr, isLead) == edit);
    // No text reads as an empty field.
    std::string fromNull;
    FUZZ_CHECK(EditFileNameField(nullptr, extBuf.get(), &fromNull, isLead) == FieldEdit::SetText);
    FUZZ_CHECK(fromNull == ext);
    return 0;
}
