// Platform-free rules of the image save dialog: filter-list walks, the file-type
// rule, the compression result, the size link, the path check and clean-up and the
// file name field edit. Nothing here calls the platform; character stepping in a
// multibyte code page takes the code page's lead bytes as an argument (a double-byte
// code page's lead-byte test, IsDBCSLeadByte on Windows and a table in tests, or UTF-8).
#pragma once

#include <cstddef>
#include <string>

namespace imagesave {

// The lead bytes of the active code page: how many bytes make the character that starts at a
// byte. The rules step with it, so that no search, step or cut splits a character.
// - Single-byte (nullptr): every byte is a character.
// - Double-byte (a lead-byte test): a lead byte and the byte after it, whatever that is, unless it
//   is the NUL.
// - UTF-8 (Utf8(), code page 65001): a well-formed sequence of two, three or four bytes, a lead
//   byte 0xC2 to 0xF4 and its continuation bytes 0x80 to 0xBF as UTF-8 allows them (no overlong
//   forms, surrogates or code points above U+10FFFF); every other byte is a character of its own.
//   No byte below 0x80 is ever part of a longer character.
class LeadByteFn {
public:
    using DoubleByteTest = bool (*)(unsigned char);

    constexpr LeadByteFn() noexcept : m_utf8(false), m_isLead(nullptr) {}
    constexpr LeadByteFn(std::nullptr_t) noexcept : LeadByteFn() {}
    constexpr LeadByteFn(DoubleByteTest isLead) noexcept : m_utf8(false), m_isLead(isLead) {}
    static constexpr LeadByteFn Utf8() noexcept { return LeadByteFn(true); }

    // The bytes of the character at p: 0 at the terminator; never past it.
    std::size_t CharLength(const char* p) const {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0) return 0;
        if (m_utf8) return c < 0x80 ? 1 : Utf8Length(p);
        return m_isLead != nullptr && m_isLead(c) && p[1] != '\0' ? 2 : 1;
    }
    // The double-byte code page's test; nullptr for a single-byte code page and for UTF-8.
    DoubleByteTest DoubleByte() const { return m_isLead; }
    bool IsUtf8() const { return m_utf8; }
    // A multibyte code page: double-byte or UTF-8.
    explicit operator bool() const { return m_utf8 || m_isLead != nullptr; }

private:
    constexpr explicit LeadByteFn(bool utf8) noexcept : m_utf8(utf8), m_isLead(nullptr) {}
    static std::size_t Utf8Length(const char* p);

    bool m_utf8;
    DoubleByteTest m_isLead;
};

// --- Multibyte text -------------------------------------------------------------
bool IsBlank(unsigned char c);                           // space, \t, \n, \v, \f, \r
const char* NextChar(const char* p, LeadByteFn isLead);  // over one character; never past the NUL
const char* FindFirstChar(const char* s, char c, LeadByteFn isLead);  // nullptr if none
const char* FindLastChar(const char* s, char c, LeadByteFn isLead);   // nullptr if none
// The bytes of the longest start of `s` that ends on a character boundary and has at most
// `maxBytes` bytes: where a text is cut, no character is split. 0 for nullptr.
std::size_t PrefixLength(const char* s, std::size_t maxBytes, LeadByteFn isLead);

// --- Filter list ----------------------------------------------------------------
// `list` is NUL-separated description/pattern pairs ended by an empty string.
int FindExtensionInFilter(const char* list, const char* extension, LeadByteFn isLead);
// The number of entries the common dialog shows for the list: the pairs up to the first empty
// description; a last description without its pattern counts as one. 0 for nullptr.
int FilterEntryCount(const char* list);
// Never nullptr: a pointer into the list, or a static empty text.
const char* FindFilterByIndex(const char* list, int index, LeadByteFn isLead);
// The whole pattern of filter `index` (FindFilterByIndex is it without its first character);
// never nullptr: a pointer into the list, or a static empty text where that walk ends.
const char* FindPatternByIndex(const char* list, int index, LeadByteFn isLead);
// Extension of a file name (from its last '.'), nullptr for a NULL name or one without '.'.
const char* FileNameExtension(const char* fileName, LeadByteFn isLead);
// Filter the dialog opens with: 0 when the name is NULL, has no '.', or no pair names it.
int InitialFilter(const char* list, const char* fileName, LeadByteFn isLead);
// Whether any pair (the first included) has the extension part .gif, .avi or .jpg.
bool NamesExtendedType(const char* list, LeadByteFn isLead);
// Default extension of filter `index`: the text after the last '.' of its pattern
// (without the first character); nullptr when that text holds no '.'.
const char* DefaultExtension(const char* list, int index, LeadByteFn isLead);

