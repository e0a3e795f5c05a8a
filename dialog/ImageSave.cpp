// CImageSave: the save dialog whose image size cannot be changed. The size controls stay
// disabled; the depth buttons, Compressed and the percentage controls are enabled exactly when
// the current file type has a code other than 0. Check states, visibility and Transparent are
// left as they are.
#include "ImageSaveExt.h"

#include "HostOps.h"
#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

namespace {

const int kSizeIds[] = {IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT, IDC_WIDTH_LABEL,
                        IDC_HEIGHT_LABEL, IDC_WIDTH_UNITS, IDC_HEIGHT_UNITS};
const int kAttributeIds[] = {IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR, IDC_TRUE_COLOR32,
                             IDC_COMPRESSED};
const int kPercentIds[] = {IDC_COMPRESS_LABEL, IDC_PERCENT_LABEL, IDC_COMPRESS_PERCENT,
                           IDC_COMPRESS_SLIDER};

}  // namespace

CImageSave::CImageSave(int nImageWidth, int nImageHeight, int nBitDepth, int bCompressed,
                       const char* lpszDefExt, const char* lpszFileName, unsigned long dwFlags,
                       const char* lpszFilter, int* pFileTypes, CWnd* pParentWnd)
    : CImageSaveExt(nImageWidth, nImageHeight, nBitDepth, bCompressed, lpszDefExt, lpszFileName,
                    dwFlags, lpszFilter, pFileTypes, pParentWnd) {}

CImageSave::~CImageSave() {}

int CImageSave::OnInitDialog() {
    return CImageSaveExt::OnInitDialog();
}

void CImageSave::UpdateEnabling() {
    hostops::CountRuleApplication();

    int code = 0;
    const bool hasCode = hostops::FileTypeCode(
        m_pFileTypes, m_nFilterIndex, hostops::ComboCount(hostops::FileTypeList(*this)), &code);
    const bool active = imagesave::IsActive(hasCode, code);

    for (int id : kSizeIds) hostops::Enable(*this, id, false);
    for (int id : kAttributeIds) hostops::Enable(*this, id, active);
    if (hostops::Has(*this, IDC_COMPRESS_PERCENT)) {
        for (int id : kPercentIds) hostops::Enable(*this, id, active);
    }
}
