// CImageSaveExt: the message map and the handlers of the attribute controls. The depth buttons
// and Compressed store their option and re-apply the file-type rules; the percentage edit and the
// slider follow each other; the two size edits follow each other through the aspect link.
#include "ImageSaveExt.h"

#include "HostOps.h"
#include "ImageSaveIds.h"
#include "ImageSaveRules.h"

BEGIN_MESSAGE_MAP(CImageSaveExt, CCommonDialog)
    ON_MESSAGE(WM_NOTIFY, OnNotify)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_EN_CHANGE(IDC_IMAGE_WIDTH, OnChangeImageWidth)
    ON_EN_CHANGE(IDC_IMAGE_HEIGHT, OnChangeImageHeight)
    ON_BN_CLICKED(IDC_TRANSPARENT, OnTransparant)
    ON_BN_CLICKED(IDC_COMPRESSED, OnCompress)
    ON_BN_CLICKED(IDC_256_COLOR, On256Color)
    ON_BN_CLICKED(IDC_HIGH_COLOR, OnHighColor)
    ON_BN_CLICKED(IDC_TRUE_COLOR, OnTrueColor)
    ON_BN_CLICKED(IDC_TRUE_COLOR32, OnTrueColor32)
END_MESSAGE_MAP()

namespace {

// Writes `value` into the edit `id` as the dialog's own write: its change is not passed on.
void WriteOwnSize(CWnd& dlg, int id, int value, BOOL& ignore) {
    ignore = TRUE;
    hostops::SetInt(dlg, id, value, true);
}

// One size edit's change. `stored` is the edit's option, `numerator`/`denominator` the aspect
// terms that turn it into the partner's value, `linked` whether the aspect link is on.
//
// A value of at least 1 is stored and, unless the dialog wrote the edit itself, passed on to the
// partner edit; that write runs the partner's handler nested, with `ignore` set so that nothing
// flows back. Anything else puts the stored value back, again as the dialog's own write.
void ChangeSizeEdit(CWnd& dlg, int editId, int partnerId, int& stored, BOOL& ignore,
                    unsigned numerator, unsigned denominator, bool linked) {
    char text[256];
    hostops::GetText(dlg, editId, text, sizeof text);

    int value = 0;
    if (imagesave::ReadSizeText(text, &value) && value >= 1) {
        stored = value;
        if (!linked || ignore || !hostops::Has(dlg, partnerId)) {
            ignore = FALSE;
            return;
        }
        // The partner's value, clamped to the int range; its own handler stores it, or puts
        // its old value back when the result is below 1.
        WriteOwnSize(dlg, partnerId, imagesave::AspectPartner(numerator, denominator, value),
                     ignore);
        return;
    }

    // A stored value below 1 (a caller's size) cannot be put back: its write-back would be
    // rejected in turn, without end. The text stays as it is and the option keeps its value.
    if (stored < 1) {
        ignore = FALSE;
        return;
    }
    WriteOwnSize(dlg, editId, stored, ignore);
}

}  // namespace

// ---- Commands and notifications ----------------------------------------------------------------

int CImageSaveExt::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The percentage edit has no entry in the map: every command of it lands here. The value is
    // kept within 0 to 100, in the option and in the edit, and the slider follows each change.
    if (LOWORD(wParam) == IDC_COMPRESS_PERCENT) {
        hostops::CountHandlerRun();
        const int nTyped = hostops::GetInt(*this, IDC_COMPRESS_PERCENT);
        m_nCompressPercent = imagesave::LimitPercent(nTyped);
        if (m_nCompressPercent != nTyped) {
            hostops::SetInt(*this, IDC_COMPRESS_PERCENT, m_nCompressPercent, true);
        }
        CWnd* pSlider = hostops::Item(*this, IDC_COMPRESS_SLIDER);
        if (pSlider != NULL && HIWORD(wParam) == EN_CHANGE) {
            hostops::SliderSetPos(pSlider, m_nCompressPercent);
        }
    }
    // Old style: the dialog tells no change of its folder, which it makes the process's current
    // one; the file name field gets the limit for the folder shown whenever it takes the focus,
    // as it must before anything is typed or pasted into it.
    if (LOWORD(wParam) == edt1 && HIWORD(wParam) == EN_SETFOCUS && !hostops::ExplorerStyle(m_ofn)) {
        LimitFileNameField(false);
    }
    // The window's own command routing: the map's entries, then its bases'.
    return CWnd::OnCommand(wParam, lParam);
}