// --- File-type rule -------------------------------------------------------------
enum AttributeButton { kDepth8, kDepth16, kDepth24, kDepth32, kCompressed, kAttributeButtons };

struct CheckStates {
    bool checked[kAttributeButtons];  // 8, 16, 24, 32 bit, Compressed, as read before the rule
};

struct RuleResult {
    bool sizeEnabled;  // 1001, 1002, 1008 to 1011
    bool enabled[kAttributeButtons];
    bool checked[kAttributeButtons];
    bool percentAllowed;  // the code allows a percentage
    bool
        percentGroupOn;  // allowed and Compressed ends checked: 1018, 1019, 1020, 1022 shown and enabled
    bool transparentEnabled;  // table present and code 6
    bool clearCompressed;     // Compressed ends unchecked: the flag is cleared
    bool clearTransparent;    // Transparent ends unchecked (a described format's rule only)
};

// hasTable false: no code (inactive). `code` is ignored then. An active code leaves a depth
// checked: where none would be, the deepest enabled one.
RuleResult FileTypeRule(bool hasTable, int code, const CheckStates& before);
// The plain variant: depth buttons, Compressed and the percentage controls enabled
// exactly when active; the size controls never.
bool IsActive(bool hasTable, int code);
// The fixed-size rule (CImageSave, and imagesavew.dll with IMAGESAVE_FIXED_SIZE): the size
// controls never enabled; every depth, Compressed and the percentage controls enabled exactly
// when active (percentAllowed), the percentage never shown (percentGroupOn false: the class leaves
// it hidden as its template has it); the checks as they were, but for 32 bit checked when an
// active code finds no depth checked; Transparent and Compressed's check left alone
// (transparentEnabled true, clearCompressed false).
RuleResult FixedSizeRule(bool hasTable, int code, const CheckStates& before);

// The code at `index` of the host's table into `code` (may be nullptr): false (no code) without a
// table, for a negative index and for one at or past `count`, the number of entries of the
// file-type list (count -1: the list is not known, the index is trusted).
bool FileTypeCode(const int* table, int index, int count, int* code);

// Codes whose sizes are checked against the limits when the name is accepted.
bool ChecksSizeLimits(int code);

// --- Formats the host describes ---------------------------------------------------------
// The depths of a description, one bit each.
enum : unsigned {
    kDepthBit8 = 0x01u,
    kDepthBit16 = 0x02u,
    kDepthBit24 = 0x04u,
    kDepthBit32 = 0x08u,
    kEveryDepthBit = 0x0Fu
};
// The flags of a description.
enum : unsigned {
    kFormatPercent = 0x0001u,    // the percentage shows while Compressed is checked
    kFormatSizeCheck = 0x0002u,  // sizes above the limits get the large-image warning
};

// What a host tells of a file-type code: the depths it offers, those with which Compressed and
// Transparent can be changed, and the flags.
struct FormatDescription {
    int fileType;
    unsigned depths;
    unsigned compressedDepths;
    unsigned transparentDepths;
    unsigned flags;
};

// Why a description cannot be taken (kFormatOk: it can).
enum class FormatProblem {
    kFormatOk,
    kUnknownDepth,
    kCompressedNotOffered,
    kTransparentNotOffered
};
FormatProblem CheckFormat(const FormatDescription& format);

// The first of `count` descriptions for `fileType`; nullptr when none describes it.
const FormatDescription* FindFormat(const FormatDescription* formats, std::size_t count,
                                    int fileType);

