// Writes what the screen shows inside a window's rectangle to a 24-bit BMP file.
#pragma once

#include <windows.h>

#include <string>

namespace demo {

// Captures the screen area of the window (its frame included, cut to the screen) into `file`.
// Returns false, with the reason in `error`, when nothing could be written.
bool CaptureWindowToBmp(HWND hWnd, const std::string& file, std::string& error);

// True when the screen inside the window's rectangle shows anything but the dialog background
// (the button-face colour): the window has been drawn there.
bool ShowsOnScreen(HWND hWnd);

}  // namespace demo
