// afxlite: a small class library for Win32 dialog code (text, geometry, windows,
// dialogs, message maps, value exchange, thread and module state).
#ifndef AFXLITE_AFXWIN_H
#define AFXLITE_AFXWIN_H

#include <windows.h>
#include <string.h>
#include <type_traits>

#ifdef AFXLITE_BUILD
// With AFXLITE_BUILD defined the marked classes and functions are exported. It belongs in the
// build of the library alone; a host leaves it undefined and so imports them.
#define AFXLITE_API __declspec(dllexport)
#else
#define AFXLITE_API __declspec(dllimport)
#endif

#define afx_msg
#define AFX_MSG_CALL

// Declares an object layer over Win32 in which a CWnd holds one window handle and messages find
// their handlers through constant tables. Each class with a message map links its table to the one
// of its base, so a search can climb from the derived class to CWnd. CDialog adds modal runs, and
// its OK handler closes the dialog only when UpdateData reports success. The DDX functions carry
// values between members and controls, with a CDataExchange holding the direction and the failure
// flag. The module state supplies the resource handle from which dialog templates are loaded.
class CWnd;
class CScrollBar;
class CDataExchange;

// ---------------------------------------------------------------------------
// Text: narrow (ANSI/MBCS) characters in a heap buffer that always ends with
// two NUL bytes, so a text holding NUL-separated strings ends its list.

class AFXLITE_API CString {
public:
    CString();
    CString(const CString& src);
    CString(const char* psz);               // NULL gives the empty text
    CString(const char* pch, int nLength);  // may contain NULs
    ~CString();

    const CString& operator=(const CString& src);
    const CString& operator=(const char* psz);
    const CString& operator=(char ch);
    const CString& operator+=(const CString& src);
    const CString& operator+=(const char* psz);
    const CString& operator+=(char ch);

    // The pointer leads into the object's own buffer and holds only until the text is changed or
    // destroyed. CFileDialog keeps such a pointer to its filter in m_ofn, so the filter must stay
    // untouched while the dialog uses it.
    operator const char*() const { return m_pchData; }

    int GetLength() const { return m_nDataLength; }
    // Tests the stored length, not the first byte: a text that begins with a NUL is not empty
    // here, although it compares equal to "".
    BOOL IsEmpty() const { return m_nDataLength == 0; }
    void Empty();

    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;

    // Searches step over double-byte characters: a trail byte is never matched.
    int Find(char ch) const;
    int Find(const char* pszSub) const;
    int ReverseFind(char ch) const;

    // Blanks are the single-byte white-space characters (space \t \n \v \f \r).
    void TrimLeft();
    void TrimRight();

    int Delete(int nIndex, int nCount = 1);  // returns the new length

    // Callers count on room for a closing NUL beyond nMinBufLength: CComboBox::GetLBText asks for
    // the text length n, and the control then writes n + 1 bytes. Writing through the pointer
    // bypasses m_nDataLength, so ReleaseBuffer has to follow before the text is used again.
    char* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    // CFileDialog fills this buffer with exactly n filter bytes and calls no ReleaseBuffer; it
    // counts on the two NULs behind them to end the filter list.
    char* GetBufferSetLength(int nNewLength);

    BOOL LoadString(UINT nID);  // from AfxGetResourceHandle()
    // Variadic arguments get no user-defined conversion, so a CString meant for %s needs an
    // explicit cast to const char*.
    void Format(const char* pszFormat, ...);

private:
    void AllocCopy(const char* pch, int nLength);
    void Reserve(int nLength);
    void Append(const char* pch, int nLength);

    char* m_pchData;
    int m_nDataLength;
    int m_nAllocLength;
};

