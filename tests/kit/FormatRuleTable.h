// The rule of a file-type code that the host describes (depths offered, the depths with which
// Compressed and Transparent can be changed, the percentage and size-check flags), as the tests
// judge it: a model written from the rule's own sentences, and a table of worked cases with their
// results written out. The core tests hold the library's rule to both, the tests on the real
// modern dialog and the random sessions hold the dialog to them; the core tests also hold the
// model to the cases. Platform-free, no test framework, nothing of the library.
#pragma once

#include <vector>

namespace formattable {

inline constexpr int kDepths[4] = {8, 16, 24, 32};

// A depth's bit in a description (IMAGESAVE_DEPTH_8 to _32): 0 for another number.
inline constexpr unsigned Bit(int depth) {
    return depth == 8    ? 0x01u
           : depth == 16 ? 0x02u
           : depth == 24 ? 0x04u
           : depth == 32 ? 0x08u
                         : 0u;
}
inline constexpr unsigned kPercent = 0x0001u;    // IMAGESAVE_FORMAT_PERCENT
inline constexpr unsigned kSizeCheck = 0x0002u;  // IMAGESAVE_FORMAT_SIZE_CHECK

// The fields of a description, as the host fills them.
struct Format {
    int fileType;
    unsigned depths;
    unsigned compressedDepths;
    unsigned transparentDepths;
    unsigned flags;
};

// What the dialog shows before the rule runs: the depth in the box, Compressed and Transparent.
struct State {
    int depth;
    bool compressed;
    bool transparent;
};

// What the rule must leave.
struct Expected {
    bool attributes;           // depths described: the depth box usable
    bool sizeEnabled;          // the size editable
    std::vector<int> offered;  // the box's items (every depth, in a disabled box, without depths)
    int depth;                 // the one shown
    bool compressedEnabled, compressed;
    bool percentShown;
    bool transparentEnabled, transparent;
    bool sizeChecked;  // sizes above the limits get the large-image warning
};

// The rule, sentence by sentence. With no depths every image control is disabled and keeps its
// state, as for code 0. Otherwise the box offers exactly the described depths and shows the
// current one when offered, else the deepest offered; Compressed can be changed only with a depth
// of its set and is unchecked and disabled with any other; the percentage shows while Compressed
// is checked, with the percentage flag; Transparent can be changed only with a depth of its set,
// else it is unchecked and disabled; the size check comes with its flag; the size is editable
// unless the dialog has a fixed size.
inline Expected Expect(const Format& f, const State& before, bool fixedSize = false) {
    Expected e{};
    e.attributes = f.depths != 0;
    if (!e.attributes) {
        e.offered.assign(kDepths, kDepths + 4);
        e.depth = before.depth;
        e.compressed = before.compressed;
        e.transparent = before.transparent;
        return e;
    }
    e.sizeEnabled = !fixedSize;
    for (int d : kDepths)
        if ((f.depths & Bit(d)) != 0) e.offered.push_back(d);
    e.depth = (f.depths & Bit(before.depth)) != 0 ? before.depth : e.offered.back();
    e.compressedEnabled = (f.compressedDepths & Bit(e.depth)) != 0;
    e.compressed = e.compressedEnabled && before.compressed;
    e.percentShown = (f.flags & kPercent) != 0 && e.compressed;
    e.transparentEnabled = (f.transparentDepths & Bit(e.depth)) != 0;
    e.transparent = e.transparentEnabled && before.transparent;
    e.sizeChecked = (f.flags & kSizeCheck) != 0;
    return e;
}

// ---- worked cases ---------------------------------------------------------------------------

inline constexpr unsigned k8 = 0x01u, k16 = 0x02u, k24 = 0x04u, k32 = 0x08u, kAll = 0x0Fu;

// One case: a description and the state before, and the results written out. Cells of Compressed
// and Transparent: "EC" enabled, checked; "EU" enabled, unchecked; "DC" disabled, checked;
// "DU" disabled, unchecked.
struct Row {
    const char* name;
    Format format;  // its code is the row's own
    State before;
    unsigned offered;  // the depths in the box; 0: a disabled box with every depth
    int depth;         // shown after
    const char* compressed;
    bool percentShown;
    const char* transparent;
    bool sizeChecked;
};

// clang-format off
inline const Row kRows[] = {
    // name, format (code, depths, Compressed's, Transparent's, flags),
    //     before (depth, Compressed, Transparent),
    //     after: offered, depth, Compressed, percentage shown, Transparent, size checked
    // No depths: as code 0, whatever else is described.
    {"NoDepths",                                {101, 0, 0, 0, 0},
        {32, true, true},    0, 32, "DC", false, "DC", false},
    {"NoDepthsBothFlags",                       {101, 0, 0, 0, kPercent | kSizeCheck},
        {24, true, false},   0, 24, "DC", false, "DU", false},
    // Each depth alone; the one shown moves to it, and what it lacks is unchecked.
    {"Only8Bit",                                {101, k8, 0, 0, 0},
        {24, false, false},  k8, 8, "DU", false, "DU", false},
    {"Only16Bit",                               {101, k16, 0, 0, 0},
        {8, true, true},     k16, 16, "DU", false, "DU", false},
    {"Only24Bit",                               {101, k24, 0, 0, 0},
        {32, false, false},  k24, 24, "DU", false, "DU", false},
    {"Only32Bit",                               {101, k32, 0, 0, 0},
        {8, false, true},    k32, 32, "DU", false, "DU", false},
    // The current depth where offered, else the deepest offered (code 3 takes 24 for 16 bit).
    {"CurrentDepthOffered",                     {101, k8 | k24 | k32, 0, 0, 0},
        {24, false, false},  k8 | k24 | k32, 24, "DU", false, "DU", false},
    {"CurrentDepthNotOfferedTakesTheDeepest",   {101, k8 | k24 | k32, 0, 0, 0},
        {16, false, false},  k8 | k24 | k32, 32, "DU", false, "DU", false},
    {"DeepestOfferedBelowTheCurrent",           {101, k8 | k16, 0, 0, 0},
        {32, false, false},  k8 | k16, 16, "DU", false, "DU", false},
    {"EveryDepth",                              {101, kAll, 0, 0, 0},
        {16, false, false},  kAll, 16, "DU", false, "DU", false},
    // Compressed with the depths of its set only (code 2 keeps a disabled one checked).
    {"CompressedWithItsDepthKeptChecked",       {101, kAll, k8, 0, 0},
        {8, true, false},    kAll, 8, "EC", false, "DU", false},
    {"CompressedWithItsDepthKeptUnchecked",     {101, kAll, k8, 0, 0},
        {8, false, false},   kAll, 8, "EU", false, "DU", false},
    {"CompressedWithAnotherDepthUnchecked",     {101, kAll, k8, 0, 0},
        {24, true, false},   kAll, 24, "DU", false, "DU", false},
    {"CompressedFollowsTheDepthTheRuleChose",   {101, k8 | k24, k24, 0, 0},
        {16, true, false},   k8 | k24, 24, "EC", false, "DU", false},
    {"CompressedWithEveryDepth",                {101, kAll, kAll, 0, 0},
        {16, true, false},   kAll, 16, "EC", false, "DU", false},
    // The percentage: its flag, and Compressed checked.
    {"PercentWhileCompressed",                  {101, k24, k24, 0, kPercent},
        {24, true, false},   k24, 24, "EC", true, "DU", false},
    {"PercentHiddenWhileNotCompressed",         {101, k24, k24, 0, kPercent},
        {24, false, false},  k24, 24, "EU", false, "DU", false},
    {"PercentHiddenWhereCompressedCannotChange", {101, k24 | k32, k24, 0, kPercent},
        {32, true, false},   k24 | k32, 32, "DU", false, "DU", false},
    {"PercentFlagWithoutCompressedDepths",      {101, k24, 0, 0, kPercent},
        {24, true, false},   k24, 24, "DU", false, "DU", false},
    {"CompressedWithoutPercentFlag",            {101, k24, k24, 0, 0},
        {24, true, false},   k24, 24, "EC", false, "DU", false},
    // Transparent with the depths of its set only.
    {"TransparentWithItsDepthKeptChecked",      {101, k24 | k32, 0, k32, 0},
        {32, false, true},   k24 | k32, 32, "DU", false, "EC", false},
    {"TransparentWithItsDepthKeptUnchecked",    {101, k24 | k32, 0, k32, 0},
        {32, false, false},  k24 | k32, 32, "DU", false, "EU", false},
    {"TransparentWithAnotherDepthUnchecked",    {101, k24 | k32, 0, k32, 0},
        {24, false, true},   k24 | k32, 24, "DU", false, "DU", false},
    {"TransparentFollowsTheDepthTheRuleChose",  {101, k8 | k32, 0, k32, 0},
        {24, false, true},   k8 | k32, 32, "DU", false, "EC", false},
    // The size check: its flag alone, and with the rest.
    {"SizeCheckAlone",                          {101, k24, 0, 0, kSizeCheck},
        {24, false, false},  k24, 24, "DU", false, "DU", true},
    {"EverythingWithEveryDepth",                {101, kAll, kAll, kAll, kPercent | kSizeCheck},
        {8, true, true},     kAll, 8, "EC", true, "EC", true},
    // The sample host's formats: TIFF, WebP-like, HDR-like.
    {"TiffLike",                                {101, k8 | k24 | k32, k8 | k24 | k32, k32, 0},
        {16, true, true},    k8 | k24 | k32, 32, "EC", false, "EC", false},
    {"WebpLike24Bit",                           {101, k24 | k32, k24 | k32, k32, kPercent},
        {24, true, true},    k24 | k32, 24, "EC", true, "DU", false},
    {"WebpLike32Bit",                           {101, k24 | k32, k24 | k32, k32, kPercent},
        {32, true, true},    k24 | k32, 32, "EC", true, "EC", false},
    {"HdrLike",                                 {101, k32, 0, 0, kSizeCheck},
        {8, true, false},    k32, 32, "DU", false, "DU", true},
};
// clang-format on

// A row's results in the model's terms, without a fixed size.
inline Expected RowResult(const Row& row) {
    Expected e{};
    e.attributes = row.offered != 0;
    e.sizeEnabled = e.attributes;
    for (int d : kDepths)
        if (row.offered == 0 || (row.offered & Bit(d)) != 0) e.offered.push_back(d);
    e.depth = row.depth;
    e.compressedEnabled = row.compressed[0] == 'E';
    e.compressed = row.compressed[1] == 'C';
    e.percentShown = row.percentShown;
    e.transparentEnabled = row.transparent[0] == 'E';
    e.transparent = row.transparent[1] == 'C';
    e.sizeChecked = row.sizeChecked;
    return e;
}

}  // namespace formattable
