// The file name field after a change of file type: the rows that the platform-free tests run on
// the field edit itself and the dialog tests run on the real dialog. Plain data, no platform.
#pragma once

#include "ImageSaveRules.h"

namespace kit {

// The host's list the rows run with: its patterns name the extensions that the rows' names have.
inline constexpr char kFieldEditFilters[] =
    "Windows Bitmap|*.bmp|GIF|*.gif|JPEG|*.jpg;*.jpeg|Archive|*.tar.gz|All files|*.*|Anything|*||";

struct FieldEditRow {
    const char* name;     // the field's text before the change
    const char* pattern;  // the new filter's whole pattern
    const char* shown;    // the field afterwards
    imagesave::FieldEdit edit;
};

inline constexpr FieldEditRow kFieldEditRows[] = {
    {"photo.bmp", "*.gif", "photo.gif", imagesave::FieldEdit::SetTextAndSelect},
    {"photo.gif", "*.gif", "photo.gif", imagesave::FieldEdit::Keep},
    {"photo.GIF", "*.gif", "photo.gif",
     imagesave::FieldEdit::SetTextAndSelect},  // byte for byte, case included
    {"photo", "*.gif", "photo.gif", imagesave::FieldEdit::SetTextAndSelect},
    {"", "*.gif", ".gif", imagesave::FieldEdit::SetText},
    {"*.bmp", "*.gif", ".gif", imagesave::FieldEdit::SetText},
    // The extension's '.' is the file name's, never a folder's.
    {"C:\\my.dir\\photo", "*.gif", "C:\\my.dir\\photo.gif", imagesave::FieldEdit::SetTextAndSelect},
    {"C:\\my.dir\\", "*.gif", "C:\\my.dir\\.gif", imagesave::FieldEdit::SetTextAndSelect},
    // A list of patterns gives its first extension; a name with any of them stays.
    {"photo.bmp", "*.jpg;*.jpeg", "photo.jpg", imagesave::FieldEdit::SetTextAndSelect},
    {"photo.jpeg", "*.jpg;*.jpeg", "photo.jpeg", imagesave::FieldEdit::Keep},
    // A name that ends with the new extension stays.
    {"archive.tar.gz", "*.tar.gz", "archive.tar.gz", imagesave::FieldEdit::Keep},
    // Only an extension replaces: a '.' of the name itself stays.
    {"photo.final", "*.gif", "photo.final.gif", imagesave::FieldEdit::SetTextAndSelect},
    {"logo v1.2", "*.jpg;*.jpeg", "logo v1.2.jpg", imagesave::FieldEdit::SetTextAndSelect},
    // Wildcard patterns leave the name alone.
    {"photo.bmp", "*.*", "photo.bmp", imagesave::FieldEdit::Keep},
    {"photo.bmp", "*", "photo.bmp", imagesave::FieldEdit::Keep},
    {"", "*.*", "", imagesave::FieldEdit::Keep},
};

}  // namespace kit