// strcmp stops at the first NUL, so texts that differ only behind an embedded NUL count as equal:
// "a\0b" equals "a\0c".
inline bool operator==(const CString& a, const CString& b) { return strcmp(a, b) == 0; }
// NULL is compared as the empty text, because strcmp must not be given a null pointer.
inline bool operator==(const CString& a, const char* b) { return strcmp(a, b ? b : "") == 0; }
inline bool operator==(const char* a, const CString& b) { return strcmp(a ? a : "", b) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
// Appends to a copy, so neither operand changes. Each + in a chain makes another temporary text;
// += on one object avoids that.
inline CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
inline CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
// A NULL left operand becomes the empty text in the constructor, so the result is then b alone.
inline CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
inline CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
// Starts from the empty text and appends, since no constructor takes a single char.
inline CString operator+(char a, const CString& b) {
    CString r;
    r += a;
    r += b;
    return r;
}

// ---------------------------------------------------------------------------
// Geometry

struct CSize : public SIZE {
    CSize() {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) {
        cx = initCX;
        cy = initCY;
    }
};

struct CPoint : public POINT {
    CPoint() {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
};

struct CRect : public RECT {
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& src) {
        left = src.left;
        top = src.top;
        right = src.right;
        bottom = src.bottom;
    }
    // CRect adds no data to RECT, so the object itself can be handed to a Win32 call that fills in
    // a rectangle.
    operator LPRECT() { return this; }
    // A const object converts only to the read-only pointer, which keeps it away from calls that
    // write to the rectangle.
    operator LPCRECT() const { return this; }
};

// ---------------------------------------------------------------------------
// Message maps

typedef void (CWnd::*AFX_PMSG)();

// Tells which signature a pointer stored as AFX_PMSG really has. The call must cast back to
// exactly that type, so a new handler shape needs a value here, a macro that stores it and a
// matching case where handlers are called.
enum AfxSig {
    AfxSig_end = 0,
    AfxSig_vv,   // void f()
    AfxSig_lwl,  // LRESULT f(WPARAM, LPARAM)
    AfxSig_vwwW  // void f(UINT nSBCode, UINT nPos, CScrollBar*)
};

// Ties one message to one handler. For WM_COMMAND nCode is the notification code, and nID to
// nLastID is the range of control ids, which the macros here fill with the same id twice.
// ON_EN_CHANGE(7, f) gives WM_COMMAND, EN_CHANGE, 7, 7, AfxSig_vv and f.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

// The base table is reached through a function because the address of a table imported from a DLL
// is no link-time constant; this way the structure itself can stay constant data.
struct AFX_MSGMAP {
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// ThisClass names the declaring class inside its own entry table, so that the
// entry macros can take a handler's plain name.
#define DECLARE_MESSAGE_MAP()                                                     \
private:                                                                          \
    typedef auto _afxThisClassFn()->std::remove_reference<decltype(*this)>::type; \
    typedef decltype(((_afxThisClassFn*)0)()) ThisClass;                          \
    static const AFX_MSGMAP_ENTRY _messageEntries[];                              \
                                                                                  \
protected:                                                                        \
    static const AFX_MSGMAP messageMap;                                           \
    static const AFX_MSGMAP* PASCAL _GetBaseMessageMap();                         \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// Handler pointers of other signatures are stored as AFX_PMSG and cast back by
// signature when called; the table is constant data.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wcast-function-type\"") \
        const AFX_MSGMAP* PASCAL                                                              \
        theClass::_GetBaseMessageMap() {                                                      \
        return &baseClass::messageMap;                                                        \
    }                                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; }       \
    const AFX_MSGMAP theClass::messageMap = {&theClass::_GetBaseMessageMap,                   \
                                             &theClass::_messageEntries[0]};                  \
    const AFX_MSGMAP_ENTRY theClass::_messageEntries[] = {
// The AfxSig_end row ends the table, which carries no count of its own. The macro also pops the
// diagnostic state that BEGIN_MESSAGE_MAP pushed, so the two must be used as a pair.
#define END_MESSAGE_MAP()                   \
    { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 } \
    }                                       \
    ;                                       \
    _Pragma("GCC diagnostic pop")

// The static_cast makes the compiler refuse a handler that does not take (WPARAM, LPARAM) and
// return LRESULT. Only then does the reinterpret_cast drop the type, which AfxSig_lwl records for
// the call.
#define ON_MESSAGE(message, memberFxn) \
    {(UINT)(message),                  \
     0,                                \
     0,                                \
     0,                                \
     AfxSig_lwl,                       \
     reinterpret_cast<AFX_PMSG>(       \
         static_cast<LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))},

// OnPaint already has the shape of AFX_PMSG, so a static_cast from the derived class to CWnd is
// enough.
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, static_cast<AFX_PMSG>(&ThisClass::OnPaint)},

#define ON_WM_HSCROLL()                                                                            \
    {WM_HSCROLL,                                                                                   \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vwwW,                                                                                  \
     reinterpret_cast<AFX_PMSG>(static_cast<void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*)>( \
         &ThisClass::OnHScroll))},

// WM_COMMAND carries the code and the id as 16-bit halves of wParam, so both are cut to a WORD to
// match: an id of -1 is stored as 65535.
#define ON_CONTROL(wNotifyCode, id, memberFxn)    \
    {WM_COMMAND,       (UINT)(WORD)(wNotifyCode), \
     (UINT)(WORD)(id), (UINT)(WORD)(id),          \
     AfxSig_vv,        static_cast<AFX_PMSG>(&ThisClass::memberFxn)},

// Code 0 is what a menu item sends and is also the value of BN_CLICKED, so ON_COMMAND(IDOK, OnOK)
// catches a click on the OK button as well.
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// ---------------------------------------------------------------------------
// Windows

class AFXLITE_API CWnd {
public:
    // NULL while no window is attached. CDialog and CDataExchange test for that before using it;
    // the control wrappers send to it directly and need an attached window.
    HWND m_hWnd;

    CWnd();
    virtual ~CWnd();  // detaches; the window itself is not destroyed

