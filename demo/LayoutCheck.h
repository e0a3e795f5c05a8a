// Whether a dialog's layout shows its controls whole at the DPI it runs at: each control inside
// the client area of every window it sits in, and its text within the room it has in its font.
// What the platform then draws of a text that has room is its own business (Wine 8's classic check
// box, without the common controls 6, cuts a disabled text by a pixel at 96 DPI); that a
// screenshot shows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace demo {

// One control's room and what it needs, in pixels.
struct ControlFit {
    std::string name;  // its text (or class) and id, for a report
    int needWidth = 0;
    int roomWidth = 0;
    int needHeight = 0;
    int roomHeight = 0;
    bool inside = true;  // within the client area of each of its parents up to `dialog`
    bool Fits() const { return inside && needWidth <= roomWidth && needHeight <= roomHeight; }
};

// The fit of each of `controls` (children of `dialog` at any depth; NULL ones are passed over).
// Texts are measured as the control draws them: a static text wrapped to its width unless it is a
// single line, a check box or radio button and a push button with its glyph and margins as the
// platform tells them (BCM_GETIDEALSIZE of the common controls 6; a button without them is not
// measured), a group box's caption with a character of room at each end, an edit's text within
// its margins.
std::vector<ControlFit> MeasureFits(HWND dialog, const std::vector<HWND>& controls);

}  // namespace demo
