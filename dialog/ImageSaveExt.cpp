// CImageSaveExt: construction and template choice, the modal run, the options and their
// accessors, initialisation, value exchange and the file-type enabling rules applied to the
// controls. The rules themselves are the platform-free ones of ImageSaveRules.h; the platform
// calls are those of HostOps.h.
#include "ImageSaveExt.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <orvane.h>

#include "HostOps.h"
#include "ImageSaveControls.h"
#include "ImageSaveIds.h"
#include "ImageSaveModule.h"
#include "ImageSaveRules.h"

using controls::kDepthBits;
using controls::kDepthButtons;
using controls::kPercentIds;
using controls::kRuleButtonIds;
using controls::kSizeIds;
using hostops::IsLeadByte;

namespace {

// The attribute controls that every template has, adopted in this order at initialisation.
const int kAdoptedIds[] = {IDC_HEIGHT_UNITS, IDC_WIDTH_UNITS,  IDC_HEIGHT_LABEL, IDC_WIDTH_LABEL,
                           IDC_COMPRESSED,   IDC_TRUE_COLOR32, IDC_TRUE_COLOR,   IDC_HIGH_COLOR,
                           IDC_256_COLOR,    IDC_IMAGE_HEIGHT, IDC_IMAGE_WIDTH};
// Those of the templates with the percentage and Transparent.
const int kAdoptedExtendedIds[] = {IDC_COMPRESS_LABEL, IDC_PERCENT_LABEL, IDC_COMPRESS_PERCENT,
                                   IDC_TRANSPARENT};

// The flags of the save dialog: the caller's, a hook and a template of ours, the read-only box
// hidden, and the explorer style where the platform has it.
DWORD SaveDialogFlags(unsigned long dwFlags) {
    DWORD flags = dwFlags | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    if (hostops::IsNewShell()) flags |= OFN_EXPLORER;
    return flags;
}

// Writes a size into its edit as the dialog's own write: its change is not passed on to the other
// edit. With `keepShown`, an edit that already shows exactly that number is left as it is: writing
// the same text again would leave the edit as it was (same text, selection at the start, nothing
// to undo) and its handler would store the value it already holds and clear the flag.
void WriteOwnSize(CWnd& dlg, int id, int value, BOOL& ignore, bool keepShown) {
    if (!hostops::Has(dlg, id)) return;
    if (keepShown) {
        char wanted[16];
        std::snprintf(wanted, sizeof wanted, "%d", value);
        char shown[32];
        hostops::GetText(dlg, id, shown, sizeof shown);
        if (std::strcmp(shown, wanted) == 0) {
            ignore = FALSE;
            return;
        }
    }
    ignore = TRUE;
    hostops::SetInt(dlg, id, value, true);
}

}  // namespace

// ---- Construction and lifetime ----------------------------------------------------------------

CImageSaveExt::CImageSaveExt(int nImageWidth, int nImageHeight, int nBitDepth, int bCompressed,
                             const char* lpszDefExt, const char* lpszFileName,
                             unsigned long dwFlags, const char* lpszFilter, int* pFileTypes,
                             CWnd* pParentWnd)
    : CFileDialog(FALSE, lpszDefExt, lpszFileName, SaveDialogFlags(dwFlags), lpszFilter,
                  pParentWnd),
      m_bIgnoreSizeEdit(FALSE),
      m_nAspectX(0),
      m_nAspectY(0),
      m_nMaxWidth(3000),
      m_nMaxHeight(3000),
      m_bTransparent(FALSE),
      m_nImageWidth(nImageWidth),
      m_nImageHeight(nImageHeight),
      m_bCompressed(bCompressed),
      m_nBitDepth(nBitDepth),
      m_nCompressPercent(100),
      m_pCtrlParent(NULL),
      m_nFilterIndex(0),
      m_nInitialFilter(0),
      m_pFileTypes(pFileTypes),
      m_pBevelEnum(NULL),
      // Nothing is recorded before the dialog has initialised: no file-type code yet.
      m_nSelectedFileType(-1),
      m_bHideTransparent(FALSE),
      m_bExtendedTemplate(FALSE) {
    m_ofn.hInstance = g_hResource;

    // The dialog opens on the filter that names the file name's extension. A NULL name and a
    // name without a '.' match no filter: the first one is used.
    m_nFilterIndex = imagesave::InitialFilter(m_strFilter, lpszFileName, IsLeadByte);
    m_nInitialFilter = m_nFilterIndex;
    m_ofn.nFilterIndex = static_cast<DWORD>(m_nFilterIndex + 1);

    // The templates with the percentage and Transparent serve lists that offer GIF, AVI or JPEG,
    // wherever that entry stands, the first place included.
    m_bExtendedTemplate = imagesave::NamesExtendedType(m_strFilter, IsLeadByte) ? TRUE : FALSE;

    // The "Bevel" class of the explorer-style templates exists once the registry object has
    // registered the control library's classes.
    std::unique_ptr<CBevelEnum> bevel(new CBevelEnum);
    bevel->InitClassList();
    RegisterAllControls();
    m_pBevelEnum = bevel.release();

    int nTemplate;
    if (hostops::IsNewShell()) {
        nTemplate = m_bExtendedTemplate ? IDD_IMAGESAVEEXT_EXPLORER : IDD_IMAGESAVE_EXPLORER;
    } else {
        nTemplate = m_bExtendedTemplate ? IDD_IMAGESAVEEXT_OLD : IDD_IMAGESAVE_OLD;
    }
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(nTemplate);
}