    DECLARE_MESSAGE_MAP()

public:
    // The object attached to the window, else a temporary wrapper that lives
    // until the outermost message dispatch of this library returns (one made
    // outside any dispatch: until a modal run ends); NULL for NULL.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);

    // DDX_Control takes FALSE as a failed exchange: the window then already has another object.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    HWND GetSafeHwnd() const;
    operator HWND() const { return m_hWnd; }

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID);

    CWnd* GetDlgItem(int nID) const;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);

    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCSTR lpszString);  // always writes

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    CWnd* SetFocus();
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);

    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void CenterWindow(CWnd* pAlternateOwner = NULL);

    virtual BOOL DestroyWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = NULL, UINT nType = MB_OK);

    // A failed item does not stop the exchange, so other members may already hold new values when
    // this returns FALSE. CDialog::OnOK keeps the dialog open in that case.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);  // FALSE when an exchange failed
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();

    // message processing
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE means the message was handled and its answer is in *pResult; FALSE leaves it to default
    // processing. CFileDialog overrides this to catch registered messages, whose numbers are known
    // only at run time and so cannot stand in a constant table.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // DDX_Check and DDX_Text take the direction from pDX->m_bSaveAndValidate, so one list of calls
    // in an override serves both loading and saving.
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Takes no arguments, so it has a meaning only inside a handler. CCommonDialog calls it from
    // OnOK and OnCancel to let the system dialog's own procedure run.
    LRESULT Default();  // default processing of the message being handled

    afx_msg void OnPaint();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    // A copy would hold the same handle as a second owner of the attachment, so objects are passed
    // by pointer or reference.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    friend struct AfxRouting;
};

class AFXLITE_API CDialog : public CWnd {
public:
    CDialog();
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    DECLARE_MESSAGE_MAP()

public:
    virtual int DoModal();  // template from AfxGetResourceHandle()
    void EndDialog(int nResult);

protected:
    virtual BOOL OnInitDialog();  // returns TRUE
    virtual void OnOK();          // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();      // EndDialog(IDCANCEL)

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    HWND OwnerWindow() const;  // of a modal run: the parent, else AfxGetMainWnd()'s window

    UINT m_nIDHelp;
    // Zero after the default constructor. CFileDialog needs no template, because its DoModal runs
    // the system's dialog instead.
    UINT m_nIDTemplate;
    // Borrowed, not owned. OwnerWindow reads it when a modal run starts, so the parent object must
    // still exist then.
    CWnd* m_pParentWnd;

    friend struct AfxRouting;
};

class AFXLITE_API CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int nCheck);
};

class AFXLITE_API CComboBox : public CWnd {
public:
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
};

// Adds nothing to CWnd; it gives the last parameter of OnHScroll a type of its own.
class AFXLITE_API CScrollBar : public CWnd {};

// ---------------------------------------------------------------------------
// Value exchange

class AFXLITE_API CDataExchange {
public:
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    BOOL m_bFailed;  // set by Fail(); the exchange goes on with the next item

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    HWND PrepareCtrl(int nIDC);  // the control, or NULL after Fail()
    void Fail();
};

AFXLITE_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
AFXLITE_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
AFXLITE_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);

// ---------------------------------------------------------------------------
// Threads and module state

class AFXLITE_API CWinThread {
public:
    CWinThread();
    virtual ~CWinThread();
    // NULL until someone sets it. Its window owns the dialogs that were given no parent with a
    // window.
    CWnd* m_pMainWnd;
    virtual CWnd* GetMainWnd();
};

class AFXLITE_API CWinApp : public CWinThread {
public:
    // The constructor makes this the object AfxGetApp returns, replacing an earlier one. The
    // destructor clears that entry only if it still names this object.
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    virtual ~CWinApp();
};

class CDynLinkLibrary;

// The process has one instance, kept inside the library. Both handles start as the module of the
// running program.
struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    // The chain links the objects themselves, so each must stay alive while it is in the list; its
    // destructor takes it out.
    CDynLinkLibrary* m_pLibraryList;  // extension modules, newest first
};

AFXLITE_API CWinThread* AfxGetThread();  // NULL without an application object
AFXLITE_API CWinApp* AfxGetApp();
// NULL without an application object, and also while that object has no main window.
AFXLITE_API CWnd* AfxGetMainWnd();
AFXLITE_API AFX_MODULE_STATE* AfxGetModuleState();
AFXLITE_API HINSTANCE AfxGetResourceHandle();
// Acts on the whole process, including the templates of later DoModal calls. The old handle is not
// returned, so a caller that switches for a while must first save AfxGetResourceHandle().
AFXLITE_API void AfxSetResourceHandle(HINSTANCE hInstResource);
AFXLITE_API HINSTANCE AfxGetInstanceHandle();

#endif  // AFXLITE_AFXWIN_H
