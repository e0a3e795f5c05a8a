#include "DemoTypes.h"

#include <windows.h>

#include <cstdio>

namespace demo {

namespace {

// One entry of the host's file-type list: what the user sees, the pattern, and the file-type
// code that tells the save dialog which image attributes the format allows.
struct FileType {
    const char* description;
    const char* pattern;
    int code;
    bool described;  // a format the host describes to the modern dialog (not in the classes' list)
};

// GIF, JPEG, Targa and AVI take the codes whose rules fit them (6 alone allows Transparent, 8
// alone has a compression percentage). Windows Bitmap takes 2: 8, 16 and 24 bit, and run-length
// compression only for 8 bit. PNG takes 9: a palette or true colour image, always compressed,
// so there is no Compressed choice. A metafile is a vector format: no image attributes, code 0.
// The modern dialog also gets three formats that the host describes (MainFrame.cpp): TIFF, the
// WebP-like and the HDR-like one.
const FileType kFileTypes[] = {
    {"Windows Bitmap (*.bmp)", "*.bmp", 2, false},
    {"GIF (*.gif)", "*.gif", 6, false},
    {"JPEG (*.jpg)", "*.jpg", 8, false},
    {"PNG (*.png)", "*.png", 9, false},
    {"Targa (*.tga)", "*.tga", 3, false},
    {"AVI (*.avi)", "*.avi", 10, false},
    {"Windows Metafile (*.wmf)", "*.wmf", 0, false},
    {"TIFF (*.tif)", "*.tif;*.tiff", kTiffCode, true},
    {"WebP (*.webp)", "*.webp", kWebpCode, true},
    {"Radiance HDR (*.hdr)", "*.hdr", kHdrCode, true},
};
const int kFileTypeCount = static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0]);

// How the compression value reads for a file-type code: "75 percent", "on" or "off".
std::string DescribeCompression(int compress, int fileType) {
    if (fileType == 8) return std::to_string(compress) + " percent";
    if (fileType == kWebpCode)
        return compress ? "lossy, " + std::to_string(compress) + " percent" : "off (lossless)";
    if (compress == 0) return "off";
    if (compress == 1) return "on";
    return "on (" + std::to_string(compress) + ")";
}

}  // namespace

int* FileTypeCodes() {
    static int codes[sizeof kFileTypes / sizeof kFileTypes[0]];
    int n = 0;
    for (int i = 0; i < kFileTypeCount; ++i)
        if (!kFileTypes[i].described) codes[n++] = kFileTypes[i].code;
    return codes;
}

std::string FilterText() {
    std::string text;
    for (int i = 0; i < kFileTypeCount; ++i) {
        if (kFileTypes[i].described) continue;
        text += kFileTypes[i].description;
        text += '|';
        text += kFileTypes[i].pattern;
        text += '|';
    }
    text += '|';
    return text;
}

std::string FileTypeName(int code) {
    for (int i = 0; i < kFileTypeCount; ++i)
        if (kFileTypes[i].code == code) return kFileTypes[i].description;
    return std::string();
}

std::vector<WideFileType> WideFileTypes() {
    std::vector<WideFileType> list;
    for (int i = 0; i < kFileTypeCount; ++i)
        list.push_back({WideFromAnsi(kFileTypes[i].description),
                        WideFromAnsi(kFileTypes[i].pattern), kFileTypes[i].code});
    return list;
}

std::wstring ExtensionOf(const std::wstring& path) {
    const std::wstring::size_type slash = path.find_last_of(L"\\/:");
    const std::wstring::size_type dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return path.substr(dot + 1);
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], n,
                            nullptr, nullptr);
    return utf8;
}

std::wstring WideFromAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string Ansi(const std::wstring& text) {
    if (text.empty()) return std::string();
    // UTF-8 holds every character; the platform takes neither best-fit flags nor a default
    // character for it, and refuses a lone surrogate with WC_ERR_INVALID_CHARS.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, flags, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, utf8 ? nullptr : &lossy);
    if (n <= 0 || lossy) return std::string();
    std::string ansi(n, '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), static_cast<int>(text.size()), &ansi[0], n,
                        nullptr, nullptr);
    return ansi;
}

std::string ExtensionOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of("\\/:");
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

void AspectTerms(int width, int height, unsigned int& x, unsigned int& y) {
    x = y = 0;
    if (width <= 0 || height <= 0) return;
    unsigned int a = static_cast<unsigned int>(width);
    unsigned int b = static_cast<unsigned int>(height);
    while (b != 0) {
        const unsigned int r = a % b;
        a = b;
        b = r;
    }
    x = static_cast<unsigned int>(width) / a;
    y = static_cast<unsigned int>(height) / a;
}