// The rule of a described code. No depths: every control disabled, every check kept, as for code
// 0. Otherwise the size enabled; the depths offered enabled, the others disabled and unchecked;
// the current depth (the deepest checked) stays checked when offered, else the deepest offered
// is checked; Compressed can be changed (enabled, kept) only with a depth of compressedDepths,
// else it is disabled and unchecked; the percentage allowed with kFormatPercent, shown while
// Compressed is checked; Transparent enabled with a depth of transparentDepths, else disabled
// and unchecked (clearTransparent).
RuleResult FormatRule(const FormatDescription& format, const CheckStates& before);
// Whether the sizes are checked against the limits: kFormatSizeCheck on a format with depths.
bool ChecksSizeLimits(const FormatDescription& format);
// The built-in code's rule in the form of a description, where that form gives the same results
// for every state with one depth checked (but for Transparent's check, which the built-in rules
// never change): codes 0, 6, 7, 8, 9, 10 and the codes of the default row. False for 2 and 3,
// whose rules keep a disabled Compressed checked (2) or move 16 bit to 24 rather than the
// deepest depth (3).
bool BuiltInFormat(int code, FormatDescription* format);

// --- Options --------------------------------------------------------------------
int LimitPercent(int percent);  // to 0..100
// GetImageCompress: 0 when not compressed; the percentage for code 8; else the flag.
int CompressResult(int compressed, bool hasTable, int code, int percent);

// --- Size link ------------------------------------------------------------------
// sscanf "%d" from the start of `text`; false when no integer can be read (then
// `*value` is left alone). A digit run beyond the int range reads as INT_MAX/INT_MIN.
bool ReadSizeText(const char* text, int* value);
// Partner value: value * numerator / denominator in 64-bit integers, truncated toward
// zero; 0 when the numerator or the denominator is 0; clamped to the int range.
int AspectPartner(unsigned numerator, unsigned denominator, int value);

// --- File names in paths -----------------------------------------------------------
// Where the file name of a path starts: after its last '\' or '/', or after the ':' of a
// drive ("C:photo"); the path itself when it has none. nullptr for nullptr.
const char* FileNameStart(const char* path, LeadByteFn isLead);
// The last '.' of the file name of a path (never one of a folder name); nullptr if none.
const char* FileNameDot(const char* path, LeadByteFn isLead);

// --- What counts as an extension ----------------------------------------------------
// The platform's answer whether it has an extension registered: `dotExtension` is the file name's
// text from its last '.' (".2027"), `context` what the caller put beside the function. On Windows
// it is whether the key HKEY_CLASSES_ROOT\.x exists.
using ExtensionRegisteredFn = bool (*)(const char* dotExtension, void* context);

// What makes the text after a file name's last '.' its extension: the host's filter list (the
// pairs FindPatternByIndex reaches; nullptr: none) and the platform's registrations (nullptr:
// nothing is registered).
struct KnownExtensions {
    const char* list;
    ExtensionRegisteredFn isRegistered;
    void* context;
};

// The '.' of the file name's extension: its last '.' (never a folder's) when the text after it is
// not empty, holds no blank and is named by an element "*.x" of a pattern of the list (without
// regard to case, of single-byte letters; of an element of several dots, its last part: "gz" of
// "*.tar.gz"; an element with '*' or '?' after its first character names nothing) or registered
// by the platform. nullptr otherwise: that '.' belongs to the name ("Foto 02.01.2027", "St. Ives
// harbour", "logo v1.2"), which has no extension.
const char* ExtensionDot(const char* path, const KnownExtensions& known, LeadByteFn isLead);
// The path as CleanPath leaves it, and with `defaultExtension` (without its '.', as
// DefaultExtension gives it) after its file name when that has no extension (ExtensionDot of the
// cleaned path); a name that ends with its '.' gets it after that '.'. The extension is appended to
// the path with its ends trimmed, before the rest of the clean-up: the blanks before it go, a blank
// before a '.' of the name itself stays ("Foto 02.01 .2027.jpg"). Nothing is appended to an empty
// file name, nor for a default extension that is nullptr, empty or holds '*' or '?' (a wildcard
// type).
std::string CleanPathWithExtension(const char* path, const char* defaultExtension,
                                   const KnownExtensions& known, LeadByteFn isLead);
