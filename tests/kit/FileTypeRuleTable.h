// The file-type rule's results by case, as data: for a code and the check states the rule starts
// from, the state of the size controls, the four depth buttons and Compressed, the percentage
// group and Transparent. Written from the table of results, not from the rule's code, so that the
// core tests and the random sessions on the real dialog judge the rule by something of their own.
// Platform-free, no test framework, nothing of the library.
#pragma once

#include <string>

namespace ruletable {

// The five buttons, in the order the rule reads them.
enum Button { k8, k16, k24, k32, kCompressed, kButtons };

// One row of the result table. Cells of the five buttons:
//   "EK" enabled, kept     "EC" enabled, checked    "EU" enabled, unchecked
//   "DK" disabled, kept    "DU" disabled, unchecked
//   "E8K" enabled if 8 bit was checked, else disabled; kept
struct Row {
    const char* name;
    bool sizeEnabled;             // 1001, 1002, 1008 to 1011; also: the code is active
    const char* cells[kButtons];  // 8, 16, 24, 32 bit, Compressed
    bool percentAllowed;
    bool groupOn;      // 1018, 1019, 1020, 1022 shown and enabled
    bool transparent;  // 1012 enabled
    bool sizeChecked;  // a size above the host's limits gets the large-image warning
};

inline const Row& RowFor(bool hasTable, int code, const bool before[kButtons]) {
    static const Row kInactive = {
        "no table, or code 0", false, {"DK", "DK", "DK", "DK", "DK"}, false, false, false, false};
    static const Row k2With32 = {
        "2, 32 bit checked", true, {"EK", "EK", "EC", "DU", "DU"}, false, false, false, true};
    static const Row k2No32 = {
        "2, 32 bit not checked", true, {"EK", "EK", "EK", "DU", "E8K"}, false, false, false, true};
    static const Row k3With16 = {
        "3, 16 bit checked", true, {"EK", "DU", "EC", "EK", "DU"}, false, false, false, true};
    static const Row k3No16 = {
        "3, 16 bit not checked", true, {"EK", "DU", "EK", "EK", "DU"}, false, false, false, true};
    static const Row k6 = {"6", true, {"EC", "DU", "DU", "DU", "DU"}, false, false, true, true};
    static const Row k7And10 = {"7, 10", true, {"EC", "DU", "DU", "DU", "DU"}, false, false,
                                false,   true};
    static const Row k8Compressed = {
        "8, Compressed checked", true, {"DU", "DU", "EC", "DU", "EC"}, true, true, false, true};
    static const Row k8Plain = {"8, Compressed not checked",
                                true,
                                {"DU", "DU", "EC", "DU", "EU"},
                                true,
                                false,
                                false,
                                true};
    static const Row k9 = {"9", true, {"EK", "DU", "EK", "DU", "DU"}, false, false, false, true};
    static const Row kOther = {
        "any other code", true, {"EK", "EK", "EK", "EK", "EK"}, false, false, false, false};

    if (!hasTable || code == 0) return kInactive;
    switch (code) {
    case 2:
        return before[k32] ? k2With32 : k2No32;
    case 3:
        return before[k16] ? k3With16 : k3No16;
    case 6:
        return k6;
    case 7:
    case 10:
        return k7And10;
    case 8:
        return before[kCompressed] ? k8Compressed : k8Plain;
    case 9:
        return k9;
    default:
        return kOther;
    }
}

// Whether a code's sizes are checked against the host's limits (the large-image warning): the
// column of the code's rows.
inline bool SizeChecked(int code) {
    static const bool none[kButtons] = {};
    return RowFor(true, code, none).sizeChecked;
}

// What the rule must leave.
struct Expected {
    const char* row;  // the row's name, for messages
    bool sizeEnabled;
    bool enabled[kButtons];
    bool checked[kButtons];
    bool percentAllowed;
    bool groupOn;
    bool transparent;
    bool clearCompressed;  // Compressed ends unchecked: the flag is cleared
};

// The row's cells for the states read before the rule.
inline Expected FromCells(const Row& row, const bool before[kButtons]) {
    Expected e{};
    e.row = row.name;
    e.sizeEnabled = row.sizeEnabled;
    for (int b = 0; b < kButtons; ++b) {
        const std::string cell = row.cells[b];
        e.enabled[b] = cell[0] == 'E';
        if (cell == "E8K") {
            e.enabled[b] = before[k8];
            e.checked[b] = before[b];
        } else if (cell[1] == 'K') {
            e.checked[b] = before[b];
        } else {
            e.checked[b] = cell[1] == 'C';
        }
    }
    e.percentAllowed = row.percentAllowed;
    e.groupOn = row.groupOn;
    e.transparent = row.transparent;
    e.clearCompressed = !e.checked[kCompressed];
    return e;
}

// Where an active code would leave no depth checked, the deepest enabled depth is checked.
inline void CheckADepth(Expected& e) {
    if (e.checked[k8] || e.checked[k16] || e.checked[k24] || e.checked[k32]) return;
    for (int b = k32; b >= k8; --b) {
        if (e.enabled[b]) {
            e.checked[b] = true;
            return;
        }
    }
}

// The row's cells for the states read before the rule; then, for an active code that would leave
// no depth checked, the deepest enabled depth is checked.
inline Expected Expect(bool hasTable, int code, const bool before[kButtons]) {
    const Row& row = RowFor(hasTable, code, before);
    Expected e = FromCells(row, before);
    if (row.sizeEnabled) CheckADepth(e);
    return e;
}

// The fixed-size rule's results (CImageSave, and imagesavew.dll with IMAGESAVE_FIXED_SIZE): the
// size never enabled, the percentage never shown, Transparent enabled, every check kept; the
// depths and Compressed enabled exactly for a code other than 0 (with a table), which also checks
// a depth where none is (every depth is enabled, so 32 bit). Whether the sizes are checked goes
// by the code alone (SizeChecked), not by these rows.
inline Expected ExpectFixed(bool hasTable, int code, const bool before[kButtons]) {
    static const Row kActive = {"fixed size, a code other than 0",
                                false,
                                {"EK", "EK", "EK", "EK", "EK"},
                                true,
                                false,
                                true,
                                false};
    static const Row kInactive = {"fixed size, no table, or code 0",
                                  false,
                                  {"DK", "DK", "DK", "DK", "DK"},
                                  false,
                                  false,
                                  true,
                                  false};
    const bool active = hasTable && code != 0;
    Expected e = FromCells(active ? kActive : kInactive, before);
    if (active) CheckADepth(e);
    e.clearCompressed = false;  // Compressed's check is left alone
    return e;
}

}  // namespace ruletable
