// CImageSaveExt: acceptance of the chosen file name. A large image is confirmed with the user, the
// path must have a form and length the library can save to, and stray blanks are cleaned from it
// before the common dialog is let close.
#include "ImageSaveExt.h"

#include <cstring>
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

    // A name whose extension names another listed type than the chosen one: that type is chosen,
    // as in the type list, and the dialog stays open, so that the user sees the type and its
    // options and the next confirmation saves. First of all, so that the warning and the checks
    // below go by the type the file gets.
    if (ChooseTypeOfName(GetPathName())) return 1;

    // The large-image warning: types with sizes of their own are checked against the limits,
    // with the sizes in the edits. The table is read only at an index that names an entry of the
    // file-type list.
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

    // The chosen path and its length as it comes.
    const CString strPath = GetPathName();
    const int nLength = strPath.GetLength();

    // The form check: the explorer style saves only to a drive path or a network path that fits.
    if (hostops::ExplorerStyle(m_ofn) && hostops::HasWindow(*this) &&
        !imagesave::PathFormOk(strPath, static_cast<std::size_t>(nLength))) {
        hostops::Message(this, IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, MB_OK);
        return 1;
    }

    // The shortest path: one of two bytes or less names no file, in either style.
    if (nLength <= 2) {
        hostops::Message(this, IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, MB_OK);
        return 1;
    }

    // The host's buffer holds 260 bytes, or fewer when it gave a smaller one.
    int nSize = kFileBufferSize;
    if (m_ofn.nMaxFile > 0 && m_ofn.nMaxFile < static_cast<DWORD>(nSize)) {
        nSize = static_cast<int>(m_ofn.nMaxFile);
    }

    // The old-style dialog cuts a path longer than the host's buffer to what it holds, while its
    // field still holds the whole name: such a path names another file, and is refused as one
    // too long.
    if (!hostops::ExplorerStyle(m_ofn) &&
        imagesave::ResolvedPathCut(strPath,
                                   hostops::GetWholeText(hostops::NameEntry(*this, false, NULL)),
                                   static_cast<std::size_t>(nSize - 1), hostops::IsLeadByte)) {
        hostops::Message(this, IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, MB_OK);
        return 1;
    }

    // The clean-up: blanks at the ends, after the last '\' and before the file name's last '.' go;
    // a name without an extension gets the default extension of the chosen type, which the common
    // dialog appends only where it takes one (Wine's does not) and only where the host gave one.
    const std::string clean = imagesave::CleanPathWithExtension(
        strPath, imagesave::DefaultExtension(m_strFilter, m_nFilterIndex, hostops::IsLeadByte),
        hostops::KnownExtensions(m_strFilter), hostops::IsLeadByte);
    const bool bChanged = clean != static_cast<const char*>(strPath);

    // A path of blanks only names no file; nor does one whose file name was nothing but blanks:
    // the explorer-style dialog hands such a name over as the folder followed by the blanks, and
    // once cleaned it would name the folder.
    const char* pLastSlash = imagesave::FindLastChar(clean.c_str(), '\\', hostops::IsLeadByte);
    const bool bNoFile = clean.empty() || (pLastSlash != NULL && pLastSlash[1] == '\0');

    if (!bNoFile) {
        // The length check: a cleaned path that the buffer cannot hold whole is refused; a cut
        // one would name another file.
        if (clean.size() >= static_cast<std::size_t>(nSize)) {
            hostops::Message(this, IDS_FILENAME_TOO_LONG, IDS_FILENAME_ERROR, MB_OK);
            return 1;
        }
        // The common dialog asked its overwrite question about the path before the clean-up and
        // the extension. When the path stored names another file that exists, the field gets that
        // path and the dialog stays open: the next confirmation gets the question about it.
        if (bChanged && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0 &&
            hostops::FileExists(clean.c_str())) {
            bool bCombo = false;
            CWnd* pField = hostops::NameEntry(*this, hostops::ExplorerStyle(m_ofn), &bCombo);
            hostops::SetText(pField, clean.c_str());
            hostops::FocusAndSelectAll(pField, bCombo);
            return 1;
        }
    }

    // The cleaned path, with its extension, is what the host reads back; the record's offsets and
    // the file title describe it, also where the path was not changed: the old-style dialog leaves
    // the title empty, and the explorer-style one leaves a title longer than the host's buffer
    // without its end.
    if (m_ofn.lpstrFile != NULL) hostops::CopyCut(m_ofn.lpstrFile, clean.c_str(), nSize);
    if (!bNoFile) DescribeStoredPath(clean.c_str());

    // A path that names no file keeps the dialog open; nothing is said.
    if (bNoFile) return 1;

    // The name is accepted: the host gets the depth, Compressed and the percentage that the
    // controls show, in the explorer style as the old style's OK has read them already.
    if (hostops::ExplorerStyle(m_ofn) && hostops::HasWindow(*this)) {
        RetrieveAttributeSettings();
    }
    return CFileDialog::OnFileNameOK();
}

bool CImageSaveExt::ChooseTypeOfName(const char* pszPath) {
    // The name as it will be stored: the blanks that the clean-up removes are no part of the
    // extension.
    const std::string clean = imagesave::CleanPath(pszPath, hostops::IsLeadByte);
    const int nIndex = imagesave::FilterNamedByFileName(m_strFilter, m_nFilterIndex, clean.c_str(),
                                                        hostops::IsLeadByte);
    CComboBox* pList = hostops::FileTypeList(*this);
    if (nIndex < 0 || nIndex >= hostops::ComboCount(pList)) return false;

    // The common dialog follows the choice as a user's, and so do the handlers of the type change.
    // The name stays as it was typed: it already ends with one of the type's extensions, which the
    // handlers' edit of the field may not see for its case, and the old-style dialog writes the
    // type's pattern into the field.
    const bool bExplorer = hostops::ExplorerStyle(m_ofn);
    CWnd* pField = hostops::NameEntry(*this, bExplorer, NULL);
    const CString strTyped = hostops::GetWholeText(pField);
    hostops::ChooseListEntry(pList, nIndex, bExplorer);
    if (hostops::GetWholeText(pField) != strTyped) hostops::SetText(pField, strTyped);
    // A type that did not become the chosen one keeps nothing open: the checks go on with the one
    // the dialog has.
    return m_nFilterIndex == nIndex;
}

void CImageSaveExt::DescribeStoredPath(const char* pszPath) {
    const char* pName = imagesave::FileNameStart(pszPath, hostops::IsLeadByte);
    const char* pDot = imagesave::FileNameDot(pszPath, hostops::IsLeadByte);
    m_ofn.nFileOffset = static_cast<WORD>(pName - pszPath);
    // As the common dialog counts: just after the name's last '.' when no blank follows it, else 0.
    if (pDot != NULL && std::strchr(pDot, ' ') != NULL) pDot = NULL;
    m_ofn.nFileExtension = static_cast<WORD>(pDot != NULL ? pDot + 1 - pszPath : 0);
    if (m_ofn.lpstrFileTitle != NULL && m_ofn.nMaxFileTitle > 0) {
        hostops::CopyCut(m_ofn.lpstrFileTitle, pName, static_cast<int>(m_ofn.nMaxFileTitle));
    }
}

// The common dialog's window: in the explorer style the parent of the child made from the
// template, in the old style the dialog's own.
CWnd* CImageSaveExt::CommonDialogWindow() {
    if (hostops::ExplorerStyle(m_ofn)) {
        if (CWnd* pParent = hostops::Parent(*this)) return pParent;
    }
    return this;
}