CImageSaveExt::~CImageSaveExt() {
    delete m_pBevelEnum;
    m_pBevelEnum = NULL;
}

int CImageSaveExt::DoModal() {
    // A second run of the same object opens on the filter that the first one ended with.
    if (m_nInitialFilter == -1) {
        m_nInitialFilter = m_nFilterIndex < 0 ? 0 : m_nFilterIndex;
        m_ofn.nFilterIndex = static_cast<DWORD>(m_nInitialFilter + 1);
    }
    m_pCtrlParent = NULL;

    int nResult;
    {
        // Strings loaded while the dialog runs come from the library's resource module; the
        // host's handle is back when the run ends, however it ends.
        hostops::ResourceSwap resources(g_hResource);
        nResult = CFileDialog::DoModal();
    }

    // The slider and Transparent went with the dialog's window: their wrappers let go of the
    // handles, and the rules wait for the next initialisation.
    hostops::ForgetDeadWindow(m_ctlCompressSlider);
    hostops::ForgetDeadWindow(m_ctlTransparent);
    m_pCtrlParent = NULL;
    return nResult;
}

// ---- Options -----------------------------------------------------------------------------------

int CImageSaveExt::GetTransparent() { return m_bTransparent; }

void CImageSaveExt::SetTransparent(int bTransparent) { m_bTransparent = bTransparent; }

void CImageSaveExt::HideTransparent(int bHide) { m_bHideTransparent = bHide; }

void CImageSaveExt::SetAspectRatioFilter(unsigned int nAspectX, unsigned int nAspectY) {
    m_nAspectX = nAspectX;
    m_nAspectY = nAspectY;
}

void CImageSaveExt::SetMaxSize(unsigned int nMaxWidth, unsigned int nMaxHeight) {
    m_nMaxWidth = nMaxWidth;
    m_nMaxHeight = nMaxHeight;
}

int CImageSaveExt::GetSelectedFileType() { return m_nSelectedFileType; }

// The refreshing setters write the options into the controls of the open dialog; without a
// window they only store.
void CImageSaveExt::SetImageCompress(int bCompressed) {
    m_bCompressed = bCompressed;
    if (hostops::HasWindow(*this)) UpdateDisplaySettings();
}

int CImageSaveExt::GetImageCompress() {
    // The table has an element for each entry: the open dialog's file-type list tells how many
    // there are, and without the window the filter list itself does.
    CComboBox* pList = hostops::FileTypeList(*this);
    const int nEntries =
        pList != NULL ? hostops::ComboCount(pList) : imagesave::FilterEntryCount(m_strFilter);
    int code = 0;
    const bool hasCode = imagesave::FileTypeCode(m_pFileTypes, m_nFilterIndex, nEntries, &code);
    return imagesave::CompressResult(m_bCompressed, hasCode, code, m_nCompressPercent);
}

void CImageSaveExt::SetBitDepth(int nBitDepth) {
    m_nBitDepth = nBitDepth;
    if (hostops::HasWindow(*this)) UpdateDisplaySettings();
}

int CImageSaveExt::GetBitDepth() { return m_nBitDepth; }

void CImageSaveExt::SetCompressPercent(int nPercent) {
    m_nCompressPercent = imagesave::LimitPercent(nPercent);
    if (hostops::HasWindow(*this)) UpdateDisplaySettings();
}

int CImageSaveExt::GetCompressPercent() { return m_nCompressPercent; }

CSize& CImageSaveExt::GetImageSize() {
    // One size shared by every dialog object; each call refills it from this one.
    static CSize s_size;
    s_size.cx = m_nImageWidth;
    s_size.cy = m_nImageHeight;
    return s_size;
}

void CImageSaveExt::SetImageSize(CSize& size) {
    m_nImageWidth = size.cx;
    m_nImageHeight = size.cy;
    if (hostops::HasWindow(*this)) UpdateDisplaySettings();
}

// ---- Filter list -------------------------------------------------------------------------------

int CImageSaveExt::FindExtensionInFilter(char* lpszExtension) {
    return imagesave::FindExtensionInFilter(m_strFilter, lpszExtension, IsLeadByte);
}