// A notification re-applies the file-type rules, except one that a control sends while it
// paints (NM_CUSTOMDRAW, three per repaint of the slider): painting changes nothing the rules
// read (the check states, the file type), and every change of those runs the rules itself. The
// answer is the same for every notification.
LRESULT CImageSaveExt::OnNotify(WPARAM, LPARAM lParam) {
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader != NULL && pHeader->code == static_cast<UINT>(NM_CUSTOMDRAW)) return 1;
    hostops::CountHandlerRun();
    UpdateEnabling();
    return 1;
}

void CImageSaveExt::OnPaint() { Default(); }

namespace {

// Whether a scroll code moves the slider: line and page steps, Home, End, clicks and drags. The
// end of a move reports no new position.
bool MovesSlider(unsigned int nSBCode) {
    switch (nSBCode) {
    case TB_THUMBTRACK:
    case TB_LINEUP:
    case TB_LINEDOWN:
    case TB_PAGEUP:
    case TB_PAGEDOWN:
    case TB_TOP:
    case TB_BOTTOM:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CImageSaveExt::OnHScroll(unsigned int nSBCode, unsigned int nPos, CScrollBar* pScrollBar) {
    CWnd* pSlider = hostops::Item(*this, IDC_COMPRESS_SLIDER);
    const bool bOurs = pSlider != NULL && pScrollBar != NULL &&
                       pScrollBar->GetSafeHwnd() == pSlider->GetSafeHwnd();
    if (bOurs && MovesSlider(nSBCode)) {
        hostops::CountHandlerRun();
        // Every move of the slider sets the percentage to its position; a drag reports it, the
        // other moves leave it to be read.
        if (nSBCode != TB_THUMBTRACK) nPos = static_cast<unsigned int>(hostops::SliderPos(pSlider));
        hostops::SliderSetPos(pSlider, static_cast<int>(nPos));
        m_nCompressPercent = static_cast<int>(nPos);
        // The edit's change notification comes back through OnCommand.
        hostops::SetInt(*this, IDC_COMPRESS_PERCENT, static_cast<int>(nPos), false);
    }
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

// ---- Size edits ----------------------------------------------------------------------------------

// The link is on while the width term is not 0, for both edits.
void CImageSaveExt::OnChangeImageWidth() {
    hostops::CountHandlerRun();
    ChangeSizeEdit(*this, IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT, m_nImageWidth, m_bIgnoreSizeEdit,
                   m_nAspectY, m_nAspectX, m_nAspectX != 0);
}

void CImageSaveExt::OnChangeImageHeight() {
    hostops::CountHandlerRun();
    ChangeSizeEdit(*this, IDC_IMAGE_HEIGHT, IDC_IMAGE_WIDTH, m_nImageHeight, m_bIgnoreSizeEdit,
                   m_nAspectX, m_nAspectY, m_nAspectX != 0);
}

// ---- Buttons -------------------------------------------------------------------------------------

void CImageSaveExt::OnTransparant() {
    hostops::CountHandlerRun();
    UpdateData(TRUE);
}

void CImageSaveExt::OnCompress() {
    hostops::CountHandlerRun();
    m_bCompressed = hostops::GetCheck(*this, IDC_COMPRESSED);
    UpdateDisplaySettings();
    UpdateEnabling();
}

void CImageSaveExt::On256Color() {
    hostops::CountHandlerRun();
    SelectDepth(8);
}

void CImageSaveExt::OnHighColor() {
    hostops::CountHandlerRun();
    SelectDepth(16);
}

void CImageSaveExt::OnTrueColor() {
    hostops::CountHandlerRun();
    SelectDepth(24);
}

void CImageSaveExt::OnTrueColor32() {
    hostops::CountHandlerRun();
    SelectDepth(32);
}

void CImageSaveExt::SelectDepth(int nBitDepth) {
    m_nBitDepth = nBitDepth;
    UpdateDisplaySettings();
    UpdateEnabling();
}
