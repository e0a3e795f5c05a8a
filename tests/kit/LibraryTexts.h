// Texts of the library's resources (English) and of the sample satellite's (German) that the tests
// look for, in UTF-8: the messages the dialog shows and a label of its templates.
#ifndef IMAGESAVE_TESTS_LIBRARYTEXTS_H
#define IMAGESAVE_TESTS_LIBRARYTEXTS_H

namespace texts {

// IDS_FILENAME_TOO_LONG and its caption IDS_FILENAME_ERROR
inline constexpr char kFileNameTooLong[] =
    "File name is too long. Please enter in a shorter filename";
inline constexpr char kFileNameError[] = "Filename Error";
inline constexpr char kGermanFileNameTooLong[] =
    "Der Dateiname ist zu lang. Bitte geben Sie einen k\xC3\xBCrzeren Dateinamen ein";

// IDS_LARGE_IMAGE_WARNING and its caption IDS_RESOURCE_WARNING
inline constexpr char kLargeImageWarning[] =
    "Warning:  Saving files of large dimensions requires more memory and can stress the system. "
    "You can reduce the memory required by entering smaller settings for image width and height "
    "or by decreasing the color depth setting.  It is strongly recommended that you save your "
    "project as an .kvx file before saving at this size.";
inline constexpr char kResourceWarning[] = "System Resource Warning";

// IDC_256_COLOR
inline constexpr char k256Color[] = "256 Color (8 bit)";
inline constexpr char kGerman256Color[] = "256 Farben (8 Bit)";

}  // namespace texts

#endif
