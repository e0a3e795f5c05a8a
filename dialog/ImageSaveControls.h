// The attribute controls of the templates, in the groups the dialog classes work on them.
#ifndef IMAGESAVE_IMAGESAVECONTROLS_H
#define IMAGESAVE_IMAGESAVECONTROLS_H

#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

namespace controls {

// The five buttons of the file-type rule, in the rule's order: the depth buttons (8, 16, 24, 32
// bit), then Compressed.
inline constexpr int kRuleButtonIds[imagesave::kAttributeButtons] = {
    IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR, IDC_TRUE_COLOR32, IDC_COMPRESSED};
// The bits each depth button stands for.
inline constexpr int kDepthButtons = imagesave::kDepth32 + 1;
inline constexpr int kDepthBits[kDepthButtons] = {8, 16, 24, 32};

// The size edits and their labels.
inline constexpr int kSizeIds[] = {IDC_IMAGE_WIDTH,  IDC_IMAGE_HEIGHT, IDC_WIDTH_LABEL,
                                   IDC_HEIGHT_LABEL, IDC_WIDTH_UNITS,  IDC_HEIGHT_UNITS};

// The percentage group, in the order it is shown or hidden and enabled.
inline constexpr int kPercentIds[] = {IDC_COMPRESS_LABEL, IDC_PERCENT_LABEL, IDC_COMPRESS_PERCENT,
                                      IDC_COMPRESS_SLIDER};

// The labels and the controls they name (a label stands right before its control at run time).
struct Labelled {
    int label;
    int control;
};
inline constexpr Labelled kLabelled[] = {{IDC_WIDTH_LABEL, IDC_IMAGE_WIDTH},
                                         {IDC_HEIGHT_LABEL, IDC_IMAGE_HEIGHT},
                                         {IDC_COMPRESS_LABEL, IDC_COMPRESS_PERCENT}};

// The controls that begin a group at run time. The arrow keys move the focus among the controls of
// a group, labels too, and in the templates a label begins the group of the depth buttons (in the
// explorer style once the labels stand before their controls) or of Compressed and 32 bit (old
// style). With these no label shares a group with a depth button or Compressed, and the radio
// buttons that uncheck one another stay those of the templates.
inline constexpr int kGroupStarts[] = {IDC_256_COLOR, IDC_COMPRESSED};

}  // namespace controls

#endif  // IMAGESAVE_IMAGESAVECONTROLS_H
