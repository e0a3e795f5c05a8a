// CFileDialog: the system's file open/save dialog run from m_ofn, with a hook
// that routes the messages of the hook's window to the object.
#include "AfxImpl.h"
#include "afxdlgs.h"

#include <dlgs.h>

#include <vector>

namespace {

// The dialog is given a file buffer of this size while it runs: with one of
// MAX_PATH bytes a longer typed path ends the dialog as cancelled (buffer too
// small) without asking OnFileNameOK, and the buffer is overwritten.
const int kFileBufferSize = 32768;

UINT FileOkMessage() {
    static UINT m = RegisterWindowMessageA(FILEOKSTRINGA);
    return m;
}
UINT SelChangeMessage() {
    static UINT m = RegisterWindowMessageA(LBSELCHSTRINGA);
    return m;
}
UINT ShareViolationMessage() {
    static UINT m = RegisterWindowMessageA(SHAREVISTRINGA);
    return m;
}
// Posted at a confirmation: by the time it arrives, that confirmation is over.
UINT ConfirmationDoneMessage() {
    static UINT m = RegisterWindowMessageA("afxlite.FileOkDone");
    return m;
}

std::vector<CFileDialog*>& Running() {
    static std::vector<CFileDialog*> running;
    return running;
}

UINT_PTR CALLBACK FileDialogHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pAttach = nullptr;
    if (message == WM_INITDIALOG && !Running().empty()) pAttach = Running().back();
    return static_cast<UINT_PTR>(AfxRouting::DialogMessage(hWnd, message, wParam, lParam, pAttach));
}

// Copies at most nMax - 1 bytes, never splitting a double-byte character.
void CopyText(char* dest, size_t nMax, const char* src) {
    size_t n = 0;
    if (src) {
        const char* end = src + strlen(src);
        while (src + n < end && n + CharLength(src + n, end) < nMax) n += CharLength(src + n, end);
        memcpy(dest, src, n);
    }
    dest[n] = 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFileDialog, CCommonDialog)
