// Texts of the library's resources (English) and of the sample satellite's (German) that several tests
// look for, in UTF-8.
#ifndef IMAGESAVE_TESTS_LIBRARYTEXTS_H
#define IMAGESAVE_TESTS_LIBRARYTEXTS_H

namespace restest {

// IDS_FILENAME_TOO_LONG
inline constexpr char kFileNameTooLong[] = "File name is too long. Please enter in a shorter filename";
inline constexpr char kGermanFileNameTooLong[] =
    "Der Dateiname ist zu lang. Bitte geben Sie einen k\xC3\xBCrzeren Dateinamen ein";

// IDC_256_COLOR
inline constexpr char k256Color[] = "256 Color (8 bit)";
inline constexpr char kGerman256Color[] = "256 Farben (8 Bit)";

} // namespace restest

#endif
