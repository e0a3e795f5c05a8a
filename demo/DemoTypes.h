// The sample host's file types, the picture it works on, and the text that tells what a save
// dialog gave back.
#pragma once

#include <string>
#include <vector>

namespace demo {

// The codes of the formats that the sample host describes to the modern dialog itself (the
// classes know only the codes of their table): TIFF, which the platform's codecs write, and two
// that they cannot write here, a WebP-like and an HDR-like one.
inline constexpr int kTiffCode = 101;
inline constexpr int kWebpCode = 102;
inline constexpr int kHdrCode = 103;

// The file-type table handed to the classes' dialogs, one code per filter entry. It is the host's
// and must outlive every dialog object that uses it.
int* FileTypeCodes();

// The classes' filter list in the class library's form: "description|pattern|...||".
std::string FilterText();

// The description of the file type with this code; "" when no entry has it.
std::string FileTypeName(int code);

// The same list entry by entry in UTF-16, for the C interface of the modern dialog, with the
// described formats after the table's.
struct WideFileType {
    std::wstring description;
    std::wstring pattern;
    int code;
};
std::vector<WideFileType> WideFileTypes();

// The picture of the sample host: its attributes go into the dialog and, after a confirmed
// save, come back from it.
struct Picture {
    int width = 640;
    int height = 480;
    int bitDepth = 24;
    int compressed = 1;
    int transparent = 0;
    int percent = 100;  // the modern dialog's percentage (the classes keep their own)
    std::wstring path = L"picture.bmp";  // exact; the classes' dialogs get it in the ANSI code page
};

// The extension of a path without its dot ("bmp" for "C:\pics\a.bmp"); "" when the file name
// has none.
std::string ExtensionOf(const std::string& path);
std::wstring ExtensionOf(const std::wstring& path);

// UTF-8 for printing a UTF-16 path or text.
std::string Utf8(const std::wstring& text);
// A text of the ANSI code page in UTF-16, and back; Ansi gives "" when a character has no
// exact form in the code page.
std::wstring WideFromAnsi(const std::string& text);
std::string Ansi(const std::wstring& text);

// The smallest terms of the ratio width : height (4 : 3 for 640 by 480); 0 : 0 when either is
// not positive.
void AspectTerms(int width, int height, unsigned int& x, unsigned int& y);

// What a save dialog gave back.
struct SaveOutcome {
    std::string dialog;  // the menu command that opened it
    int result = 0;      // IDOK or IDCANCEL
    std::wstring path;   // exact (from the classes: their ANSI path, converted)
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int compress = 0;  // a percentage for file-type code 8, else the compression flag
    int transparent = 0;
    int fileType = -1;
};

// One "name: value" line per returned value, each ended by a line feed.
std::string Describe(const SaveOutcome& outcome);

// What the host's encoder writes.
enum class ImageFormat { None, Bmp, Gif, Jpeg, Png, Tiff };
enum class PixelLayout { Indexed8, Bgr555, Bgr24, Bgr32, Bgra32 };

struct EncoderSettings {
    ImageFormat format = ImageFormat::None;  // None: the codecs cannot write the type
    PixelLayout pixels = PixelLayout::Bgr24;
    float quality = 1.0f;           // JPEG: the encoder's ImageQuality, 0 to 1
    bool transparentEntry = false;  // GIF: the paper colour is a transparent palette entry
    bool transparentPaper = false;  // 32bppBGRA: the paper's pixels get alpha 0
    bool lzw = false;               // TIFF: TiffCompressionMethod LZW (else none)
    std::string note;               // what the host did differently from the dialog's answer
};

// The encoder settings for the dialog's answers: the file-type code, the depth (GetBitDepth: the
// depth checked when the name was accepted), GetImageCompress and GetTransparent.
EncoderSettings ChooseEncoder(int fileType, int depth, int compress, int transparent);

// The compression value of the modern dialog's answers as the classes give it: the percentage
// for JPEG's code, and for the WebP-like one when compressed (lossy); else the flag.
int CompressValue(int fileType, bool compressed, int percent);

// "BMP", "GIF", ...; "" for None.
const char* FormatName(ImageFormat format);
// "8bppIndexed", "16bppBGR555", "24bppBGR", "32bppBGR", "32bppBGRA".
const char* LayoutName(PixelLayout layout);

}  // namespace demo
