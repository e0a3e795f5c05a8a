// Platform-free rules of the image save dialog on UTF-16 text (imagesavew.dll): the path
// clean-up, the file name's extension, the pattern lists of the filter entries, the type a typed
// extension names, the name field after a type change, and the whole numbers of the edit boxes.
// char16_t text, no Windows header; a wchar_t text of Windows is passed as char16_t.
//
// Extensions are compared without regard to case by simple one-to-one folding: ASCII A-Z, the
// Latin-1 capitals U+00C0-U+00DE (not U+00D7), Greek U+0391-U+03A9 (not U+03A2) and Cyrillic
// U+0400-U+042F fold to their small letters; nothing else folds (no special casing, no
// normalisation), so the comparison is symmetric and the same for every locale.
#pragma once

#include <cstddef>
#include <string>

namespace imagesave {

// --- Characters -------------------------------------------------------------------
bool IsBlankW(char16_t c);       // the blanks of the classes: space, \t, \n, \v, \f, \r
char16_t FoldCaseW(char16_t c);  // the folding above
// Equal without regard to case (FoldCaseW on every unit), over n and m units.
bool EqualNoCaseW(const char16_t* a, std::size_t n, const char16_t* b, std::size_t m);

// --- File names in paths ------------------------------------------------------------
// Where the file name of a path starts: after its last '\' or '/', or after the ':' of a drive
// ("C:photo"); the path itself when it has none. nullptr for nullptr.
const char16_t* FileNameStartW(const char16_t* path);
// The last '.' of the file name of a path (never one of a folder); nullptr when none.
const char16_t* FileNameDotW(const char16_t* path);
// Trim the ends, the blanks after the last '\' and those before the file name's last '.';
// folders keep their blanks and dots. Empty for nullptr.
std::u16string CleanPathW(const char16_t* path);

// --- Pattern lists ------------------------------------------------------------------
// The extension a type gives a file name: its pattern's first element (up to ';') without its
// first character (".jpg" for "*.jpg;*.jpeg"); empty when that does not start with '.' ("bmp").
std::u16string PatternExtensionW(const char16_t* pattern);
// Whether the pattern's first element matches any name ("*.*", "*", "*.?if").
bool IsWildcardPatternW(const char16_t* pattern);
// Whether an element of the pattern list ends in the extension `ext` (the text after a name's
// last '.', n units), without regard to case: an element "*.X" or "*.Y.X" whose text after its
// last '.' is X and holds no '*' or '?'. Wildcard elements name no extension.
bool PatternNamesExtensionW(const char16_t* pattern, const char16_t* ext, std::size_t n);
// The index of the first of `count` patterns that names the extension of `fileName` (the text
// after the last '.' of its file name part), -1 when none does or the name has none.
int FindTypeOfNameW(const char16_t* const* patterns, int count, const char16_t* fileName);
// The entry a confirmed name switches to: the first entry that names the name's extension when
// the chosen one (`chosen`, 0-based) does not; -1 to stay with the chosen entry.
int TypedExtensionSwitchW(const char16_t* const* patterns, int count, int chosen,
                          const char16_t* fileName);

// --- What counts as an extension ----------------------------------------------------------
// The platform's answer whether it has an extension registered: `dotExtension` is the file name's
// text from its last '.' (".2027"), `context` what the caller put beside the function. On Windows
// it is whether the key HKEY_CLASSES_ROOT\.x exists.
using ExtensionRegisteredFnW = bool (*)(const char16_t* dotExtension, void* context);

// What makes the text after a file name's last '.' its extension: the patterns of the host's
// entries (`count` of them; nullptr: none) and the platform's registrations (nullptr: nothing is
// registered).
struct KnownExtensionsW {
    const char16_t* const* patterns;
    int count;
    ExtensionRegisteredFnW isRegistered;
    void* context;
};

// The '.' of the file name's extension: its last '.' (never a folder's) when the text after it is
// not empty, holds no blank and is named by an element of a pattern (PatternNamesExtensionW: "gz"
// of "*.tar.gz" too) or registered by the platform. nullptr otherwise: that '.' belongs to the
// name ("Foto 02.01.2027", "St. Ives harbour", "logo v1.2"), which has no extension.
const char16_t* ExtensionDotW(const char16_t* path, const KnownExtensionsW& known);

// --- The name field after a type change ---------------------------------------------------
enum class FieldEditW { Keep, Set };
// The new name for the file type with `pattern`: a wildcard pattern, an empty name, or a file
// name that already ends with an extension of the list (without regard to case), or a pattern
// that gives no extension, keeps it; otherwise the file name's extension (ExtensionDotW by `known`)
// is replaced by the pattern's first extension; a name without one gets that extension appended
// (after its '.' when it ends with one).
FieldEditW EditFileNameW(const char16_t* name, const char16_t* pattern,
                         const KnownExtensionsW& known, std::u16string* out);

// The path the dialog resolved for the typed name, without an extension the dialog appended to
// a name that has one already (as the classes keep it: only a name without an extension gets the
// type's): when the file name of `typed`, cleaned, has an extension (ExtensionDotW by `known`),
// and the file name of `path` is the file name of `typed` followed by a '.' and more, that part
// goes. Otherwise the path as it is: an extension appended to a name without one stays.
std::u16string WithoutAppendedExtensionW(const std::u16string& path, const char16_t* typed,
                                         const KnownExtensionsW& known);

// The path as CleanPathW leaves it, and with the first extension of `pattern` (PatternExtensionW)
// after its file name when that has no extension (ExtensionDotW of the cleaned path); a name that
// ends with its '.' gets it after that '.'. As the classes append theirs: to the path with its ends
// trimmed, before the rest of the clean-up. Nothing is appended to an empty file name, for a
// wildcard pattern, nor for one that gives no extension.
std::u16string CleanPathWithExtensionW(const std::u16string& path, const char16_t* pattern,
                                       const KnownExtensionsW& known);

// Whether the path the dialog resolved for the typed name lost its end: it is `limit` units or
// longer and its file name does not start with the typed one (the dialog cuts what it resolves to
// its buffer, one short of MAX_PATH on Wine 8).
bool ResolvedPathCutW(const std::u16string& path, const char16_t* typed, std::size_t limit);

// --- The length of the name field ---------------------------------------------------------------
// The most characters the name field may hold so that the path made of it fits what a path handed
// back can hold (maxPath - 1 units): a name typed without a folder is joined to `folder` with a
// '\' (none after a folder that ends with one, a drive's root). At least 1; maxPath - 1 for an
// empty or null folder. The field cannot tell a whole path from a bare name, so a whole path
// gets the same limit.
std::size_t NameFieldLimitW(std::size_t maxPath, const char16_t* folder);
// The text cut to at most maxUnits units: the end of the stem goes first, the extension (from the
// file name's last '.') stays whole where it fits beside at least one unit of the stem, else the
// text's start is kept; a surrogate pair is never split.
std::u16string FitNameFieldW(const std::u16string& text, std::size_t maxUnits);

// --- Numbers --------------------------------------------------------------------------------
// A whole number in [min, max]: optional blanks, decimal digits, optional blanks. A digit is an
// ASCII one or a full-width one (U+FF10 to U+FF19), also mixed. False for anything else (empty, a
// sign, letters, a value out of range); *value is set only on success.
bool ParseWholeNumberW(const char16_t* text, int min, int max, int* value);
std::u16string DecimalW(int value);

}  // namespace imagesave
