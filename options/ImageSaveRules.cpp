// Platform-free rules of the image save dialog (see ImageSaveRules.h).
#include "ImageSaveRules.h"

#include <climits>
#include <cstring>

namespace imagesave {

namespace {

const char kEmptyText[] = "";

// Byte length of the character at p: 0 at the terminator (see LeadByteFn).
std::size_t CharLength(const char* p, LeadByteFn isLead) { return isLead.CharLength(p); }

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// True when the character at p is the single-byte character c.
bool IsSingle(const char* p, char c, LeadByteFn isLead) {
    return *p == c && CharLength(p, isLead) == 1;
}

bool IsBlankChar(const char* p, LeadByteFn isLead) {
    return *p != '\0' && CharLength(p, isLead) == 1 && IsBlank(static_cast<unsigned char>(*p));
}

// The lead-byte test of one walk in a double-byte code page, asked at most once for
// each byte value: the patterns of a list are made of few distinct characters.
class LeadBytes {
public:
    explicit LeadBytes(LeadByteFn::DoubleByteTest isLead) : m_isLead(isLead), m_known{}, m_lead{} {}
    bool operator()(unsigned char c) {
        const unsigned char bit = static_cast<unsigned char>(1u << (c & 7));
        if ((m_known[c >> 3] & bit) == 0) {
            m_known[c >> 3] |= bit;
            if (m_isLead(c)) m_lead[c >> 3] |= bit;
        }
        return (m_lead[c >> 3] & bit) != 0;
    }

private:
    LeadByteFn::DoubleByteTest m_isLead;
    unsigned char m_known[32];
    unsigned char m_lead[32];
};

// The first single-byte '.' of s, or nullptr: one lead-byte test per character
// before it in a double-byte code page; none at all where isLead is nullptr (a
// single-byte code page, and UTF-8, where a '.' byte is always a character).
const char* FirstDot(const char* s, LeadBytes* isLead) {
    const char* p = s;
    if (isLead == nullptr) {
        // Patterns are short: a plain loop beats a library call here.
        for (; *p != '\0'; ++p) {
            if (*p == '.') return p;
        }
        return nullptr;
    }
    while (*p != '\0') {
        if ((*isLead)(static_cast<unsigned char>(*p)) && p[1] != '\0') {
            p += 2;
        } else if (*p == '.') {
            return p;
        } else {
            ++p;
        }
    }
    return nullptr;
}

// The walk over the filter list shared by the extension lookups, one pass over
// the list: for each pair before the end of the list, in order, match(part) is
// given the pattern's extension part (from its first '.') and answers nullptr
// for a match (the walk returns that index) or the first byte of the part it
// has not read, never past the part's NUL, from where the walk goes on to the
// next pair. Returns -1 when the walk ends without a match: at an empty or
// one-byte description, at an empty pattern (the list's terminator) and at the
// first pattern without '.'.
template <typename Match>
int WalkExtensions(const char* list, LeadByteFn isLead, Match match) {
    if (list == nullptr) return -1;
    LeadBytes lead(isLead.DoubleByte());
    LeadBytes* const leadTest = isLead.DoubleByte() != nullptr ? &lead : nullptr;
    const char* p = list;
    for (int index = 0; *p != '\0' && p[1] != '\0'; ++index) {
        const char* pattern = p + std::strlen(p) + 1;
        if (*pattern == '\0') return -1;
        const char* dot = FirstDot(pattern, leadTest);
        if (dot == nullptr) return -1;
        const char* rest = match(dot);
        if (rest == nullptr) return index;
        while (*rest != '\0') ++rest;
        p = rest + 1;
    }
    return -1;
}

// The patterns of the list, in order, as the walk by index sees them: visit(index, pattern) for
// each pair up to an empty or one-byte description or the list's terminator in a pattern's place;
// the walk stops early when visit answers false.
template <typename Visit>
void ForEachPattern(const char* list, Visit visit) {
    if (list == nullptr) return;
    const char* p = list;
    for (int index = 0; *p != '\0' && p[1] != '\0'; ++index) {
        const char* pattern = p + std::strlen(p) + 1;
        if (*pattern == '\0') return;  // the list's terminator, not a pattern
        if (!visit(index, pattern)) return;
        p = pattern + std::strlen(pattern) + 1;
    }
}

}  // namespace

// --- Multibyte text -------------------------------------------------------------

// A well-formed sequence's length, or 1: the ranges of the second byte after E0, ED, F0 and F4
// keep out overlong forms, surrogates and code points above U+10FFFF. A continuation byte is never
// the NUL, so the reads stop at the terminator.
std::size_t LeadByteFn::Utf8Length(const char* p) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b[0] >= 0xC2 && b[0] <= 0xDF) {
        length = 2;
    } else if (b[0] >= 0xE0 && b[0] <= 0xEF) {
        length = 3;
        if (b[0] == 0xE0) low = 0xA0;
        if (b[0] == 0xED) high = 0x9F;
    } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
        length = 4;
        if (b[0] == 0xF0) low = 0x90;
        if (b[0] == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (b[1] < low || b[1] > high) return 1;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(b[i])) return 1;
    }
    return length;
}

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* NextChar(const char* p, LeadByteFn isLead) {
    if (p == nullptr) return nullptr;
    return p + CharLength(p, isLead);
}

