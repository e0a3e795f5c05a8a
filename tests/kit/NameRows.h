// The name table: names with and without an extension (dates, initials, versions, blanks, listed
// and registered extensions, patterns of several dots, folders with dots), what counts as each
// one's extension, the name after a change of file type and the name handed back after a
// confirmation. The rows that the platform-free tests run on the rules (ANSI and UTF-16) and the
// dialog tests run on the real dialogs of both DLLs. Plain data, no platform.
#pragma once

namespace kit {

// The host's list, in the classes' form and entry by entry for imagesavew.dll, and its codes.
inline constexpr char kNameFilters[] =
    "Windows Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|Archive (*.tar.gz)|*.tar.gz|"
    "All files (*.*)|*.*||";
inline constexpr const char* kNameDescriptions[] = {"Windows Bitmap (*.bmp)", "JPEG (*.jpg)",
                                                    "Archive (*.tar.gz)", "All files (*.*)"};
inline constexpr const char* kNamePatterns[] = {"*.bmp", "*.jpg", "*.tar.gz", "*.*"};
inline constexpr int kNameCodes[] = {2, 8, 1, 0};
inline constexpr int kNameBitmap = 0;  // the entry chosen before the type change
inline constexpr int kNameJpeg = 1;    // the entry chosen by it, and at the confirmation
// The one extension the platform has registered for these rows (the dialog tests register it for
// their run; no other registered one appears in the rows).
inline constexpr char kRegisteredExtension[] = ".xyz";
// The folder with a dot in the rows with a folder (made in the test's folder).
inline constexpr char kDottedFolder[] = "my.dir";

template <class Char>
struct BasicNameRow {
    const Char* name;       // typed: a file name, or kDottedFolder, '\' and a file name
    const Char* extension;  // its extension, from the '.'; empty: it has none
    const Char* changed;    // the name after Windows Bitmap, then JPEG was chosen
    const Char* saved;      // handed back, confirmed with JPEG chosen (then again on switchesTo)
    int switchesTo;   // the entry the classes' confirmation chooses first, staying open; -1: none
    int switchesToW;  // the same in imagesavew.dll, whose typed extension is the text after the
                      // name's last '.' alone: "gz" names "*.tar.gz" there
};
using NameRow = BasicNameRow<char>;
using NameRowW = BasicNameRow<char16_t>;

// clang-format off
inline constexpr NameRow kNameRows[] = {
    // Dates, places, versions and initials: the '.' belongs to the name.
    {"Foto 02.01.2027", "", "Foto 02.01.2027.jpg", "Foto 02.01.2027.jpg", -1, -1},
    {"St. Ives harbour", "", "St. Ives harbour.jpg", "St. Ives harbour.jpg", -1, -1},
    {"logo v1.2", "", "logo v1.2.jpg", "logo v1.2.jpg", -1, -1},
    {"J.R.R. Tolkien", "", "J.R.R. Tolkien.jpg", "J.R.R. Tolkien.jpg", -1, -1},
    {"photo.final", "", "photo.final.jpg", "photo.final.jpg", -1, -1},  // neither listed nor registered
    {"plainname", "", "plainname.jpg", "plainname.jpg", -1, -1},
    {"sketch.j pg", "", "sketch.j pg.jpg", "sketch.j pg.jpg", -1, -1},  // a blank after the '.'
    // Listed extensions, in any case; of "*.tar.gz" its last part too.
    {"scan 2027.01.02.bmp", ".bmp", "scan 2027.01.02.jpg", "scan 2027.01.02.bmp", 0, 0},
    {"version 2.0.1.jpg", ".jpg", "version 2.0.1.jpg", "version 2.0.1.jpg", -1, -1},
    {"scan 2027.01.02.BMP", ".BMP", "scan 2027.01.02.jpg", "scan 2027.01.02.BMP", 0, 0},
    {"backup.gz", ".gz", "backup.jpg", "backup.gz", -1, 2},
    {"archive.tar.gz", ".gz", "archive.tar.jpg", "archive.tar.gz", 2, 2},
    // A registered extension.
    {"holiday.xyz", ".xyz", "holiday.jpg", "holiday.xyz", -1, -1},
    {"Foto 02.01.xyz", ".xyz", "Foto 02.01.jpg", "Foto 02.01.xyz", -1, -1},
    // Blanks the clean-up removes are no part of the extension.
    {"photo .jpg", ".jpg", "photo .jpg", "photo.jpg", -1, -1},
    {"Foto 02.01 .2027", "", "Foto 02.01 .2027.jpg", "Foto 02.01 .2027.jpg", -1, -1},
    // A folder's '.' is never the file name's.
    {"my.dir\\photo", "", "my.dir\\photo.jpg", "my.dir\\photo.jpg", -1, -1},
    {"my.dir\\logo v1.2", "", "my.dir\\logo v1.2.jpg", "my.dir\\logo v1.2.jpg", -1, -1},
    {"my.dir\\holiday.xyz", ".xyz", "my.dir\\holiday.jpg", "my.dir\\holiday.xyz", -1, -1},
};

// Names outside the Western code page, for the UTF-16 rules and imagesavew.dll.
inline constexpr NameRowW kNameRowsW[] = {
    {u"Αθήνα 02.01.2027", u"", u"Αθήνα 02.01.2027.jpg", u"Αθήνα 02.01.2027.jpg", -1, -1},
    {u"кот v1.2", u"", u"кот v1.2.jpg", u"кот v1.2.jpg", -1, -1},
    {u"写真.2027", u"", u"写真.2027.jpg", u"写真.2027.jpg", -1, -1},
    {u"写真.XYZ", u".XYZ", u"写真.jpg", u"写真.XYZ", -1, -1},  // registered, in any case
    {u"γάτα.Bmp", u".Bmp", u"γάτα.jpg", u"γάτα.Bmp", 0, 0},
};
// clang-format on

}  // namespace kit
