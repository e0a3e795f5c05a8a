// Control wrappers and the value exchange between members and controls.
#include "AfxImpl.h"
#include "afxcmn.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>

// Turns the methods of the button, combo box and trackbar wrappers into window messages, and moves
// dialog values between controls and members. The wrappers send straight to m_hWnd, so a window
// must be attached first. The DDX functions find their control through CDataExchange::PrepareCtrl
// and report trouble by setting m_bFailed, after which the exchange can go on with the next item.
int CButton::GetCheck() const {
    return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
}
void CButton::SetCheck(int nCheck) {
    ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

int CComboBox::GetCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
}
int CComboBox::GetCurSel() const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
}

// Passing -1 clears the selection; the control then answers CB_ERR although nothing went wrong.
int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString.Empty();
    int n = GetLBTextLen(nIndex);
    if (n <= 0) return;  // also CB_ERR for an index out of range
    char* buf = rString.GetBuffer(n);
    int got = GetLBText(nIndex, buf);
    // CB_ERR is -1, which is also ReleaseBuffer's default argument, so a failed read is turned
    // into length 0.
    rString.ReleaseBuffer(got < 0 ? 0 : got);
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}

// ---------------------------------------------------------------------------

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}

// The minimum is sent without a redraw, so only the second message can repaint and no half-changed
// range is drawn.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, FALSE, nMin);
    ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}

void CSliderCtrl::SetPos(int nPos) { ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nPos); }
int CSliderCtrl::GetRangeMin() const {
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0));
}
int CSliderCtrl::GetRangeMax() const {
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0));
}

// ---------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_bFailed(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hCtrl = (m_pDlgWnd && m_pDlgWnd->m_hWnd) ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!hCtrl) Fail();
    return hCtrl;
}

void CDataExchange::Fail() { m_bFailed = TRUE; }

// The binding lasts beyond one exchange: later calls find rControl already holding this control
// and return without a failure.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl || rControl.m_hWnd == hCtrl) return;
    if (rControl.m_hWnd || !rControl.Attach(hCtrl))
        pDX->Fail();  // bound to another window, or the control has another object
}

// The raw check state is copied, so a three-state button can yield 2 (BST_INDETERMINATE).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl) return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hCtrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(hCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

namespace {

// The whole text as a decimal int, blanks around it allowed.
bool ParseInt(const char* text, int* pValue) {
    while (IsBlank(*text)) ++text;
    // Empty or blank text is refused, not read as 0.
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    // strtoll reports overflow through errno but never clears it, hence the reset above. The wider
    // type lets 2147483648 parse and then fail the INT_MAX test.
    long long v = strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    while (IsBlank(*end)) ++end;
    // "12 " passes, while "12a" stops at the 'a' and is refused.
    if (*end) return false;
    *pValue = static_cast<int>(v);
    return true;
}

}  // namespace

// When the text is not a valid int, value keeps its old content and the exchange is marked as
// failed.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl) return;
    if (pDX->m_bSaveAndValidate) {
        CWnd* pCtrl = CWnd::FromHandle(hCtrl);
        CString text;
        pCtrl->GetWindowText(text);
        int parsed = 0;
        if (ParseInt(text, &parsed))
            value = parsed;
        else
            pDX->Fail();
    } else {
        // The longest text, "-2147483648", needs 11 characters and a NUL.
        char buf[16];
        wsprintfA(buf, "%d", value);
        ::SetWindowTextA(hCtrl, buf);
    }
}
