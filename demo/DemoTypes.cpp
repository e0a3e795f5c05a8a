#include "DemoTypes.h"

#include <cstdio>

namespace demo {

namespace {

// One entry of the host's file-type list: what the user sees, the pattern, and the file-type
// code that tells the save dialog which image attributes the format allows.
struct FileType {
    const char* description;
    const char* pattern;
    int code;
};

// GIF, JPEG, Targa and AVI take the codes whose rules fit them (6 alone allows Transparent, 8
// alone has a compression percentage). Windows Bitmap takes 2: 8, 16 and 24 bit, and run-length
// compression only for 8 bit. PNG takes 9: a palette or true colour image, always compressed,
// so there is no Compressed choice. A metafile is a vector format: no image attributes, code 0.
const FileType kFileTypes[] = {
    {"Windows Bitmap (*.bmp)", "*.bmp", 2},
    {"GIF (*.gif)", "*.gif", 6},
    {"JPEG (*.jpg)", "*.jpg", 8},
    {"PNG (*.png)", "*.png", 9},
    {"Targa (*.tga)", "*.tga", 3},
    {"AVI (*.avi)", "*.avi", 10},
    {"Windows Metafile (*.wmf)", "*.wmf", 0},
};
const int kFileTypeCount = static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0]);

// How the compression value reads for a file-type code: "75 percent", "on" or "off".
std::string DescribeCompression(int compress, int fileType)
{
    if (fileType == 8)
        return std::to_string(compress) + " percent";
    if (compress == 0)
        return "off";
    if (compress == 1)
        return "on";
    return "on (" + std::to_string(compress) + ")";
}

} // namespace

int* FileTypeCodes()
{
    static int codes[sizeof kFileTypes / sizeof kFileTypes[0]];
    for (int i = 0; i < kFileTypeCount; ++i)
        codes[i] = kFileTypes[i].code;
    return codes;
}

std::string FilterText()
{
    std::string text;
    for (int i = 0; i < kFileTypeCount; ++i) {
        text += kFileTypes[i].description;
        text += '|';
        text += kFileTypes[i].pattern;
        text += '|';
    }
    text += '|';
    return text;
}

std::string FileTypeName(int code)
{
    for (int i = 0; i < kFileTypeCount; ++i)
        if (kFileTypes[i].code == code)
            return kFileTypes[i].description;
    return std::string();
}

std::string ExtensionOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of("\\/:");
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

void AspectTerms(int width, int height, unsigned int& x, unsigned int& y)
{
    x = y = 0;
    if (width <= 0 || height <= 0)
        return;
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

std::string Describe(const SaveOutcome& o)
{
    const char* result = o.result == 1 ? "IDOK" : o.result == 2 ? "IDCANCEL" : nullptr;
    std::string text;
    text += "dialog:      " + o.dialog + "\n";
    text += "result:      " + (result ? std::string(result) : std::to_string(o.result)) + "\n";
    text += "path:        " + o.path + "\n";
    text += "size:        " + std::to_string(o.width) + " x " + std::to_string(o.height) + "\n";
    text += "depth:       " + std::to_string(o.bitDepth) + " bit\n";
    text += "compression: " + DescribeCompression(o.compress, o.fileType) + "\n";
    text += "transparent: " + std::string(o.transparent ? "yes" : "no") + "\n";
    std::string name = FileTypeName(o.fileType);
    text += "file type:   " + std::to_string(o.fileType) + (name.empty() ? "" : " (" + name + ")") + "\n";
    return text;
}

} // namespace demo