std::size_t PrefixLength(const char* s, std::size_t maxBytes, LeadByteFn isLead) {
    if (s == nullptr) return 0;
    std::size_t n = 0;
    while (s[n] != '\0') {
        std::size_t len = CharLength(s + n, isLead);
        if (n + len > maxBytes) break;
        n += len;
    }
    return n;
}

const char* FindFirstChar(const char* s, char c, LeadByteFn isLead) {
    if (s == nullptr) return nullptr;
    for (const char* p = s; *p != '\0'; p = NextChar(p, isLead)) {
        if (IsSingle(p, c, isLead)) return p;
    }
    return nullptr;
}

const char* FindLastChar(const char* s, char c, LeadByteFn isLead) {
    if (s == nullptr) return nullptr;
    const char* found = nullptr;
    for (const char* p = s; *p != '\0'; p = NextChar(p, isLead)) {
        if (IsSingle(p, c, isLead)) found = p;
    }
    return found;
}

// --- Filter list ----------------------------------------------------------------

int FindExtensionInFilter(const char* list, const char* extension, LeadByteFn isLead) {
    if (extension == nullptr) return 0;
    int found = WalkExtensions(list, isLead, [extension](const char* part) -> const char* {
        const char* want = extension;
        for (; *part == *want; ++part, ++want) {
            if (*part == '\0') return nullptr;
        }
        return part;
    });
    return found < 0 ? 0 : found;
}

int FilterEntryCount(const char* list) {
    int n = 0;
    for (const char* p = list; p != nullptr && *p != '\0'; ++n) {
        p += std::strlen(p) + 1;
        if (*p == '\0') return n + 1;
        p += std::strlen(p) + 1;
    }
    return n;
}

const char* FindPatternByIndex(const char* list, int index, LeadByteFn /*isLead*/) {
    if (index < 0) return kEmptyText;
    const char* found = kEmptyText;
    ForEachPattern(list, [&found, index](int counter, const char* pattern) {
        if (counter != index) return true;
        found = pattern;
        return false;
    });
    return found;
}

// The pattern without its first character; the empty text stays itself.
const char* FindFilterByIndex(const char* list, int index, LeadByteFn isLead) {
    return NextChar(FindPatternByIndex(list, index, isLead), isLead);
}

const char* FileNameExtension(const char* fileName, LeadByteFn isLead) {
    return FindLastChar(fileName, '.', isLead);
}

int InitialFilter(const char* list, const char* fileName, LeadByteFn isLead) {
    const char* extension = FileNameExtension(fileName, isLead);
    if (extension == nullptr) return 0;
    return FindExtensionInFilter(list, extension, isLead);
}

