/*
 * Searches the tables twice per wanted language, exact then primary, so an earlier wish's near
 * match beats a later wish's exact one.
 */
#include "LanguageChoice.h"

namespace imagesave {

LanguageId ChooseLanguage(const LanguageId* wanted, std::size_t wantedCount,
                          const LanguageId* tables, std::size_t tableCount, LanguageId fallback) {
    for (std::size_t w = 0; w < wantedCount; ++w) {
        const LanguageId id = wanted[w];
        if (PrimaryLanguage(id) == 0) continue;
        for (std::size_t t = 0; t < tableCount; ++t) {
            if (tables[t] == id) return id;
        }
        // With tables 0x0409 and 0x0407, a wanted 0x0C07 has primary 0x07 and gets 0x0407.
        for (std::size_t t = 0; t < tableCount; ++t) {
            if (PrimaryLanguage(tables[t]) == PrimaryLanguage(id)) return tables[t];
        }
    }
    return fallback;
}

}  // namespace imagesave