char* CImageSaveExt::FindFilterByIndex(int nIndex) {
    // Callers only read the result: a pattern inside the filter list, or an empty text.
    return const_cast<char*>(imagesave::FindFilterByIndex(m_strFilter, nIndex, IsLeadByte));
}

// ---- Initialisation and value exchange -------------------------------------------------------

int CImageSaveExt::OnInitDialog() {
    CFileDialog::OnInitDialog();

    m_pCtrlParent = this;
    if (hostops::IsNewShell()) {
        if (CWnd* pChild = hostops::Item(*this, 0)) m_pCtrlParent = pChild;
    }

    for (int id : kAdoptedIds) RemapToUs(hostops::Item(*m_pCtrlParent, id));

    if (hostops::Has(*m_pCtrlParent, IDC_COMPRESS_PERCENT)) {
        for (int id : kAdoptedExtendedIds) RemapToUs(hostops::Item(*m_pCtrlParent, id));
        if (m_bHideTransparent) hostops::Show(*this, IDC_TRANSPARENT, false);
        // The slider takes the template trackbar's place and id; it stays hidden until the
        // rules allow a percentage. Tab reaches it right after the percentage, and it bears the
        // percentage's label as its name.
        hostops::ReplaceTrackbar(*this, *m_pCtrlParent, IDC_COMPRESS_SLIDER, m_ctlCompressSlider,
                                 m_nCompressPercent);
        hostops::PlaceAfter(*this, IDC_COMPRESS_SLIDER, IDC_COMPRESS_PERCENT);
        hostops::NameByLabel(*this, IDC_COMPRESS_SLIDER, IDC_COMPRESS_LABEL);
    }
    // Each label right before its control, where a screen reader looks for the control's name
    // (the templates have some after it).
    for (const controls::Labelled& l : controls::kLabelled) {
        hostops::PlaceBefore(*this, l.label, l.control);
    }
    for (int id : controls::kGroupStarts) hostops::StartGroup(*this, id);
    // The explorer-style child, made from our template or a satellite's, is part of the Tab
    // cycle of the common dialog around it.
    if (hostops::ExplorerStyle(m_ofn)) hostops::MakeControlParent(*this);

    UpdateData(FALSE);
    hostops::Center(*this);

    m_nFilterIndex = m_nInitialFilter;
    m_nInitialFilter = -1;

    // The value exchange has just written the sizes, and nothing can have touched the edits since.
    ShowOptions(true);
    UpdateEnabling();
    UpdateDefaultExtension();

    if (hostops::IsNewShell() && m_nFilterIndex >= 0) {
        if (CWnd* pName = hostops::Item(*this, edt1)) {
            hostops::ReplaceSel(pName, FindFilterByIndex(m_nFilterIndex));
        }
    }
    // The file name field takes no more than a path handed back can hold.
    LimitFileNameField(false);
    return TRUE;
}

void CImageSaveExt::RemapToUs(CWnd* pWnd) { hostops::Adopt(*this, pWnd); }

void CImageSaveExt::DoDataExchange(CDataExchange* pDX) {
    // Only the templates with Transparent exchange values.
    if (!hostops::Has(*this, IDC_TRANSPARENT)) return;
    hostops::BindControl(pDX, IDC_TRANSPARENT, m_ctlTransparent);
    hostops::ExchangeCheck(pDX, IDC_TRANSPARENT, m_bTransparent);
    // Writing the sizes shows the options as they are: each write is the dialog's own, so the
    // aspect link does not pass it on to the other edit.
    const bool bWrites = !hostops::IsReading(pDX);
    if (bWrites && hostops::Has(*this, IDC_IMAGE_WIDTH)) m_bIgnoreSizeEdit = TRUE;
    hostops::ExchangeInt(pDX, IDC_IMAGE_WIDTH, m_nImageWidth);
    if (bWrites && hostops::Has(*this, IDC_IMAGE_HEIGHT)) m_bIgnoreSizeEdit = TRUE;
    hostops::ExchangeInt(pDX, IDC_IMAGE_HEIGHT, m_nImageHeight);
}

void CImageSaveExt::UpdateDisplaySettings() { ShowOptions(false); }