bool NamesExtendedType(const char* list, LeadByteFn isLead) {
    // Exactly ".gif", ".avi" or ".jpg": the letter after the '.' chooses the one
    // to compare with.
    return WalkExtensions(list, isLead, [](const char* part) -> const char* {
               const char* tail;
               switch (part[1]) {
               case 'g':
                   tail = "if";
                   break;
               case 'a':
                   tail = "vi";
                   break;
               case 'j':
                   tail = "pg";
                   break;
               default:
                   return part + 1;
               }
               if (part[2] != tail[0]) return part + 2;
               if (part[3] != tail[1]) return part + 3;
               if (part[4] != '\0') return part + 4;
               return nullptr;
           }) >= 0;
}

const char* DefaultExtension(const char* list, int index, LeadByteFn isLead) {
    const char* dot = FindLastChar(FindFilterByIndex(list, index, isLead), '.', isLead);
    return dot == nullptr ? nullptr : NextChar(dot, isLead);
}

// --- File-type rule -------------------------------------------------------------

bool IsActive(bool hasTable, int code) { return hasTable && code != 0; }

RuleResult FileTypeRule(bool hasTable, int code, const CheckStates& before) {
    const bool active = IsActive(hasTable, code);
    const bool* was = before.checked;

    RuleResult r{};
    r.sizeEnabled = active;
    for (int i = 0; i < kAttributeButtons; ++i) {
        r.enabled[i] = active;
        r.checked[i] = was[i];
    }
    r.percentAllowed = false;

    auto set = [&r](int button, bool enabled, bool checked) {
        r.enabled[button] = enabled;
        r.checked[button] = checked;
    };

    if (active) {
        switch (code) {
        case 2:
            if (was[kDepth32]) {
                set(kDepth24, true, true);
                set(kCompressed, false, false);
            } else {
                set(kCompressed, was[kDepth8], was[kCompressed]);
            }
            set(kDepth32, false, false);
            break;
        case 3:
            if (was[kDepth16]) set(kDepth24, true, true);
            set(kDepth16, false, false);
            set(kCompressed, false, false);
            break;
        case 6:
        case 7:
        case 10:
            set(kDepth8, true, true);
            set(kDepth16, false, false);
            set(kDepth24, false, false);
            set(kDepth32, false, false);
            set(kCompressed, false, false);
            break;
        case 8:
            set(kDepth8, false, false);
            set(kDepth16, false, false);
            set(kDepth24, true, true);
            set(kDepth32, false, false);
            r.percentAllowed = true;
            break;
        case 9:
            set(kDepth16, false, false);
            set(kDepth32, false, false);
            set(kCompressed, false, false);
            break;
        default:
            break;
        }
        // A type with depths always has one checked: where none is left, the deepest enabled
        // one (24 bit for code 9 with only 16 or only 32 bit checked before).
        bool anyChecked = false;
        for (int i = kDepth8; i <= kDepth32; ++i) anyChecked = anyChecked || r.checked[i];
        for (int i = kDepth32; i >= kDepth8 && !anyChecked; --i) {
            if (r.enabled[i]) {
                r.checked[i] = true;
                anyChecked = true;
            }
        }
    }

    r.clearCompressed = !r.checked[kCompressed];
    r.percentGroupOn = r.percentAllowed && r.checked[kCompressed];
    r.transparentEnabled = hasTable && code == 6;
    return r;
}

RuleResult FixedSizeRule(bool hasTable, int code, const CheckStates& before) {
    const bool active = IsActive(hasTable, code);
    RuleResult r{};
    r.sizeEnabled = false;
    bool anyDepth = false;
    for (int i = 0; i < kAttributeButtons; ++i) {
        r.enabled[i] = active;
        r.checked[i] = before.checked[i];
        if (i <= kDepth32) anyDepth = anyDepth || before.checked[i];
    }
    // Every depth is enabled here, so the deepest is the one to check where none is.
    if (active && !anyDepth) r.checked[kDepth32] = true;
    r.percentAllowed = active;
    r.percentGroupOn = false;
    r.transparentEnabled = true;
    r.clearCompressed = false;
    return r;
}

