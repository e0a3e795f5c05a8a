// Fuzz target: stepping over characters of a multibyte code page.
//
// Input: byte 0 chooses the code page (low three bits), byte 1 is the character
// searched for, the rest is the text (up to its first NUL) in a buffer of exactly its
// size. Every step must stay on the character starts worked out here and stop at the
// terminator.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

using namespace imagesave;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const LeadByteFn isLead = fuzzsupport::LeadFromSelector(data[0]);
    const char c = static_cast<char>(data[1]);
    const std::string text = fuzzsupport::TextOf(data + 2, size - 2);
    const fuzzsupport::ExactText buf(text);
    const char* s = buf.get();
    const char* end = s + text.size();
    const std::vector<std::size_t> starts = fuzzsupport::CharStarts(text, isLead);

    // Walking the text visits exactly the character starts and never passes the NUL,
    // which it does not step over either.
    std::size_t k = 0;
    for (const char* p = s; p != end; ++k) {
        FUZZ_CHECK(k + 1 < starts.size());
        FUZZ_CHECK(p == s + starts[k]);
        const char* next = NextChar(p, isLead);
        FUZZ_CHECK(next > p && next <= end && next - p <= (isLead.IsUtf8() ? 4 : 2));
        if (next - p >= 2) FUZZ_CHECK(isLead.IsUtf8() || fuzzsupport::IsLead(isLead, *p));
        // A cut after the first byte of a character keeps it only when that byte is all of it
        // (a cut from the start each time: the first characters only).
        const std::size_t at = static_cast<std::size_t>(p - s);
        if (k < 64) FUZZ_CHECK(PrefixLength(s, at + 1, isLead) == (next - p == 1 ? at + 1 : at));
        p = next;
    }
    FUZZ_CHECK(k + 1 == starts.size());
    FUZZ_CHECK(PrefixLength(s, text.size(), isLead) == text.size());
    FUZZ_CHECK(PrefixLength(s, text.size() + 1, isLead) == text.size());
    FUZZ_CHECK(PrefixLength(nullptr, text.size(), isLead) == 0);
    FUZZ_CHECK(NextChar(end, isLead) == end);
    FUZZ_CHECK(NextChar(nullptr, isLead) == nullptr);

    // The searches answer a character start holding the single-byte c: the first and
    // the last such start.
    const std::size_t first = fuzzsupport::ModelFind(text, c, isLead, false);
    const std::size_t last = fuzzsupport::ModelFind(text, c, isLead, true);
    const char* gotFirst = FindFirstChar(s, c, isLead);
    const char* gotLast = FindLastChar(s, c, isLead);
    for (const char* got : {gotFirst, gotLast}) {
        if (got == nullptr) continue;
        FUZZ_CHECK(got >= s && got < end);
        FUZZ_CHECK(*got == c);
        FUZZ_CHECK(fuzzsupport::IsCharStart(starts, static_cast<std::size_t>(got - s)));
        FUZZ_CHECK(NextChar(got, isLead) == got + 1);
    }
    FUZZ_CHECK(gotFirst == (first == std::string::npos ? nullptr : s + first));
    FUZZ_CHECK(gotLast == (last == std::string::npos ? nullptr : s + last));
    FUZZ_CHECK(FindFirstChar(nullptr, c, isLead) == nullptr);
    FUZZ_CHECK(FindLastChar(nullptr, c, isLead) == nullptr);

    // Blanks are the six white-space bytes of the C locale.
    for (unsigned char b :
         {static_cast<unsigned char>(data[0]), static_cast<unsigned char>(data[1])}) {
        FUZZ_CHECK(IsBlank(b) == (b < 0x80 && std::isspace(b) != 0));
    }
    return 0;
}
