// CImageSaveExt: a change of file type. The new type's code and description are recorded, the
// file name field gets the type's extension, the common dialog its default extension, and the
// options are shown again under the rules of the new type.
#include "ImageSaveExt.h"

#include <string>

#include "HostOps.h"
#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

// Explorer style: the common dialog reports the change once the new type is selected in cmb1.
void CImageSaveExt::OnTypeChange() {
    hostops::CountHandlerRun();
    CComboBox* pList = hostops::FileTypeList(*this);
    // Until the dialog has initialised, a change is taken as one to the filter it opens with.
    FollowFileType(m_nInitialFilter != -1 ? m_nInitialFilter : hostops::ComboSel(pList));
}

// Old style: selection changes of the dialog's lists; only the file-type list's count.
void CImageSaveExt::OnLBSelChangedNotify(unsigned int nIDBox, unsigned int iCurSel,
                                         unsigned int /*nCode*/) {
    if (nIDBox != cmb1) return;
    hostops::CountHandlerRun();
    FollowFileType(m_nInitialFilter != -1 ? m_nInitialFilter : static_cast<int>(iCurSel));
}

// The new type's data, the file name field, the default extension and the options under the new
// type's rules.
void CImageSaveExt::FollowFileType(int nIndex) {
    GetNewFileTypeData(nIndex);
    UpdateFilenameEditField();
    UpdateDefaultExtension();
    UpdateDisplaySettings();
    UpdateEnabling();
}

void CImageSaveExt::GetNewFileTypeData(int nIndex) {
    CComboBox* pList = hostops::FileTypeList(*this);
    const int nCount = hostops::ComboCount(pList);
    // An index that names no entry of the file-type list (none selected, or a report out of
    // range) names no element of the file-type table either: the type recorded so far stays, and
    // the handlers go on with the current filter.
    if (pList == NULL || nIndex < 0 || nIndex >= nCount) return;

    int code = 0;
    m_nSelectedFileType = imagesave::FileTypeCode(m_pFileTypes, nIndex, nCount, &code) ? code : -1;
    m_strFileType = hostops::ComboText(pList, nIndex);
    m_nFilterIndex = nIndex;
}

// Explorer style: the common dialog shows another folder. A name without a folder is joined to it,
// so the field takes no more than what fits after it; a longer text is cut, since the common
// dialog cannot take the joined path.
void CImageSaveExt::OnFolderChange() {
    hostops::CountHandlerRun();
    LimitFileNameField(true);
}

unsigned int CImageSaveExt::LimitFileNameField(bool bCutText) {
    bool bCombo = false;
    CWnd* pField = hostops::NameEntry(*this, hostops::ExplorerStyle(m_ofn), &bCombo);
    // The host's buffer: while the dialog runs the class library may lend the common dialog a
    // larger one, never a smaller one, so a size below the class library's own is the host's.
    const std::string folder = hostops::CurrentFolder(*this, hostops::ExplorerStyle(m_ofn));
    const std::size_t nLimit =
        imagesave::NameFieldLimit(m_ofn.nMaxFile, folder.c_str(), hostops::IsLeadByte);
    if (pField == NULL) return static_cast<unsigned int>(nLimit);
    hostops::LimitNameField(pField, bCombo, static_cast<int>(nLimit));
    if (bCutText) {
        char text[1024];
        const int nRead = hostops::GetText(pField, text, sizeof text);
        if (nRead > 0 && static_cast<std::size_t>(nRead) > nLimit) {
            hostops::SetText(pField,
                             imagesave::FitNameField(text, nLimit, hostops::IsLeadByte).c_str());
        }
    }
    return static_cast<unsigned int>(nLimit);
}

void CImageSaveExt::UpdateFilenameEditField() {
    // The file name field is edt1 of the dialog or of its parent. The explorer-style common
    // dialog of today has none: it holds the name in the combo box cmb13, which then takes its
    // place, so that the name follows the chosen type in that style too.
    bool bCombo = false;
    CWnd* pField = hostops::NameEntry(*this, hostops::ExplorerStyle(m_ofn), &bCombo);
    if (pField == NULL || m_nFilterIndex < 0) return;
    // The field keeps its limit, and the name written into it stays within it.
    const unsigned int nLimit = LimitFileNameField(false);

    // The field's text as read (at most 1023 bytes); the edited name stays within the field's
    // limit, the new extension whole. The whole pattern tells a list of extensions and a wildcard
    // pattern, which leaves the name alone.
    char text[1024];
    hostops::GetText(pField, text, sizeof text);
    std::string name;
    const imagesave::FieldEdit edit = imagesave::EditFileNameField(
        text, imagesave::FindPatternByIndex(m_strFilter, m_nFilterIndex, hostops::IsLeadByte),
        hostops::KnownExtensions(m_strFilter), &name, hostops::IsLeadByte, nLimit);
    if (edit == imagesave::FieldEdit::Keep) return;

    hostops::SetText(pField, name.c_str());
    if (edit == imagesave::FieldEdit::SetTextAndSelect) {
        hostops::FocusAndSelectAll(pField, bCombo);
    } else {
        // A bare extension: the name typed next comes before it.
        hostops::CaretToStart(pField, bCombo);
    }
}
