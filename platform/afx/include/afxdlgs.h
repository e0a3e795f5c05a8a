// afxlite: the common dialogs (file open/save on the system's common dialog).
#ifndef AFXLITE_AFXDLGS_H
#define AFXLITE_AFXDLGS_H

#include "afxwin.h"
#include <commdlg.h>

class AFXLITE_API CCommonDialog : public CDialog {
public:
    explicit CCommonDialog(CWnd* pParentWnd);
    virtual ~CCommonDialog();

    DECLARE_MESSAGE_MAP()

protected:
    virtual void OnOK();      // lets the common dialog finish its own OK processing
    virtual void OnCancel();  // the same for Cancel
};

class AFXLITE_API CFileDialog : public CCommonDialog {
public:
    OPENFILENAMEA m_ofn;

    CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL,
                CWnd* pParentWnd = NULL);
    virtual ~CFileDialog();

    DECLARE_MESSAGE_MAP()

public:
    virtual int DoModal();  // IDOK or IDCANCEL

    CString GetPathName() const;  // the full path; also while the dialog is open
    CString GetFileName() const;  // the part after the last '\'
    CString GetFileExt() const;   // the part after the last '.' of the file name

    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    BOOL m_bOpenFileDialog;
    CString m_strFilter;  // the filter text with each '|' made NUL
    char m_szFileTitle[64];
    char m_szFileName[260];  // m_ofn.lpstrFile

    virtual UINT OnShareViolation(LPCSTR lpszPathName);
    virtual BOOL OnFileNameOK();  // FALSE accepts the name, anything else keeps the dialog open
    virtual void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode);
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();

    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    BOOL RunFileNameOK(BOOL bExplorerNotify, LRESULT* pResult);
    BOOL CallFileNameOK();

    int m_nFileOKPending;  // explorer style: the second message of one confirmation is due
    BOOL m_bFileOKResult;
    BOOL m_bSawComboSelNotify;
    int m_nInFileNameOK;  // OnFileNameOK is running: the dialog has filled the file buffer
    CString
        m_strFileBuffer;  // the file buffer of a modal run, also for paths longer than m_szFileName
    CString m_strLongPath;  // the chosen path when it was longer than m_szFileName holds

    friend struct AfxRouting;
};

#endif  // AFXLITE_AFXDLGS_H