END_MESSAGE_MAP()

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                         DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd),
      m_bOpenFileDialog(bOpenFileDialog),
      m_nFileOKPending(0),
      m_bFileOKResult(FALSE),
      m_bSawComboSelNotify(FALSE),
      m_nInFileNameOK(0) {
    memset(&m_ofn, 0, sizeof(m_ofn));
    memset(m_szFileTitle, 0, sizeof(m_szFileTitle));
    memset(m_szFileName, 0, sizeof(m_szFileName));

    CopyText(m_szFileName, sizeof(m_szFileName), lpszFileName);

    if (lpszFilter) {
        // Each '|' becomes NUL; the text's own two final NULs end the list even
        // when the host's text lacks its last '|'.
        int n = static_cast<int>(strlen(lpszFilter));
        char* p = m_strFilter.GetBufferSetLength(n);
        memcpy(p, lpszFilter, static_cast<size_t>(n));
        for (char* q = p; q < p + n; q += CharLength(q, p + n)) {
            if (*q == '|') *q = 0;
        }
    }

    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrFilter = lpszFilter ? static_cast<const char*>(m_strFilter) : nullptr;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpfnHook = FileDialogHook;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

CFileDialog::~CFileDialog() {}

int CFileDialog::DoModal() {
    m_ofn.hwndOwner = OwnerWindow();
    m_ofn.Flags |= OFN_ENABLEHOOK;
    m_ofn.lpfnHook = FileDialogHook;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    m_nFileOKPending = 0;
    m_strLongPath.Empty();

    const bool bOwnBuffer =
        m_ofn.lpstrFile == m_szFileName && m_ofn.nMaxFile == sizeof(m_szFileName);
    if (bOwnBuffer) {
        char* buf = m_strFileBuffer.GetBufferSetLength(kFileBufferSize);
        memset(buf, 0, kFileBufferSize);
        memcpy(buf, m_szFileName, sizeof(m_szFileName));
        m_ofn.lpstrFile = buf;
        m_ofn.nMaxFile = kFileBufferSize;
    }

    Running().push_back(this);
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    Running().pop_back();

    if (bOwnBuffer) {
        const char* buf = m_ofn.lpstrFile;
        if (ok && strlen(buf) >= sizeof(m_szFileName)) m_strLongPath = buf;
        memcpy(m_szFileName, buf, sizeof(m_szFileName) - 1);  // a list of names stays a list
        m_szFileName[sizeof(m_szFileName) - 1] = 0;
        m_ofn.lpstrFile = m_szFileName;
        m_ofn.nMaxFile = sizeof(m_szFileName);
        m_strFileBuffer.Empty();
    }

    AfxRouting::EndModalRun(this);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    // While the name is being confirmed the dialog has put the full path (with
    // the default extension) into the file buffer; CDM_GETFILEPATH would give
    // the current folder joined with the typed text, also for a typed full path.
    if (m_nInFileNameOK > 0) return CString(m_ofn.lpstrFile);
    if ((m_ofn.Flags & OFN_EXPLORER) && m_hWnd && IsWindow(m_hWnd)) {
        HWND hDialog = ::GetParent(m_hWnd);
        CString path;
        int nSize = 1024;
        for (int attempt = 0; hDialog && attempt < 4; ++attempt) {
            char* buf = path.GetBuffer(nSize);
            buf[0] = 0;
            LRESULT n = ::SendMessageA(hDialog, CDM_GETFILEPATH, static_cast<WPARAM>(nSize + 1),
                                       reinterpret_cast<LPARAM>(buf));
            if (n <= 0) break;
            if (n <= nSize + 1) {
                path.ReleaseBuffer();
                return path;
            }
            nSize = static_cast<int>(n);  // the size the dialog asks for
        }
    }
    if (!m_strLongPath.IsEmpty() && m_ofn.lpstrFile == m_szFileName &&
        strncmp(m_strLongPath, m_szFileName, strlen(m_szFileName)) == 0)
        return m_strLongPath;  // m_szFileName holds its beginning only
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

UINT CFileDialog::OnShareViolation(LPCSTR) { return OFN_SHAREWARN; }
BOOL CFileDialog::OnFileNameOK() { return FALSE; }
void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {}
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}

BOOL CFileDialog::CallFileNameOK() {
    // m_szFileName shows the path as far as it fits; a path written into it by
    // the override becomes the dialog's answer.
    char* buf = m_ofn.lpstrFile;
    const bool bOwnBuffer = buf && buf == static_cast<const char*>(m_strFileBuffer);
    char before[sizeof(m_szFileName)];
    if (bOwnBuffer) {
        CopyText(m_szFileName, sizeof(m_szFileName), buf);
        memcpy(before, m_szFileName, sizeof(before));
    }
    ++m_nInFileNameOK;
    BOOL result = OnFileNameOK();
    --m_nInFileNameOK;
    if (bOwnBuffer && buf == m_ofn.lpstrFile && memcmp(before, m_szFileName, sizeof(before)) != 0)
        CopyText(buf, kFileBufferSize, m_szFileName);
    return result;
}

BOOL CFileDialog::RunFileNameOK(BOOL bExplorerNotify, LRESULT* pResult) {
    if (!(m_ofn.Flags & OFN_EXPLORER)) {
        *pResult = CallFileNameOK();
        return TRUE;
    }
    // The explorer-style dialog asks twice for one confirmation (CDN_FILEOK and
    // FILEOKSTRING): the first asks the object, the second gets the same answer.
    int mine = bExplorerNotify ? 1 : 2;
    if (m_nFileOKPending != 0 && m_nFileOKPending != mine) {
        m_nFileOKPending = 0;
        *pResult = m_bFileOKResult;
        return TRUE;
    }
    m_bFileOKResult = CallFileNameOK();
    m_nFileOKPending = mine;
    if (m_hWnd) ::PostMessageA(m_hWnd, ConfirmationDoneMessage(), 0, 0);
    *pResult = m_bFileOKResult;
    return TRUE;
}

BOOL CFileDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr) return FALSE;
    const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    switch (hdr->code) {
    case CDN_INITDONE:
        OnInitDone();
        break;
    case CDN_SELCHANGE:
        OnFileNameChange();
        break;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        break;
    case CDN_SHAREVIOLATION:
        *pResult = OnShareViolation(notify->pszFile);
        break;
    case CDN_HELP:
        break;
    case CDN_FILEOK:
        return RunFileNameOK(TRUE, pResult);
    case CDN_TYPECHANGE:
        OnTypeChange();
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CFileDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == FileOkMessage()) {
        RunFileNameOK(FALSE, &result);
    } else if (message == SelChangeMessage()) {
        if (wParam == cmb1) m_bSawComboSelNotify = TRUE;
        OnLBSelChangedNotify(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    } else if (message == ShareViolationMessage()) {
        result = OnShareViolation(m_ofn.lpstrFile);
    } else if (message == ConfirmationDoneMessage()) {
        m_nFileOKPending = 0;
    } else if (message == WM_COMMAND && LOWORD(wParam) == cmb1 && HIWORD(wParam) == CBN_SELCHANGE &&
               !(m_ofn.Flags & OFN_EXPLORER)) {
        // The old-style dialog acts on this change without reporting it; report
        // it once the dialog has processed it, unless the dialog reported it itself.
        BOOL bSawBefore = m_bSawComboSelNotify;
        m_bSawComboSelNotify = FALSE;
        if (!CCommonDialog::OnWndMsg(message, wParam, lParam, &result)) result = Default();
        if (!m_bSawComboSelNotify) {
            int sel = static_cast<int>(
                ::SendMessageA(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0));
            OnLBSelChangedNotify(cmb1, static_cast<UINT>(sel), CD_LBSELCHANGE);
        }
        m_bSawComboSelNotify = bSawBefore;
    } else {
        return CCommonDialog::OnWndMsg(message, wParam, lParam, pResult);
    }
    if (pResult) *pResult = result;
    return TRUE;
}
