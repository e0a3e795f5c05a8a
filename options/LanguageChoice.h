// The language of a library's texts, as a rule over language identifiers: the first wanted
// language that the library has a table of, its own table first and else another of its primary
// language (German of Austria reads the German of Germany), else a fallback. No Windows header;
// the identifiers are Windows' (LANGID: the primary language in the low 10 bits, the sublanguage
// above).
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagesave {

using LanguageId = std::uint16_t;

constexpr LanguageId PrimaryLanguage(LanguageId id) { return static_cast<LanguageId>(id & 0x3FF); }

// The table for `wanted` (in order of preference; 0 entries stand for nothing) among `tables`:
// for each wanted language in turn, the table of exactly that language, else the first table of
// its primary language; `fallback` when no wanted language has one. A wanted language whose
// primary language is neutral (0) matches no table.
LanguageId ChooseLanguage(const LanguageId* wanted, std::size_t wantedCount,
                          const LanguageId* tables, std::size_t tableCount, LanguageId fallback);

}  // namespace imagesave
