// CDialog (modal dialogs from a template) and CCommonDialog.
#include "AfxImpl.h"
#include "afxdlgs.h"

namespace {

// Runs a modal dialog from a template and leads its messages to a CDialog object. DoModal passes
// the object as the creation parameter, DialogProc takes it from WM_INITDIALOG, and AfxRouting
// attaches it to the window. The message map then reaches OnInitDialog, OnOK and OnCancel, the
// last two of which CCommonDialog replaces with default processing.
INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only in WM_INITDIALOG is lParam the object; in other messages it has another meaning and
    // must not be cast.
    CWnd* pAttach = message == WM_INITDIALOG ? reinterpret_cast<CWnd*>(lParam) : nullptr;
    return AfxRouting::DialogMessage(hWnd, message, wParam, lParam, pAttach);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : m_nIDHelp(0), m_nIDTemplate(0), m_pParentWnd(nullptr) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {}

HWND CDialog::OwnerWindow() const {
    if (m_pParentWnd && m_pParentWnd->m_hWnd) return m_pParentWnd->m_hWnd;
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->m_hWnd : nullptr;
}

int CDialog::DoModal() {
    INT_PTR result = DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate),
                                     OwnerWindow(), DialogProc, reinterpret_cast<LPARAM>(this));
    AfxRouting::EndModalRun(this);
    // DialogBoxParamA gives -1 when the dialog cannot be created, so callers should compare with
    // IDOK, not test for nonzero.
    return static_cast<int>(result);
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCommonDialog, CDialog)
END_MESSAGE_MAP()

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog() { m_pParentWnd = pParentWnd; }

CCommonDialog::~CCommonDialog() {}

// The common dialog's own procedure does the work inside the default processing.
void CCommonDialog::OnOK() { Default(); }
void CCommonDialog::OnCancel() { Default(); }