std::string Describe(const SaveOutcome& o) {
    const char* result = o.result == 1 ? "IDOK" : o.result == 2 ? "IDCANCEL" : nullptr;
    std::string text;
    text += "dialog:      " + o.dialog + "\n";
    text += "result:      " + (result ? std::string(result) : std::to_string(o.result)) + "\n";
    text += "path:        " + Utf8(o.path) + "\n";
    text += "size:        " + std::to_string(o.width) + " x " + std::to_string(o.height) + "\n";
    text += "depth:       " + std::to_string(o.bitDepth) + " bit\n";
    text += "compression: " + DescribeCompression(o.compress, o.fileType) + "\n";
    text += "transparent: " + std::string(o.transparent ? "yes" : "no") + "\n";
    std::string name = FileTypeName(o.fileType);
    text += "file type:   " + std::to_string(o.fileType) + (name.empty() ? "" : " (" + name + ")") +
            "\n";
    return text;
}

EncoderSettings ChooseEncoder(int fileType, int depth, int compress, int transparent) {
    EncoderSettings e;
    switch (fileType) {
    case 2:  // Windows Bitmap: every depth; the 16-bit one is 5-5-5
        e.format = ImageFormat::Bmp;
        e.pixels = depth == 8    ? PixelLayout::Indexed8
                   : depth == 16 ? PixelLayout::Bgr555
                   : depth == 32 ? PixelLayout::Bgr32
                                 : PixelLayout::Bgr24;
        if (compress && depth == 8)
            e.note = "the codecs write no run-length bitmaps: written uncompressed";
        break;
    case 6:  // GIF: a palette of up to 256 colours
        e.format = ImageFormat::Gif;
        e.pixels = PixelLayout::Indexed8;
        e.transparentEntry = transparent != 0;
        if (depth != 8) e.note = "GIF holds a palette only: written 8 bit";
        break;
    case 8:  // JPEG: true colour; the percentage is the quality, uncompressed the best one
        e.format = ImageFormat::Jpeg;
        e.pixels = PixelLayout::Bgr24;
        e.quality = compress > 0 ? (compress > 100 ? 100 : compress) / 100.0f : 1.0f;
        if (depth != 24) e.note = "JPEG is written 24 bit";
        break;
    case 9:  // PNG: palette, true colour or true colour with alpha; always compressed
        e.format = ImageFormat::Png;
        e.pixels = depth == 8    ? PixelLayout::Indexed8
                   : depth == 32 ? PixelLayout::Bgra32
                                 : PixelLayout::Bgr24;
        if (depth == 16) e.note = "PNG has no 16-bit colour of 5 bits a channel: written 24 bit";
        break;
    case kTiffCode:  // TIFF: a palette, true colour, or true colour with alpha; LZW when compressed
        e.format = ImageFormat::Tiff;
        e.pixels = depth == 8    ? PixelLayout::Indexed8
                   : depth == 32 ? PixelLayout::Bgra32
                                 : PixelLayout::Bgr24;
        e.transparentPaper = depth == 32 && transparent != 0;
        e.lzw = compress != 0;
        if (depth == 16) e.note = "TIFF is written 24 bit for 16 bit";
        break;
    case kWebpCode:
        e.note = "this platform has no WebP encoder: nothing written";
        break;
    case kHdrCode:
        e.note = "this platform has no Radiance HDR encoder: nothing written";
        break;
    default:  // Targa, AVI, the metafile: no encoder among the platform's codecs
        e.note = "the platform's imaging codecs cannot write this type: nothing written";
        break;
    }
    return e;
}

int CompressValue(int fileType, bool compressed, int percent) {
    if (fileType == 8) return percent;
    if (fileType == kWebpCode) return compressed ? percent : 0;
    return compressed ? 1 : 0;
}

const char* FormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Bmp:
        return "BMP";
    case ImageFormat::Gif:
        return "GIF";
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Tiff:
        return "TIFF";
    default:
        return "";
    }
}

const char* LayoutName(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Indexed8:
        return "8bppIndexed";
    case PixelLayout::Bgr555:
        return "16bppBGR555";
    case PixelLayout::Bgr24:
        return "24bppBGR";
    case PixelLayout::Bgr32:
        return "32bppBGR";
    default:
        return "32bppBGRA";
    }
}

}  // namespace demo
