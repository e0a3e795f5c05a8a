// The file-type rule's table of results by case: for a code and the check states read before the
// rule, the state of every attribute control. The platform-free tests hold the rule itself to it
// for every code and check combination; the dialog tests hold the real controls to it when the
// dialog opens on a type. Plain data, no platform.
#pragma once

#include <cstring>

#include "ImageSaveRules.h"

namespace kit {

// One row of the result table. Cells of the five buttons:
//   "EK" enabled, kept     "EC" enabled, checked    "EU" enabled, unchecked
//   "DK" disabled, kept    "DU" disabled, unchecked
//   "E8K" enabled if 8 bit was checked, else disabled; kept
struct ResultRow {
    const char* name;
    bool sizeEnabled;
    const char* cells[imagesave::kAttributeButtons];   // 8, 16, 24, 32 bit, Compressed
    bool percentAllowed;
    bool groupOn;
    bool transparent;
};

inline constexpr ResultRow kInactive = {"no table, or code 0", false, {"DK", "DK", "DK", "DK", "DK"}, false, false, false};
inline constexpr ResultRow k2With32 = {"2, 32 bit checked", true, {"EK", "EK", "EC", "DU", "DU"}, false, false, false};
inline constexpr ResultRow k2No32 = {"2, 32 bit not checked", true, {"EK", "EK", "EK", "DU", "E8K"}, false, false, false};
inline constexpr ResultRow k3With16 = {"3, 16 bit checked", true, {"EK", "DU", "EC", "EK", "DU"}, false, false, false};
inline constexpr ResultRow k3No16 = {"3, 16 bit not checked", true, {"EK", "DU", "EK", "EK", "DU"}, false, false, false};
inline constexpr ResultRow k6 = {"6", true, {"EC", "DU", "DU", "DU", "DU"}, false, false, true};
inline constexpr ResultRow k7And10 = {"7, 10", true, {"EC", "DU", "DU", "DU", "DU"}, false, false, false};
inline constexpr ResultRow k8Compressed = {"8, Compressed checked", true, {"DU", "DU", "EC", "DU", "EC"}, true, true, false};
inline constexpr ResultRow k8Plain = {"8, Compressed not checked", true, {"DU", "DU", "EC", "DU", "EU"}, true, false, false};
inline constexpr ResultRow k9 = {"9", true, {"EK", "DU", "EK", "DU", "DU"}, false, false, false};
inline constexpr ResultRow kOther = {"any other code", true, {"EK", "EK", "EK", "EK", "EK"}, false, false, false};

inline const ResultRow& RowFor(bool hasTable, int code, const imagesave::CheckStates& s) {
    using namespace imagesave;
    if (!hasTable || code == 0) return kInactive;
    switch (code) {
    case 2: return s.checked[kDepth32] ? k2With32 : k2No32;
    case 3: return s.checked[kDepth16] ? k3With16 : k3No16;
    case 6: return k6;
    case 7: case 10: return k7And10;
    case 8: return s.checked[kCompressed] ? k8Compressed : k8Plain;
    case 9: return k9;
    default: return kOther;
    }
}

// What a cell gives for the states read before the rule.
inline void Cell(const char* cell, const imagesave::CheckStates& s, int button, bool* enabled, bool* checked) {
    const bool was = s.checked[button];
    *enabled = cell[0] == 'E';
    if (std::strcmp(cell, "E8K") == 0) {
        *enabled = s.checked[imagesave::kDepth8];
        *checked = was;
    } else if (cell[1] == 'K') {
        *checked = was;
    } else {
        *checked = cell[1] == 'C';
    }
}

// An active code never leaves every depth unchecked: the deepest enabled one is checked then.
inline void CheckADepth(bool active, bool enabled[], bool checked[]) {
    using namespace imagesave;
    if (!active) return;
    for (int b = kDepth8; b <= kDepth32; ++b) {
        if (checked[b]) return;
    }
    for (int b = kDepth32; b >= kDepth8; --b) {
        if (enabled[b]) {
            checked[b] = true;
            return;
        }
    }
}

// The whole expected state for a code and the check states before the rule.
struct Expected {
    const ResultRow* row;
    bool enabled[imagesave::kAttributeButtons];
    bool checked[imagesave::kAttributeButtons];
};

inline Expected ExpectedFor(bool hasTable, int code, const imagesave::CheckStates& s) {
    Expected e{&RowFor(hasTable, code, s), {}, {}};
    for (int b = 0; b < imagesave::kAttributeButtons; ++b) {
        Cell(e.row->cells[b], s, b, &e.enabled[b], &e.checked[b]);
    }
    CheckADepth(e.row->sizeEnabled, e.enabled, e.checked);
    return e;
}

}  // namespace kit