bool FileTypeCode(const int* table, int index, int count, int* code) {
    if (table == nullptr || index < 0) return false;
    if (count >= 0 && index >= count) return false;
    if (code != nullptr) *code = table[index];
    return true;
}

bool ChecksSizeLimits(int code) {
    switch (code) {
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

// --- Formats the host describes ---------------------------------------------------------

namespace {
constexpr unsigned kDepthBits[kDepth32 + 1] = {kDepthBit8, kDepthBit16, kDepthBit24, kDepthBit32};
}  // namespace

FormatProblem CheckFormat(const FormatDescription& format) {
    if ((format.depths & ~kEveryDepthBit) != 0) return FormatProblem::kUnknownDepth;
    if ((format.compressedDepths & ~format.depths) != 0) {
        return FormatProblem::kCompressedNotOffered;
    }
    if ((format.transparentDepths & ~format.depths) != 0) {
        return FormatProblem::kTransparentNotOffered;
    }
    return FormatProblem::kFormatOk;
}

const FormatDescription* FindFormat(const FormatDescription* formats, std::size_t count,
                                    int fileType) {
    if (formats == nullptr) return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        if (formats[i].fileType == fileType) return &formats[i];
    }
    return nullptr;
}

RuleResult FormatRule(const FormatDescription& format, const CheckStates& before) {
    const bool active = (format.depths & kEveryDepthBit) != 0;
    RuleResult r{};
    for (int i = 0; i < kAttributeButtons; ++i) r.checked[i] = before.checked[i];
    if (!active) {
        r.clearCompressed = !r.checked[kCompressed];
        return r;
    }
    r.sizeEnabled = true;
    int current = -1;
    for (int i = kDepth32; i >= kDepth8 && current < 0; --i) {
        if (before.checked[i]) current = i;
    }
    if (current < 0 || (format.depths & kDepthBits[current]) == 0) {
        current = -1;
        for (int i = kDepth32; i >= kDepth8 && current < 0; --i) {
            if ((format.depths & kDepthBits[i]) != 0) current = i;
        }
    }
    for (int i = kDepth8; i <= kDepth32; ++i) {
        r.enabled[i] = (format.depths & kDepthBits[i]) != 0;
        r.checked[i] = i == current;
    }
    const unsigned depth = kDepthBits[current];
    r.enabled[kCompressed] = (format.compressedDepths & depth) != 0;
    r.checked[kCompressed] = r.enabled[kCompressed] && before.checked[kCompressed];
    r.percentAllowed = (format.flags & kFormatPercent) != 0;
    r.percentGroupOn = r.percentAllowed && r.checked[kCompressed];
    r.transparentEnabled = (format.transparentDepths & depth) != 0;
    r.clearTransparent = !r.transparentEnabled;
    r.clearCompressed = !r.checked[kCompressed];
    return r;
}

bool ChecksSizeLimits(const FormatDescription& format) {
    return (format.depths & kEveryDepthBit) != 0 && (format.flags & kFormatSizeCheck) != 0;
}

bool BuiltInFormat(int code, FormatDescription* format) {
    FormatDescription d{code, kEveryDepthBit, kEveryDepthBit, 0, 0};
    switch (code) {
    case 0:
        d = FormatDescription{code, 0, 0, 0, 0};
        break;
    case 2:
    case 3:
        return false;
    case 6:
        d = FormatDescription{code, kDepthBit8, 0, kDepthBit8, kFormatSizeCheck};
        break;
    case 7:
    case 10:
        d = FormatDescription{code, kDepthBit8, 0, 0, kFormatSizeCheck};
        break;
    case 8:
        d = FormatDescription{code, kDepthBit24, kDepthBit24, 0, kFormatPercent | kFormatSizeCheck};
        break;
    case 9:
        d = FormatDescription{code, kDepthBit8 | kDepthBit24, 0, 0, kFormatSizeCheck};
        break;
    default:
        break;
    }
    if (format != nullptr) *format = d;
    return true;
}

// --- Options --------------------------------------------------------------------

int LimitPercent(int percent) {
    if (percent < 0) return 0;
    if (percent > 100) return 100;
    return percent;
}

int CompressResult(int compressed, bool hasTable, int code, int percent) {
    if (compressed == 0) return 0;
    if (hasTable && code == 8) return percent;
    return compressed;
}

// --- Size link ------------------------------------------------------------------

// A run of digits beyond the int range reads as INT_MAX (or INT_MIN with '-').
bool ReadSizeText(const char* text, int* value) {
    if (text == nullptr) return false;
    const char* p = text;
    while (*p != '\0' && IsBlank(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') return false;
    // Accumulate as a negative number so that INT_MIN is reachable without overflow.
    long long acc = 0;
    const long long limit = -static_cast<long long>(INT_MAX) - 2;  // one past INT_MIN
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (acc > limit) acc = acc * 10 - (*p - '0');
    }
    long long v = negative ? acc : -acc;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    if (value != nullptr) *value = static_cast<int>(v);
    return true;
}

int AspectPartner(unsigned numerator, unsigned denominator, int value) {
    if (numerator == 0 || denominator == 0) return 0;
    // Exact in 64 bits: |value| * numerator stays below 2^63.
    const long long partner = static_cast<long long>(value) * numerator / denominator;
    if (partner > INT_MAX) return INT_MAX;
    if (partner < INT_MIN) return INT_MIN;
    return static_cast<int>(partner);  // the division truncates toward zero
}

// --- File names in paths -----------------------------------------------------------

const char* FileNameStart(const char* path, LeadByteFn isLead) {
    if (path == nullptr) return nullptr;
    const char* start = path;
    for (const char* p = path; *p != '\0'; p = NextChar(p, isLead)) {
        if (IsSingle(p, '\\', isLead) || IsSingle(p, '/', isLead) ||
            (p == path + 1 && IsSingle(p, ':', isLead))) {
            start = NextChar(p, isLead);
        }
    }
    return start;
}

const char* FileNameDot(const char* path, LeadByteFn isLead) {
    return FindLastChar(FileNameStart(path, isLead), '.', isLead);
}

// --- File name acceptance ---------------------------------------------------------

bool IsLargeImage(int width, int height, unsigned maxWidth, unsigned maxHeight) {
    const unsigned w = static_cast<unsigned>(width);
    const unsigned h = static_cast<unsigned>(height);
    return (maxWidth != 0 && w > maxWidth) || (maxHeight != 0 && h > maxHeight);
}

bool PathFormOk(const char* path, std::size_t length) {
    if (path == nullptr || length < 2 || path[0] == '\0') return false;
    if (path[0] == '\\' && path[1] == '\\') return length <= 258;
    return path[1] == ':' && length <= 259;
}

namespace {

// The path without its leading blanks and the trailing run of blank characters.
std::string TrimEnds(const char* path, LeadByteFn isLead) {
    if (path == nullptr) return std::string();
    const char* start = path;
    while (IsBlankChar(start, isLead)) ++start;
    const char* end = start;
    for (const char* p = start; *p != '\0'; p = NextChar(p, isLead)) {
        if (!IsBlankChar(p, isLead)) end = NextChar(p, isLead);
    }
    return std::string(start, end);
}

}  // namespace

std::string CleanPath(const char* path, LeadByteFn isLead) {
    std::string s = TrimEnds(path, isLead);

    // Blanks directly after the last '\'.
    if (const char* slash = FindLastChar(s.c_str(), '\\', isLead)) {
        const std::size_t from = static_cast<std::size_t>(slash - s.c_str()) + 1;
        std::size_t to = from;
        while (to < s.size() && IsBlankChar(s.c_str() + to, isLead)) ++to;
        s.erase(from, to - from);
    }

    // Blanks directly before the file name's last '.' (a '.' of a folder name is never taken
    // for it): the run of blank characters that ends at the dot, found walking forward from
    // the start of the file name.
    if (const char* dot = FileNameDot(s.c_str(), isLead)) {
        const char* run = nullptr;
        for (const char* p = FileNameStart(s.c_str(), isLead); p != dot; p = NextChar(p, isLead)) {
            if (IsBlankChar(p, isLead)) {
                if (run == nullptr) run = p;
            } else {
                run = nullptr;
            }
        }
        if (run != nullptr) {
            const std::size_t from = static_cast<std::size_t>(run - s.c_str());
            s.erase(from, static_cast<std::size_t>(dot - run));
        }
    }
    return s;
}

// --- File name field --------------------------------------------------------------

namespace {

// The elements of a pattern list, each up to the next ';' (the last up to the end).
template <typename Visit>
void ForEachPatternElement(const char* pattern, LeadByteFn isLead, Visit visit) {
    const char* p = pattern;
    for (;;) {
        const char* end = p;
        while (*end != '\0' && !IsSingle(end, ';', isLead)) end = NextChar(end, isLead);
        if (!visit(p, end)) return;
        if (*end == '\0') return;
        p = end + 1;
    }
}

// The element from p to end without its first character.
std::string ElementExtension(const char* p, const char* end, LeadByteFn isLead) {
    if (p == end) return std::string();
    const char* from = NextChar(p, isLead);
    return from >= end ? std::string() : std::string(from, end);
}

// Whether a character of s starts at byte `at` (or `at` is its end).
bool StartsChar(const std::string& s, std::size_t at, LeadByteFn isLead) {
    const char* p = s.c_str();
    while (static_cast<std::size_t>(p - s.c_str()) < at) p = NextChar(p, isLead);
    return static_cast<std::size_t>(p - s.c_str()) == at;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string PatternExtension(const char* pattern, LeadByteFn isLead) {
    if (pattern == nullptr) return std::string();
    std::string ext;
    ForEachPatternElement(pattern, isLead, [&](const char* p, const char* end) {
        ext = ElementExtension(p, end, isLead);
        return false;
    });
    return ext;
}

bool IsWildcardPattern(const char* pattern, LeadByteFn isLead) {
    if (pattern == nullptr) return false;
    bool wild = false;
    ForEachPatternElement(pattern, isLead, [&](const char* p, const char* end) {
        const std::string element(p, end);
        const bool dotless = FindFirstChar(element.c_str(), '.', isLead) == nullptr;
        const std::string searched = dotless ? element : ElementExtension(p, end, isLead);
        wild = FindFirstChar(searched.c_str(), '*', isLead) != nullptr ||
               FindFirstChar(searched.c_str(), '?', isLead) != nullptr;
        return false;
    });
    return wild;
}

FieldEdit EditFileNameField(const char* text, const char* pattern, const KnownExtensions& known,
                            std::string* out, LeadByteFn isLead, std::size_t fieldLimit) {
    const std::size_t kMaxField = 1023;
    if (text == nullptr) text = "";
    if (pattern == nullptr) pattern = "";
    if (IsWildcardPattern(pattern, isLead)) return FieldEdit::Keep;

    const std::string field(text, PrefixLength(text, kMaxField, isLead));
    std::string ext = PatternExtension(pattern, isLead);
    ext.resize(PrefixLength(ext.c_str(), kMaxField, isLead));

    std::string result;
    FieldEdit edit;
    if (field.empty() || field[0] == '*') {
        result = ext;
        edit = FieldEdit::SetText;
    } else {
        // A file name that already ends with an extension of the list keeps it.
        const char* name = FileNameStart(field.c_str(), isLead);
        const std::string fileName(name);
        bool kept = false;
        ForEachPatternElement(pattern, isLead, [&](const char* p, const char* end) {
            const std::string listed = ElementExtension(p, end, isLead);
            kept = !listed.empty() && EndsWith(fileName, listed) &&
                   StartsChar(fileName, fileName.size() - listed.size(), isLead);
            return !kept;
        });
        if (kept) return FieldEdit::Keep;
        // A '.' of the name itself stays; a name that ends with its '.' gets the extension after it.
        const char* dot = ExtensionDot(field.c_str(), known, isLead);
        if (dot == nullptr) {
            const char* last = FindLastChar(name, '.', isLead);
            if (last != nullptr && last[1] == '\0') dot = last;
        }
        const std::size_t keep =
            dot != nullptr ? static_cast<std::size_t>(dot - field.c_str()) : field.size();
        result = field.substr(0, keep) + ext;
        if (fieldLimit >= kMaxField) result.resize(PrefixLength(result.c_str(), kMaxField, isLead));
        edit = FieldEdit::SetTextAndSelect;
    }
    if (fieldLimit < kMaxField) result = FitNameField(result.c_str(), fieldLimit, isLead);
    if (out != nullptr) *out = result;
    return edit;
}

// --- Typed extension and file type -------------------------------------------------

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text from `a` starts with the text from `b` to `bEnd`, each starting on a character,
// as the same characters: a single-byte letter equals its other case, a character of several
// bytes is compared byte for byte (the second byte of a double-byte one may be a letter). Both
// texts step alike, since they hold the same bytes where they agree.
bool StartsWithoutCase(const char* a, const char* b, const char* bEnd, LeadByteFn isLead) {
    while (b < bEnd) {
        const std::size_t len = CharLength(b, isLead);
        if (len == 1) {
            if (FoldCase(*a) != FoldCase(*b)) return false;
        } else if (std::strncmp(a, b, len) != 0) {
            return false;
        }
        a += len;
        b += len;
    }
    return true;
}

// The same, and `a` ends there too.
bool SameWithoutCase(const char* a, const char* b, const char* bEnd, LeadByteFn isLead) {
    return StartsWithoutCase(a, b, bEnd, isLead) && a[bEnd - b] == '\0';
}

// Whether the pattern element from p to end names the file name `name`, whose last '.' is `dot`:
// the element without its first character is '.' and an extension without wildcards, and the file
// name ends with it on a character boundary.
bool ElementNames(const char* p, const char* end, const char* name, const char* dot,
                  LeadByteFn isLead) {
    if (p == end) return false;
    const char* ext = NextChar(p, isLead);
    if (ext >= end || !IsSingle(ext, '.', isLead) || ext + 1 == end) return false;
    for (const char* q = ext; q < end; q = NextChar(q, isLead)) {
        if (IsSingle(q, '*', isLead) || IsSingle(q, '?', isLead)) return false;
    }
    // The element's extension reaches back from the name's end; its first character must start a
    // character of the name and lie within the file name.
    const std::size_t length = static_cast<std::size_t>(end - ext);
    const std::size_t nameLength = std::strlen(name);
    if (length > nameLength) return false;
    const char* from = name + (nameLength - length);
    if (from > dot) return false;
    const char* q = name;
    while (q < from) q = NextChar(q, isLead);
    return q == from && SameWithoutCase(from, ext, end, isLead);
}

// Whether the pattern element from p to end names the extension `ext` (the text after a file
// name's last '.'): the element without its first character is '.' and a text without wildcards,
// whose part after its last '.' is `ext`.
bool ElementNamesExtension(const char* p, const char* end, const char* ext, LeadByteFn isLead) {
    if (p == end) return false;
    const char* from = NextChar(p, isLead);
    if (from >= end || !IsSingle(from, '.', isLead)) return false;
    const char* last = from;
    for (const char* q = from; q < end; q = NextChar(q, isLead)) {
        if (IsSingle(q, '*', isLead) || IsSingle(q, '?', isLead)) return false;
        if (IsSingle(q, '.', isLead)) last = q;
    }
    return last + 1 < end && SameWithoutCase(ext, last + 1, end, isLead);
}

}  // namespace

int FilterNamedByFileName(const char* list, int current, const char* path, LeadByteFn isLead) {
    const char* name = FileNameStart(path, isLead);
    const char* dot = FileNameDot(path, isLead);
    if (name == nullptr || dot == nullptr || dot[1] == '\0') return -1;
    int first = -1;
    ForEachPattern(list, [&](int index, const char* pattern) {
        bool named = false;
        ForEachPatternElement(pattern, isLead, [&](const char* p, const char* end) {
            named = ElementNames(p, end, name, dot, isLead);
            return !named;
        });
        if (!named) return true;
        if (index == current) {
            first = -1;  // the chosen type names it: the two agree
            return false;
        }
        if (first < 0) first = index;
        return true;
    });
    return first;
}

std::size_t NameFieldLimit(unsigned long maxFile, const char* folder, LeadByteFn isLead) {
    const unsigned long kFileBuffer = 260;
    const unsigned long buffer = maxFile == 0 || maxFile > kFileBuffer ? kFileBuffer : maxFile;
    const std::size_t limit = buffer > 1 ? buffer - 1 : 1;
    if (folder == nullptr || folder[0] == '\0') return limit;
    // A name typed without a folder is joined to it with a '\', unless the folder ends with one
    // (a drive's root).
    const char* last = folder;
    for (const char* p = folder; *p != '\0'; p = NextChar(p, isLead)) last = p;
    const std::size_t used = std::strlen(folder) + (IsSingle(last, '\\', isLead) ? 0 : 1);
    return used + 1 <= limit ? limit - used : 1;
}

std::string FitNameField(const char* text, std::size_t maxBytes, LeadByteFn isLead) {
    if (text == nullptr) return std::string();
    const std::size_t length = std::strlen(text);
    if (length <= maxBytes) return text;
    const char* dot = FileNameDot(text, isLead);
    const std::size_t extBytes = dot != nullptr ? length - static_cast<std::size_t>(dot - text) : 0;
    if (dot != nullptr && dot > text && extBytes < maxBytes) {
        const std::string stem(text, static_cast<std::size_t>(dot - text));
        return stem.substr(0, PrefixLength(stem.c_str(), maxBytes - extBytes, isLead)) + dot;
    }
    return std::string(text, PrefixLength(text, maxBytes, isLead));
}

// --- What counts as an extension ----------------------------------------------------

const char* ExtensionDot(const char* path, const KnownExtensions& known, LeadByteFn isLead) {
    const char* dot = FileNameDot(path, isLead);
    if (dot == nullptr || dot[1] == '\0') return nullptr;
    const char* ext = dot + 1;
    for (const char* p = ext; *p != '\0'; p = NextChar(p, isLead)) {
        if (IsBlankChar(p, isLead)) return nullptr;
    }
    bool listed = false;
    ForEachPattern(known.list, [&](int, const char* pattern) {
        ForEachPatternElement(pattern, isLead, [&](const char* p, const char* end) {
            listed = ElementNamesExtension(p, end, ext, isLead);
            return !listed;
        });
        return !listed;
    });
    if (listed) return dot;
    if (known.isRegistered != nullptr && known.isRegistered(dot, known.context)) return dot;
    return nullptr;
}

std::string CleanPathWithExtension(const char* path, const char* defaultExtension,
                                   const KnownExtensions& known, LeadByteFn isLead) {
    std::string cleaned = CleanPath(path, isLead);
    if (*FileNameStart(cleaned.c_str(), isLead) == '\0' || defaultExtension == nullptr ||
        *defaultExtension == '\0' || FindFirstChar(defaultExtension, '*', isLead) != nullptr ||
        FindFirstChar(defaultExtension, '?', isLead) != nullptr ||
        ExtensionDot(cleaned.c_str(), known, isLead) != nullptr) {
        return cleaned;
    }
    std::string named = TrimEnds(path, isLead);
    if (named.empty() || named.back() != '.' || !StartsChar(named, named.size() - 1, isLead)) {
        named += '.';
    }
    named += defaultExtension;
    return CleanPath(named.c_str(), isLead);
}

bool ResolvedPathCut(const char* path, const char* fieldText, std::size_t fullLength,
                     LeadByteFn isLead) {
    if (path == nullptr || fieldText == nullptr || std::strlen(path) < fullLength) return false;
    const std::string typed = CleanPath(FileNameStart(fieldText, isLead), isLead);
    const char* typedName = FileNameStart(typed.c_str(), isLead);
    if (*typedName == '\0') return false;
    const std::string resolved = CleanPath(path, isLead);
    const char* name = FileNameStart(resolved.c_str(), isLead);
    return !StartsWithoutCase(name, typedName, typedName + std::strlen(typedName), isLead);
}

}  // namespace imagesave
