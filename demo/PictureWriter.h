// The sample host's picture and its files: the drawing, written with the platform's imaging
// codecs (the Windows Imaging Component) in the layout the host chose, and files read back with
// the codecs' decoders.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "DemoTypes.h"

namespace demo {

// The drawing is made at this size; other sizes are scaled from it.
inline constexpr int kDrawingWidth = 640;
inline constexpr int kDrawingHeight = 480;

// Draws the picture into the rectangle (0, 0, width, height) of the device context.
void DrawPicture(HDC dc, int width, int height);

// What was written for one save.
struct WrittenFile {
    bool written = false;
    std::wstring path;  // the exact path, in UTF-16
    EncoderSettings settings;
    int width = 0;
    int height = 0;
    bool transparent = false;  // the file has a transparent palette entry, or paper of alpha 0
    unsigned long long bytes = 0;
    std::vector<std::string> notes;  // what the host or the codecs did otherwise than asked
    std::string error;               // why nothing was written
};

// Writes the drawing, scaled to width by height, to `path` with the settings. The file is
// written beside the target under a temporary name and then put in its place, so that a failed
// write leaves an existing file as it was.
WrittenFile WritePicture(const std::wstring& path, int width, int height,
                         const EncoderSettings& settings);
// The same for a path in the ANSI code page (as the classes' dialogs give it back).
WrittenFile WritePicture(const std::string& path, int width, int height,
                         const EncoderSettings& settings);

// A file as the codecs' decoder reads it.
struct DecodedFile {
    bool ok = false;
    std::string error;
    std::string format;       // "BMP", "GIF", "JPEG", "PNG", "TIFF" or the container's GUID
    std::string pixelFormat;  // as LayoutName names it, or the GUID of another one
    int width = 0;
    int height = 0;
    // A GIF whose graphic control extension names a transparent entry, or a 32bppBGRA file whose
    // top left pixel (the paper) has alpha 0.
    bool transparent = false;
    int compression = 0;  // TIFF: the Compression tag of the first image (1 none, 5 LZW)
    unsigned long long bytes = 0;
};

DecodedFile ReadBack(const std::wstring& path);

// The lines the window and standard output show for a save: path, format, size, pixel format,
// bytes and the notes.
std::string DescribeWritten(const WrittenFile& file);

// The problems found when the file on disk is read back and compared with what the dialog gave
// back (format and pixel format by the encoder settings, the size); empty when they agree. What
// a known platform does not do (Wine 8's TIFF encoder writes no compression) goes to `limits`
// instead, with a "LIMIT:" before it.
std::vector<std::string> CheckWritten(const WrittenFile& file,
                                      std::vector<std::string>* limits = nullptr);

}  // namespace demo
