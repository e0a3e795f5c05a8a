// CImageSave: the save dialog whose image size cannot be changed. The size controls stay
// disabled; the depth buttons, Compressed and the percentage controls are enabled exactly when
// the current file type has a code other than 0. Check states (but for a depth checked where there
// was none), visibility and Transparent are left as they are.
#include "ImageSaveExt.h"

#include "HostOps.h"
#include "ImageSaveControls.h"
#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

using controls::kDepthButtons;
using controls::kPercentIds;
using controls::kRuleButtonIds;
using controls::kSizeIds;

CImageSave::CImageSave(int nImageWidth, int nImageHeight, int nBitDepth, int bCompressed,
                       const char* lpszDefExt, const char* lpszFileName, unsigned long dwFlags,
                       const char* lpszFilter, int* pFileTypes, CWnd* pParentWnd)
    : CImageSaveExt(nImageWidth, nImageHeight, nBitDepth, bCompressed, lpszDefExt, lpszFileName,
                    dwFlags, lpszFilter, pFileTypes, pParentWnd) {}

CImageSave::~CImageSave() {}

int CImageSave::OnInitDialog() { return CImageSaveExt::OnInitDialog(); }

void CImageSave::UpdateEnabling() {
    hostops::CountRuleApplication();

    int code = 0;
    const bool hasCode = hostops::ListedFileTypeCode(*this, m_pFileTypes, m_nFilterIndex, &code);
    imagesave::CheckStates before;
    for (int i = 0; i < imagesave::kAttributeButtons; ++i) {
        before.checked[i] = hostops::GetCheck(*this, kRuleButtonIds[i]) != 0;
    }
    const imagesave::RuleResult rule = imagesave::FixedSizeRule(hasCode, code, before);

    for (int id : kSizeIds) hostops::Enable(*this, id, rule.sizeEnabled);
    for (int i = 0; i < imagesave::kAttributeButtons; ++i) {
        hostops::Enable(*this, kRuleButtonIds[i], rule.enabled[i]);
    }
    // Only a depth checked where there was none is written; every other check stays.
    for (int i = 0; i < kDepthButtons; ++i) {
        if (rule.checked[i] && !before.checked[i]) hostops::SetCheck(*this, kRuleButtonIds[i], 1);
    }
    if (hostops::Has(*this, IDC_COMPRESS_PERCENT)) {
        for (int id : kPercentIds) hostops::Enable(*this, id, rule.percentAllowed);
    }
}
