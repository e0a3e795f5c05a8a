// A name confirmed while a file type is chosen: the rows that the platform-free tests run on the
// rule that finds the type the name's extension names, and the dialog tests run on the real
// dialog (where the name is typed in the test's folder). Plain data, no platform.
#pragma once

namespace kit {

// Two entries share .tga (Targa comes first); the wildcard entry names nothing.
inline constexpr const char kTypedExtensionFilters[] =
    "Windows Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "Targa (*.tga)|*.tga|Truevision (*.vda;*.tga)|*.vda;*.tga|All files (*.*)|*.*||";
// The host's codes for them.
inline constexpr int kTypedExtensionCodes[] = {2, 6, 8, 3, 1, 0};

struct TypedExtensionRow {
    const char* name;    // typed: a file name, or a folder and a file name
    int chosen;          // the entry chosen when the name is confirmed
    int named;           // the entry the name's extension names; -1: none other than the chosen one
    const char* stored;  // the name handed back: a name without an extension gets the type's
};

// clang-format off
inline constexpr TypedExtensionRow kTypedExtensionRows[] = {
    {"picture.jpg", 0, 2, "picture.jpg"},
    {"PICTURE.JPG", 0, 2, "PICTURE.JPG"},           // without regard to case
    {"photo.jpeg", 0, 2, "photo.jpeg"},             // any extension of a pattern list
    {"picture.bmp", 0, -1, "picture.bmp"},          // the chosen type's own
    {"holiday.xyz", 0, -1, "holiday.xyz.bmp"},      // no type's, nor registered: no extension
    {"my.gif\\picture", 0, -1, "my.gif\\picture.bmp"},  // a folder's '.' is not the file name's
    {"picture.tga", 0, 3, "picture.tga"},           // two entries name it: the first
    {"picture.tga", 4, -1, "picture.tga"},          // the chosen one is the second of them
    {"picture.gif", 5, 1, "picture.gif"},           // a wildcard type chosen
};
// clang-format on

}  // namespace kit