void CImageSaveExt::ShowOptions(bool bSizesShown) {
    for (int i = 0; i < kDepthButtons; ++i) {
        if (m_nBitDepth == kDepthBits[i]) hostops::SetCheck(*this, kRuleButtonIds[i], 1);
    }
    if (m_bCompressed) hostops::SetCheck(*this, IDC_COMPRESSED, 1);

    // The values as they are now: the change handlers that the writes run may store others.
    const int nWidth = m_nImageWidth;
    const int nHeight = m_nImageHeight;
    const int nPercent = m_nCompressPercent;
    const int nIndex = m_nFilterIndex;

    // Each size write is the dialog's own, so its change is not passed on to the other edit.
    WriteOwnSize(*this, IDC_IMAGE_WIDTH, nWidth, m_bIgnoreSizeEdit, bSizesShown);
    WriteOwnSize(*this, IDC_IMAGE_HEIGHT, nHeight, m_bIgnoreSizeEdit, bSizesShown);
    hostops::SetInt(*this, IDC_COMPRESS_PERCENT, nPercent, true);

    // The table and the list are read only at an index that the list has.
    CComboBox* pList = hostops::FileTypeList(*this);
    const int nCount = hostops::ComboCount(pList);
    int code = 0;
    m_nSelectedFileType = imagesave::FileTypeCode(m_pFileTypes, nIndex, nCount, &code) ? code : -1;
    if (pList != NULL && nIndex >= 0 && nIndex < nCount) {
        hostops::ComboSetSel(pList, nIndex);
        m_strFileType = hostops::ComboText(pList, nIndex);
        m_nFilterIndex = nIndex;
    }
}

void CImageSaveExt::RetrieveDisplaySettings() {
    RetrieveAttributeSettings();
    if (hostops::Has(*this, IDC_IMAGE_WIDTH)) {
        m_nImageWidth = hostops::GetInt(*this, IDC_IMAGE_WIDTH);
    }
    if (hostops::Has(*this, IDC_IMAGE_HEIGHT)) {
        m_nImageHeight = hostops::GetInt(*this, IDC_IMAGE_HEIGHT);
    }
}

// An option whose control the template lacks keeps its value: a template without the percentage
// edit leaves the percentage alone.
void CImageSaveExt::RetrieveAttributeSettings() {
    if (hostops::Has(*this, IDC_COMPRESSED)) {
        m_bCompressed = hostops::GetCheck(*this, IDC_COMPRESSED);
    }
    // When several depths are checked the deepest wins; with none the depth stays.
    for (int i = 0; i < kDepthButtons; ++i) {
        if (hostops::GetCheck(*this, kRuleButtonIds[i])) m_nBitDepth = kDepthBits[i];
    }
    if (hostops::Has(*this, IDC_COMPRESS_PERCENT)) {
        m_nCompressPercent = imagesave::LimitPercent(hostops::GetInt(*this, IDC_COMPRESS_PERCENT));
    }
}

void CImageSaveExt::OnOK() {
    RetrieveDisplaySettings();
    CCommonDialog::OnOK();
}

void CImageSaveExt::UpdateDefaultExtension() {
    // Only the explorer-style common dialog takes a default extension, and only a pattern with a
    // '.' has one (not *, nor an index past the list): otherwise nothing is sent.
    if (!hostops::ExplorerStyle(m_ofn)) return;
    const char* ext = imagesave::DefaultExtension(m_strFilter, m_nFilterIndex, IsLeadByte);
    if (ext != NULL) hostops::SetDefaultExtension(*this, ext);
}

// ---- The file-type rules applied to the controls ---------------------------------------------

void CImageSaveExt::UpdateEnabling() {
    if (m_pCtrlParent == NULL || !hostops::HasWindow(*this)) return;
    hostops::CountRuleApplication();

    int code = 0;
    const bool hasCode = hostops::ListedFileTypeCode(*this, m_pFileTypes, m_nFilterIndex, &code);
    const bool active = imagesave::IsActive(hasCode, code);

    for (int id : kSizeIds) hostops::Enable(*this, id, active);

    imagesave::CheckStates before;
    for (int i = 0; i < imagesave::kAttributeButtons; ++i) {
        before.checked[i] = hostops::GetCheck(*this, kRuleButtonIds[i]) != 0;
    }

    const imagesave::RuleResult rule = imagesave::FileTypeRule(hasCode, code, before);

    hostops::Enable(*this, IDC_TRANSPARENT, rule.transparentEnabled);

    for (int i = 0; i < imagesave::kAttributeButtons; ++i) {
        hostops::Enable(*this, kRuleButtonIds[i], rule.enabled[i]);
    }
    for (int i = 0; i < imagesave::kAttributeButtons; ++i) {
        hostops::SetCheck(*this, kRuleButtonIds[i], rule.checked[i] ? 1 : 0);
    }

    if (rule.clearCompressed) m_bCompressed = FALSE;

    if (hostops::Has(*this, IDC_COMPRESS_PERCENT)) {
        for (int id : kPercentIds) {
            hostops::Show(*this, id, rule.percentGroupOn);
            hostops::Enable(*this, id, rule.percentGroupOn);
        }
    }

    hostops::LimitText(*this, IDC_IMAGE_HEIGHT, 4);
    hostops::LimitText(*this, IDC_IMAGE_WIDTH, 4);

    UpdateData(TRUE);
}
