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
    const bool active = imagesave::IsActive(hasCode, code);

    for (int id : kSizeIds) hostops::Enable(*this, id, false);
    for (int id : kRuleButtonIds) hostops::Enable(*this, id, active);
    // A type with depths has one checked: with none (a depth the host gave that no button
    // stands for), the deepest, since every depth is enabled here.
    if (active) {
        bool bChecked = false;
        for (int i = 0; i < kDepthButtons; ++i) {
            bChecked = bChecked || hostops::GetCheck(*this, kRuleButtonIds[i]) != 0;
        }
        if (!bChecked) hostops::SetCheck(*this, IDC_TRUE_COLOR32, 1);
    }
    if (hostops::Has(*this, IDC_COMPRESS_PERCENT)) {
        for (int id : kPercentIds) hostops::Enable(*this, id, active);
    }
}