// Whether a path handed over lost the end of the name typed into the field `fieldText`: the path
// is `fullLength` bytes or longer (the buffer it came in was full) and its file name, cleaned,
// does not start with the file name of the field's text, cleaned, compared without regard to case
// (of single-byte letters). A field without a file name tells nothing.
bool ResolvedPathCut(const char* path, const char* fieldText, std::size_t fullLength,
                     LeadByteFn isLead);

// --- File name acceptance ---------------------------------------------------------
// Unsigned comparisons; a limit of 0 means no limit.
bool IsLargeImage(int width, int height, unsigned maxWidth, unsigned maxHeight);
// Explorer-style form and length check on the untrimmed path of `length` bytes.
bool PathFormOk(const char* path, std::size_t length);
// Trim the ends, the blanks after the last '\' and those before the file name's last '.'.
std::string CleanPath(const char* path, LeadByteFn isLead);

// --- File name field --------------------------------------------------------------
// Keep: the field stays as it is. SetText: the field gets the bare extension, with the caret
// before it. SetTextAndSelect: the field gets the edited name, the focus and a whole selection.
enum class FieldEdit { Keep, SetText, SetTextAndSelect };
// The extension a filter's pattern gives a file name: the pattern's first element (up to ';')
// without its first character (".jpg" for "*.jpg;*.jpeg").
std::string PatternExtension(const char* pattern, LeadByteFn isLead);
// Whether the pattern matches any name: its first element holds '*' or '?' after its first
// character, or it has no '.' and holds one ("*.*", "*", "*.?if").
bool IsWildcardPattern(const char* pattern, LeadByteFn isLead);
// The new text of the file name field after the type with the whole `pattern` (as
// FindPatternByIndex gives it) was chosen. A wildcard pattern keeps the field. An empty field, or
// one that starts with '*', gets the bare extension. A name whose file name ends with an
// extension of the pattern's list is kept; otherwise the file name's extension (ExtensionDot by
// `known`) is replaced by the first extension of the list; a name without one gets that extension
// appended (after its '.' when it ends with one). Field text read up to 1023 bytes; `out` receives
// the new text when the result is not Keep; it never exceeds 1023 bytes (cut on a character
// boundary). A `fieldLimit` below that (the field's own) makes the new text fit it as FitNameField
// does, the new extension kept whole.
FieldEdit EditFileNameField(const char* text, const char* pattern, const KnownExtensions& known,
                            std::string* out, LeadByteFn isLead, std::size_t fieldLimit = 1023);

// --- File name field limit ----------------------------------------------------------
// The most bytes the file name field takes: one less than the host's file buffer of `maxFile`
// bytes, 260 at most (0: 260); and when the current `folder` is known (not nullptr or empty), no
// more than what still fits after it and its '\'. Never below 1.
std::size_t NameFieldLimit(unsigned long maxFile, const char* folder, LeadByteFn isLead);
// `text` cut to at most `maxBytes` bytes on a character boundary. When the file name has an
// extension (from its last '.') that leaves room for some of the text before it, the extension
// stays whole and the text before it is cut; otherwise the end goes.
std::string FitNameField(const char* text, std::size_t maxBytes, LeadByteFn isLead);

// --- Typed extension and file type -------------------------------------------------
// The filter whose pattern list names the extension of the file name of `path` (the text after
// the file name's last '.', never a folder's), compared without regard to case (of single-byte
// letters only) with each element of each filter's pattern: "*.jpg;*.jpeg" names jpg and jpeg, an
// element of several dots ("*.tar.gz") a file name that ends with them. An element with '*' or
// '?' after its first character, or without a '.' there, names nothing. -1 when the name has no
// extension, when no filter names it, or when filter `current` does (the name and the chosen type
// agree); otherwise the first filter that names it. The filters are the pairs FindPatternByIndex
// reaches.
int FilterNamedByFileName(const char* list, int current, const char* path, LeadByteFn isLead);

}  // namespace imagesave
