// CImageSaveExt: acceptance of the chosen file name. A large image is confirmed with the user, the
// path must have a form and length the library can save to, and stray blanks are cleaned from it
// before the common dialog is let close.
#include "ImageSaveExt.h"

#include <string>

#include "HostOps.h"
#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

namespace {

// The file name buffer of the base dialog holds at most this many bytes with the NUL.
const int kFileBufferSize = 260;

}  // namespace

int CImageSaveExt::OnFileNameOK() {
    hostops::CountHandlerRun();

    // 1. Types with sizes of their own are checked against the limits, with the sizes in the
    //    edits. The table is read only at an index that names an entry of the file-type list.
    int code = 0;
    if (hostops::ListedFileTypeCode(*this, m_pFileTypes, m_nFilterIndex, &code) &&
        imagesave::ChecksSizeLimits(code)) {
        const int nHeight = hostops::GetInt(*this, IDC_IMAGE_HEIGHT);
        const int nWidth = hostops::GetInt(*this, IDC_IMAGE_WIDTH);
        if (imagesave::IsLargeImage(nWidth, nHeight, m_nMaxWidth, m_nMaxHeight)) {
            // Owned by the common dialog the user confirms in, which it blocks until answered.
            if (hostops::Message(CommonDialogWindow(), IDS_LARGE_IMAGE_WARNING,
                                 IDS_RESOURCE_WARNING, MB_OKCANCEL) == IDCANCEL) {
                return 1;
            }
        }
    }

    // 2. The chosen path and its length as it comes.
    const CString strPath = GetPathName();
    const int nLength = strPath.GetLength();

    // 3. The explorer style saves only to a drive path or a network path that fits.
    if ((m_ofn.Flags & OFN_EXPLORER) != 0 && hostops::HasWindow(*this) &&
        !imagesave::PathFormOk(strPath, static_cast<std::size_t>(nLength))) {
        hostops::Message(this, IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, MB_OK);
        return 1;
    }

    // 4. A path of two bytes or less names no file, in either style.
    if (nLength <= 2) {
        hostops::Message(this, IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, MB_OK);
        return 1;
    }

    // 5. to 7. Blanks at the ends, after the last '\' and before the last '.' go.
    const std::string clean = imagesave::CleanPath(strPath, hostops::IsLeadByte);

    // 8. The cleaned path is what the host reads back, cut to what the buffer holds.
    if (m_ofn.lpstrFile != NULL) {
        int nSize = kFileBufferSize;
        if (m_ofn.nMaxFile > 0 && m_ofn.nMaxFile < static_cast<DWORD>(nSize)) {
            nSize = static_cast<int>(m_ofn.nMaxFile);
        }
        hostops::CopyCut(m_ofn.lpstrFile, clean.c_str(), nSize);
    }

    // 9. A path of blanks only keeps the dialog open; nothing is said. So does a path whose file
    //    name was nothing but blanks: the explorer-style dialog hands such a name over as the
    //    folder followed by the blanks, and once cleaned it would name the folder, not a file.
    const char* pLastSlash = imagesave::FindLastChar(clean.c_str(), '\\', hostops::IsLeadByte);
    if (clean.empty() || (pLastSlash != NULL && pLastSlash[1] == '\0')) return 1;

    // 10. The name is accepted: the host gets the depth, Compressed and the percentage that the
    //     controls show, in the explorer style as the old style's OK has read them already.
    if ((m_ofn.Flags & OFN_EXPLORER) != 0 && hostops::HasWindow(*this)) {
        RetrieveAttributeSettings();
    }
    return CFileDialog::OnFileNameOK();
}

// The common dialog's window: in the explorer style the parent of the child made from the
// template, in the old style the dialog's own.
CWnd* CImageSaveExt::CommonDialogWindow() {
    if ((m_ofn.Flags & OFN_EXPLORER) != 0) {
        if (CWnd* pParent = hostops::Parent(*this)) return pParent;
    }
    return this;
}
