// The UTF-16 rules of imagesavew.dll; see ImageSaveRulesW.h.
#include "ImageSaveRulesW.h"

#include <climits>

namespace imagesave {

namespace {

std::size_t Length(const char16_t* s) {
    std::size_t n = 0;
    while (s[n] != u'\0') ++n;
    return n;
}

// Comparing single UTF-16 units is enough here: the character sought is '.', which can't equal
// either half of a surrogate pair.
const char16_t* FindLast(const char16_t* s, char16_t c) {
    const char16_t* found = nullptr;
    for (; *s != u'\0'; ++s) {
        if (*s == c) found = s;
    }
    return found;
}

// The elements of a pattern list, each up to the next ';' (the last up to the end); visit
// returns false to stop.
template <typename Visit>
void ForEachElement(const char16_t* pattern, Visit visit) {
    // At least one element is visited, even for an empty pattern, and a trailing ';' yields a last
    // empty one: "*.jpg;" gives "*.jpg" and then "". Visitors therefore have to cope with p ==
    // end. The pattern itself must not be null; the callers test that first.
    const char16_t* p = pattern;
    for (;;) {
        const char16_t* end = p;
        while (*end != u'\0' && *end != u';') ++end;
        if (!visit(p, end)) return;
        if (*end == u'\0') return;
        p = end + 1;
    }
}

bool HasWildcard(const char16_t* p, const char16_t* end) {
    for (; p < end; ++p) {
        if (*p == u'*' || *p == u'?') return true;
    }
    return false;
}

// The element's extension for the name field: the element without its first character.
std::u16string ElementTail(const char16_t* p, const char16_t* end) {
    // An empty element has no first character to skip; without this test p + 1 would lie past
    // `end` and the range would be reversed.
    return p == end ? std::u16string() : std::u16string(p + 1, end);
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail. An empty tail matches every text, so callers have to rule it out.
bool EndsWithNoCase(const std::u16string& text, const std::u16string& tail) {
    return text.size() >= tail.size() && EqualNoCaseW(text.data() + text.size() - tail.size(),
                                                      tail.size(), tail.data(), tail.size());
}

// The extension of a file name (after the last '.' of its file name part) into *ext and *n;
// false when it has none.
bool NameExtension(const char16_t* fileName, const char16_t** ext, std::size_t* n) {
    // A name that ends with its '.' counts as having an extension of length 0 here, unlike in
    // ExtensionDotW. On success *ext points into `fileName`, so it lives only as long as that
    // text; on failure both outputs are left alone.
    const char16_t* dot = FileNameDotW(fileName);
    if (dot == nullptr) return false;
    *ext = dot + 1;
    *n = Length(dot + 1);
    return true;
}

}  // namespace

// --- Characters -------------------------------------------------------------------

bool IsBlankW(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Folds one unit to one unit, without regard to locale: ASCII, Latin-1, basic Greek and Cyrillic
// capitals; everything else comes back unchanged. U+00D7 (the multiplication sign) and U+03A2
// (unassigned) sit inside the ranges but aren't capitals. The block at U+0400 lies 0x50 below its
// small letters, not 0x20: U+0401 becomes U+0451.
char16_t FoldCaseW(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
    return c;
}

bool EqualNoCaseW(const char16_t* a, std::size_t n, const char16_t* b, std::size_t m) {
    // Folding maps unit for unit, so texts of different lengths can't be equal. This also keeps
    // the loop within both buffers, which need not end with a NUL.
    if (n != m) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (FoldCaseW(a[i]) != FoldCaseW(b[i])) return false;
    }
    return true;
}

// --- File names in paths ------------------------------------------------------------

const char16_t* FileNameStartW(const char16_t* path) {
    if (path == nullptr) return nullptr;
    const char16_t* start = path;
    for (const char16_t* p = path; *p != u'\0'; ++p) {
        // A ':' counts only as the second unit, where a drive letter precedes it; elsewhere it
        // stays part of the name. For a path that ends with a separator the result points at the
        // NUL, an empty name rather than nullptr.
        if (*p == u'\\' || *p == u'/' || (p == path + 1 && *p == u':')) start = p + 1;
    }
    return start;
}

const char16_t* FileNameDotW(const char16_t* path) {
    if (path == nullptr) return nullptr;
    // The search starts at the file name, so a folder's '.' isn't found: "C:\a.b\photo" gives
    // nullptr.
    return FindLast(FileNameStartW(path), u'.');
}

std::u16string CleanPathW(const char16_t* path) {
    if (path == nullptr) return std::u16string();
    const char16_t* start = path;
    while (IsBlankW(*start)) ++start;
    // `end` stays one past the last non-blank unit seen, so trailing blanks fall away and an
    // all-blank text leaves end == start.
    const char16_t* end = start;
    for (const char16_t* p = start; *p != u'\0'; ++p) {
        if (!IsBlankW(*p)) end = p + 1;
    }
    std::u16string s(start, end);

    // Blanks directly after the last '\'.
    const std::size_t slash = s.rfind(u'\\');
    if (slash != std::u16string::npos) {
        std::size_t to = slash + 1;
        while (to < s.size() && IsBlankW(s[to])) ++to;
        s.erase(slash + 1, to - slash - 1);
    }

    // Blanks directly before the file name's last '.'.
    if (const char16_t* dot = FileNameDotW(s.c_str())) {
        const char16_t* name = FileNameStartW(s.c_str());
        // The walk back stops at the start of the file name, so a name of only blanks before its
        // '.' loses those blanks but nothing of the folder.
        const char16_t* run = dot;
        while (run > name && IsBlankW(run[-1])) --run;
        // The offset is taken before erase, which changes the buffer that `dot`, `name` and `run`
        // point into.
        const std::size_t from = static_cast<std::size_t>(run - s.c_str());
        s.erase(from, static_cast<std::size_t>(dot - run));
    }
    return s;
}

// --- Pattern lists ------------------------------------------------------------------

std::u16string PatternExtensionW(const char16_t* pattern) {
    if (pattern == nullptr) return std::u16string();
    std::u16string ext;
    // Returning false after the first visit makes the first element decide: "*.jpg;*.jpeg" gives
    // ".jpg". "*.*" would give ".*", so EditFileNameW and CleanPathWithExtensionW test
    // IsWildcardPatternW before they use the result.
    ForEachElement(pattern, [&](const char16_t* p, const char16_t* end) {
        ext = ElementTail(p, end);
        return false;
    });
    // An element without a '.' after its first character ("bmp", "*") gives no extension.
    return !ext.empty() && ext[0] == u'.' ? ext : std::u16string();
}

bool IsWildcardPatternW(const char16_t* pattern) {
    if (pattern == nullptr) return false;
    bool wild = false;
    ForEachElement(pattern, [&](const char16_t* p, const char16_t* end) {
        bool dotless = true;
        for (const char16_t* q = p; q < end; ++q) dotless = dotless && *q != u'.';
        // In an element with a '.', the first character is skipped, since the leading '*' of
        // "*.jpg" merely stands for the name; "*.?if" is still a wildcard. Without a '.', a lone
        // "*" counts too.
        wild = dotless ? HasWildcard(p, end) : (p != end && HasWildcard(p + 1, end));
        return false;
    });
    return wild;
}

bool PatternNamesExtensionW(const char16_t* pattern, const char16_t* ext, std::size_t n) {
    if (pattern == nullptr || ext == nullptr) return false;
    bool named = false;
    ForEachElement(pattern, [&](const char16_t* p, const char16_t* end) {
        // "*." then a tail without wildcards; the text after its last '.' is the extension.
        if (end - p >= 2 && p[0] == u'*' && p[1] == u'.' && !HasWildcard(p + 1, end)) {
            const char16_t* dot = end;
            // The loop needs no lower bound because p[1] is known to be a '.'. For "*.tar.gz" it
            // stops before "gz", so that element names gz and not tar.gz.
            while (*--dot != u'.') {}
            named = EqualNoCaseW(dot + 1, static_cast<std::size_t>(end - dot - 1), ext, n);
        }
        return !named;
    });
    return named;
}

int FindTypeOfNameW(const char16_t* const* patterns, int count, const char16_t* fileName) {
    const char16_t* ext = nullptr;
    std::size_t n = 0;
    if (patterns == nullptr || !NameExtension(fileName, &ext, &n)) return -1;
    for (int i = 0; i < count; ++i) {
        // The first match wins when several patterns name the extension; a null pattern names
        // nothing and is passed over.
        if (PatternNamesExtensionW(patterns[i], ext, n)) return i;
    }
    return -1;
}

int TypedExtensionSwitchW(const char16_t* const* patterns, int count, int chosen,
                          const char16_t* fileName) {
    const char16_t* ext = nullptr;
    std::size_t n = 0;
    if (patterns == nullptr || !NameExtension(fileName, &ext, &n)) return -1;
    // The chosen type is asked first. If types 0 and 2 both list jpg and 2 is chosen, "a.jpg"
    // keeps type 2; FindTypeOfNameW alone would answer 0.
    if (chosen >= 0 && chosen < count && PatternNamesExtensionW(patterns[chosen], ext, n))
        return -1;
    const int other = FindTypeOfNameW(patterns, count, fileName);
    return other == chosen ? -1 : other;
}

// --- What counts as an extension ----------------------------------------------------------

const char16_t* ExtensionDotW(const char16_t* path, const KnownExtensionsW& known) {
    // The result points into `path`, so callers use it for offsets only while that text lives. The
    // tests run from the text alone to the pattern list and last to the callback, which is asked
    // only when no pattern names the extension.
    const char16_t* dot = FileNameDotW(path);
    if (dot == nullptr || dot[1] == u'\0') return nullptr;
    const std::size_t n = Length(dot + 1);
    for (std::size_t i = 1; i <= n; ++i) {
        // A blank after the last '.' marks it as part of the name, as in "St. Ives harbour",
        // whatever the list or the callback would say.
        if (IsBlankW(dot[i])) return nullptr;
    }
    if (known.patterns != nullptr) {
        for (int i = 0; i < known.count; ++i) {
            if (PatternNamesExtensionW(known.patterns[i], dot + 1, n)) return dot;
        }
    }
    if (known.isRegistered != nullptr && known.isRegistered(dot, known.context)) return dot;
    return nullptr;
}

// --- The name field after a type change ---------------------------------------------------

FieldEditW EditFileNameW(const char16_t* name, const char16_t* pattern,
                         const KnownExtensionsW& known, std::u16string* out) {
    // An empty name stays empty rather than becoming a bare extension.
    if (name == nullptr || pattern == nullptr || *name == u'\0') return FieldEditW::Keep;
    if (IsWildcardPatternW(pattern)) return FieldEditW::Keep;
    const std::u16string field(name);
    const std::size_t nameAt = static_cast<std::size_t>(FileNameStartW(name) - name);
    const std::u16string fileName = field.substr(nameAt);
    bool kept = false;
    ForEachElement(pattern, [&](const char16_t* p, const char16_t* end) {
        const std::u16string listed = ElementTail(p, end);
        // `listed` includes its '.', so "myjpg" doesn't pass for a name ending in ".jpg". Empty
        // tails, from "*" or a trailing ';', are excluded because they would match every name.
        // Every element is tried, so "photo.JPEG" is kept under "*.jpg;*.jpeg".
        kept = !listed.empty() && EndsWithNoCase(fileName, listed);
        return !kept;
    });
    if (kept) return FieldEditW::Keep;
    const std::u16string ext = PatternExtensionW(pattern);
    if (ext.empty()) return FieldEditW::Keep;
    // A '.' of the name itself stays; a name that ends with its '.' gets the extension after it.
    const char16_t* dot = ExtensionDotW(name, known);
    // With "*.jpg" chosen and bmp known, "photo.bmp" is cut at its '.' and becomes "photo.jpg".
    // "logo v1.2", whose "2" is not known, keeps its full length and becomes "logo v1.2.jpg".
    std::size_t keep = dot != nullptr ? static_cast<std::size_t>(dot - name) : field.size();
    // `ext` brings its own '.', so the name's final one is dropped: "photo." becomes "photo.jpg",
    // not "photo..jpg".
    if (dot == nullptr && field.size() > nameAt && field.back() == u'.') --keep;
    const std::u16string result = field.substr(0, keep) + ext;
    if (result == field) return FieldEditW::Keep;
    if (out != nullptr) *out = result;
    return FieldEditW::Set;
}

std::u16string WithoutAppendedExtensionW(const std::u16string& path, const char16_t* typed,
                                         const KnownExtensionsW& known) {
    // Undoes a second extension added after a typed one: typed "photo.jpg" and path
    // "C:\a\photo.jpg.bmp" give "C:\a\photo.jpg". If the typed name has no known extension, the
    // added one is wanted and the path stays.
    if (typed == nullptr) return path;
    const std::u16string typedName(FileNameStartW(typed));
    // The extension test uses the cleaned name, since a trailing blank would otherwise hide the
    // extension from ExtensionDotW.
    const std::u16string cleaned = CleanPathW(typedName.c_str());
    if (typedName.empty() || ExtensionDotW(cleaned.c_str(), known) == nullptr) return path;
    const std::size_t nameAt =
        static_cast<std::size_t>(FileNameStartW(path.c_str()) - path.c_str());
    const std::u16string pathName = path.substr(nameAt);
    // The path's name must be the typed name, case included, then a '.' and at least one more
    // unit. The size test comes first so that the index in the last condition is within the text.
    if (pathName.size() <= typedName.size() + 1 ||
        pathName.compare(0, typedName.size(), typedName) != 0 ||
        pathName[typedName.size()] != u'.') {
        return path;
    }
    return path.substr(0, nameAt + typedName.size());
}

std::u16string CleanPathWithExtensionW(const std::u16string& path, const char16_t* pattern,
                                       const KnownExtensionsW& known) {
    const std::u16string cleaned = CleanPathW(path.c_str());
    if (*FileNameStartW(cleaned.c_str()) == u'\0' || pattern == nullptr ||
        IsWildcardPatternW(pattern)) {
        return cleaned;
    }
    const std::u16string ext = PatternExtensionW(pattern);
    if (ext.empty() || ExtensionDotW(cleaned.c_str(), known) != nullptr) return cleaned;
    // The extension goes onto the trimmed original, not onto `cleaned`. Once it is appended, its
    // '.' is the last one, so a blank before an earlier '.' survives: "a .b" becomes "a .b.jpg",
    // where `cleaned` would have given "a.b.jpg".
    std::size_t start = 0, end = path.size();
    while (start < end && IsBlankW(path[start])) ++start;
    while (end > start && IsBlankW(path[end - 1])) --end;
    std::u16string named = path.substr(start, end - start);
    if (!named.empty() && named.back() == u'.') named.pop_back();
    return CleanPathW((named + ext).c_str());
}

bool ResolvedPathCutW(const std::u16string& path, const char16_t* typed, std::size_t limit) {
    // A path shorter than `limit` can't have been cut by it, so differences in the name then have
    // another cause.
    if (typed == nullptr || path.size() < limit) return false;
    const std::u16string typedName(FileNameStartW(typed));
    const std::u16string pathName(FileNameStartW(path.c_str()));
    // A path name shorter than the typed one compares as different, which is the cut being looked
    // for. An empty typed name matches anything and gives false. The comparison is exact, case
    // included.
    return pathName.compare(0, typedName.size(), typedName) != 0;
}

// --- The length of the name field ---------------------------------------------------------------

std::size_t NameFieldLimitW(std::size_t maxPath, const char16_t* folder) {
    // One unit is reserved for the terminating NUL; the test keeps a `maxPath` of 0 from wrapping
    // around.
    const std::size_t limit = maxPath > 1 ? maxPath - 1 : 1;
    if (folder == nullptr || folder[0] == u'\0') return limit;
    std::size_t used = 0;
    while (folder[used] != u'\0') ++used;
    if (folder[used - 1] != u'\\') ++used;  // the '\' that joins the name to the folder
    // For `maxPath` 260 and the folder "C:\pics", `limit` is 259 and `used` is 7 + 1, which leaves
    // 251 units. The comparison comes before the subtraction, which would wrap for a folder longer
    // than the limit; the result is then 1.
    return used + 1 <= limit ? limit - used : 1;
}

namespace {

// The length of the first `n` units of `text`, one less when that would split a surrogate pair.
std::size_t WholeUnits(const std::u16string& text, std::size_t n) {
    if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    return n;
}

}  // namespace

std::u16string FitNameFieldW(const std::u16string& text, std::size_t maxUnits) {
    if (text.size() <= maxUnits) return text;
    const char16_t* dot = FileNameDotW(text.c_str());
    const std::size_t at = dot != nullptr ? static_cast<std::size_t>(dot - text.c_str()) : text.size();
    const std::size_t ext = text.size() - at;
    // "holiday.jpeg" cut to 8 units keeps ".jpeg" (5) and 3 units of the stem: "hol.jpeg". As the
    // text is longer than `maxUnits`, the stem kept always ends before the '.'. An extension that
    // fills the whole room is cut like any other text: "a.jpeg" in 5 units becomes "a.jpe".
    if (dot != nullptr && at > 0 && ext < maxUnits) {
        // Beside at least one unit of the stem: never a name of the extension alone.
        const std::size_t stem = WholeUnits(text, maxUnits - ext);
        if (stem > 0) return text.substr(0, stem) + text.substr(at);
    }
    return text.substr(0, WholeUnits(text, maxUnits));
}

// --- Numbers --------------------------------------------------------------------------------

namespace {

// The value of a decimal digit, ASCII or full-width (U+FF10 to U+FF19, what an input method in
// full-width mode types); -1 for any other character.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= 0xFF10 && c <= 0xFF19) return c - 0xFF10;
    return -1;
}

}  // namespace

bool ParseWholeNumberW(const char16_t* text, int min, int max, int* value) {
    if (text == nullptr) return false;
    const char16_t* p = text;
    while (IsBlankW(*p)) ++p;
    // At least one digit is required, so an empty text fails, and so does any sign, '+' included.
    if (DigitValue(*p) < 0) return false;
    long long v = 0;
    for (; DigitValue(*p) >= 0; ++p) {
        v = v * 10 + DigitValue(*p);
        // Testing after each digit keeps `v` at INT_MAX or below before the next multiplication,
        // so a digit run of any length can't overflow the long long.
        if (v > INT_MAX) return false;
    }
    while (IsBlankW(*p)) ++p;
    // Only blanks may follow the digits: " 12 " reads as 12, "12px" fails. `*value` is written
    // only on success.
    if (*p != u'\0' || v < min || v > max) return false;
    if (value != nullptr) *value = static_cast<int>(v);
    return true;
}

std::u16string DecimalW(int value) {
    const bool negative = value < 0;
    unsigned long long v =
        negative ? 0ull - static_cast<unsigned long long>(static_cast<long long>(value))
                 : static_cast<unsigned long long>(value);
    std::u16string digits;
    // The body runs at least once, so 0 gives "0" and not an empty text. Digits come out lowest
    // first, hence the insertion at the front.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v != 0);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

}  // namespace imagesave
