// The modern save dialog with the image attributes: IFileSaveDialog with the controls of
// IFileDialogCustomize, driven by the platform-free rules of options/ through a small event sink.
#pragma once

#include <windows.h>

#include "ImageSaveRules.h"
#include "imagesavew.h"

namespace imagesavew {

// A format the host describes, in the form of the platform-free rule.
inline imagesave::FormatDescription Description(const IMAGESAVE_FORMAT& f) {
    return imagesave::FormatDescription{f.nFileType, f.dwDepths, f.dwCompressedDepths,
                                        f.dwTransparentDepths, f.dwFlags};
}

// Shows the dialog for arguments that ImageSaveShowDialog has checked, on a thread of a
// single-threaded apartment. S_OK with every field of *result set, the cancel code, the
// platform's error, or E_OUTOFMEMORY; never an exception, and nothing of the dialog left behind.
HRESULT RunSaveDialog(const IMAGESAVE_OPTIONS& options, IMAGESAVE_RESULT* result) noexcept;

}  // namespace imagesavew
