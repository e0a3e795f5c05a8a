// CWnd: the handle maps, message dispatch through the message maps, and the
// routing of dialog messages (including default processing inside Default()).
#include "AfxImpl.h"

#include <map>
#include <set>
#include <vector>

namespace {

// All of this is used from the one user-interface thread.
std::map<HWND, CWnd*>& Permanent() {
    // Holds the attached objects without owning them: Attach adds an entry and Detach removes it.
    // A handle has at most one object here.
    static std::map<HWND, CWnd*> map;
    return map;
}

// byHandle only finds an object, while the two vectors own it. An object can therefore leave the
// map and still be a valid pointer for code that already holds it.
struct Temporaries {
    std::map<HWND, CWnd*> byHandle;
    std::vector<CWnd*> owned;         // made during a dispatch: freed when it ends
    std::vector<CWnd*> ownedOutside;  // made outside any dispatch: freed when a modal run ends
};
Temporaries& Temps() {
    static Temporaries temps;
    return temps;
}

std::set<HWND>& Routed() {
    // Windows whose messages arrive through DialogMessage. Membership decides which default
    // processing CWnd::DefWindowProc uses.
    static std::set<HWND> routed;
    return routed;
}

// A message being dispatched to an attached object.
struct Frame {
    CWnd* pWnd;
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool deferred;  // default processing left to the dialog manager after the return
};
std::vector<Frame>& Frames() {
    // Works as a stack: a handler that sends another message to an attached dialog adds a frame on
    // top. Searches run from the back, so the innermost dispatch is found first.
    static std::vector<Frame> frames;
    return frames;
}

// A message handed on for default processing: when the dialog manager (or the
// common dialog's own procedure) passes it to our dialog procedure again, that
// call answers "not handled" so the default processing takes place.
struct Echo {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    bool pending;
};
std::vector<Echo>& Echoes() {
    // Also a stack, since default processing can send further messages that ask for default
    // processing themselves.
    static std::vector<Echo> echoes;
    return echoes;
}

void ForgetTemporary(HWND hWnd) {
    Temporaries& t = Temps();
    auto it = t.byHandle.find(hWnd);
    if (it != t.byHandle.end())
        t.byHandle.erase(it);  // the object stays owned until the temporaries are freed
}

// Messages whose dialog-procedure answer is the result itself.
bool AnswersDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    default:
        return false;
    }
}

// Messages whose default processing must follow the dialog procedure's return.
bool DefaultAfterReturn(UINT message) {
    return message == WM_INITDIALOG || message == WM_DESTROY || message == WM_NCDESTROY;
}

// Searches the most derived map first and then its bases, so a derived class's entry hides a base
// entry for the same message. The ID range includes both ends. Plain messages are looked up with
// code 0 and ID 0, so their entries must cover those values.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, UINT message, UINT nCode, UINT nID) {
    while (pMap) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == message && e->nCode == nCode && e->nID <= nID && nID <= e->nLastID)
                return e;
        }
        pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr;
    }
    return nullptr;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
// nSig must describe the handler's real signature, because it alone selects the cast used for the
// call. Handlers without a result answer 0. An unknown nSig calls nothing, yet the caller still
// counts the message as handled.
LRESULT CallEntry(CWnd* pWnd, const AFX_MSGMAP_ENTRY* e, WPARAM wParam, LPARAM lParam) {
    switch (e->nSig) {
    case AfxSig_vv:
        (pWnd->*(e->pfn))();
        return 0;
    case AfxSig_lwl:
        return (pWnd->*reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
    // The parameters are unpacked into code, position and control. A zero lParam reaches the
    // handler as a null pointer, because FromHandle returns null for it.
    case AfxSig_vwwW:
        (pWnd->*reinterpret_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(e->pfn))(
            LOWORD(wParam), HIWORD(wParam),
            reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    default:
        return 0;
    }
}
#pragma GCC diagnostic pop

}  // namespace

// ---------------------------------------------------------------------------
// Routing

bool AfxRouting::IsRouted(HWND hWnd) { return hWnd && Routed().count(hWnd) != 0; }

// Entry point for a dialog procedure. It ties pAttach to the window at WM_INITDIALOG, runs the
// object's WindowProc inside a frame, and turns the result into the answer a dialog procedure must
// give. Messages that come before the attachment are answered FALSE, which leaves them to the
// default processing.
INT_PTR AfxRouting::DialogMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  CWnd* pAttach) {
    std::vector<Echo>& echoes = Echoes();
    if (!echoes.empty()) {
        // Only the innermost echo can be the message coming back. Clearing pending makes it count
        // once, so a later identical message sent during the default processing is dispatched
        // normally.
        Echo& e = echoes.back();
        if (e.pending && e.hWnd == hWnd && e.message == message && e.wParam == wParam) {
            e.pending = false;
            return FALSE;
        }
    }

    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (message == WM_INITDIALOG && !pWnd && pAttach && !pAttach->m_hWnd) {
        if (!pAttach->Attach(hWnd)) return FALSE;
        Routed().insert(hWnd);
        pWnd = pAttach;
    }
    if (!pWnd || !IsRouted(hWnd)) return FALSE;

    Frames().push_back(Frame{pWnd, hWnd, message, wParam, lParam, false});
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    // Read from the stack again, because nested dispatches may have grown the vector and moved its
    // frames. RoutedDefault sets the flag on the frame, not on the local values here.
    bool deferred = Frames().back().deferred;
    Frames().pop_back();

    // WM_NCDESTROY is the last message a window gets, so the link is cut after the handler has
    // run. EndRouting looks the object up again by handle and does not rely on pWnd.
    if (message == WM_NCDESTROY) EndRouting(hWnd);
    // A nested dispatch skips this, since handlers further out may still use pointers they got
    // from FromHandle.
    if (Frames().empty()) FreeTemporaries(false);

    // FALSE lets the dialog manager do its own processing now, after the handler has finished.
    if (deferred) return FALSE;
    if (AnswersDirectly(message)) return static_cast<INT_PTR>(result);
    // Storing the answer is a round trip to the window server; most answers are the one already
    // stored.
    if (IsWindow(hWnd) && GetWindowLongPtrA(hWnd, DWLP_MSGRESULT) != result)
        SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
    if (message >= 0xC000)  // registered messages: the answer itself, as the common dialogs read it
        return static_cast<INT_PTR>(result);
    // TRUE marks the message as handled; the dialog manager then takes the result from
    // DWLP_MSGRESULT.
    return TRUE;
}

// Default processing for a routed dialog. DefDlgProcA calls the dialog procedure again with the
// same message; the echo makes that call return FALSE, so DefDlgProcA goes on to its own
// processing instead of starting the handler again.
LRESULT AfxRouting::RoutedDefault(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = pWnd->m_hWnd;
    if (DefaultAfterReturn(message)) {
        std::vector<Frame>& frames = Frames();
        // Only the innermost frame of this window counts. If it carries a different message,
        // nothing is marked and the call just returns 0.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (it->hWnd == hWnd) {
                if (it->message == message) it->deferred = true;
                break;
            }
        }
        return 0;
    }
    // Must be in place before DefDlgProcA runs, and is removed afterwards whether or not it was
    // matched.
    Echoes().push_back(Echo{hWnd, message, wParam, true});
    LRESULT result = DefDlgProcA(hWnd, message, wParam, lParam);
    Echoes().pop_back();
    return result;
}

// Finds the innermost message being dispatched to this object. The outputs are written only when
// the answer is true.
bool AfxRouting::CurrentMessage(const CWnd* pWnd, UINT* pMessage, WPARAM* pwParam,
                                LPARAM* plParam) {
    std::vector<Frame>& frames = Frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->pWnd == pWnd) {
            *pMessage = it->message;
            *pwParam = it->wParam;
            *plParam = it->lParam;
            return true;
        }
    }
    return false;
}

void AfxRouting::FreeTemporaries(bool bAll) {
    Temporaries& t = Temps();
    std::vector<CWnd*> owned;
    // Taking the list over first keeps this loop apart from temporaries added to t.owned while it
    // runs.
    owned.swap(t.owned);
    if (bAll) {
        owned.insert(owned.end(), t.ownedOutside.begin(), t.ownedOutside.end());
        t.ownedOutside.clear();
    }
    for (CWnd* p : owned) {
        auto it = t.byHandle.find(p->m_hWnd);
        // The handle may by now belong to a newer temporary, if ForgetTemporary dropped this one
        // earlier. Only the object's own entry is removed.
        if (it != t.byHandle.end() && it->second == p) t.byHandle.erase(it);
        // With no handle the destructor has nothing to detach. The window itself is not destroyed.
        p->m_hWnd = nullptr;
        delete p;
    }
}

void AfxRouting::EndModalRun(CWnd* pDialog) {
    if (pDialog->m_hWnd) EndRouting(pDialog->m_hWnd);
    // The objects whose windows were destroyed during the run.
    std::map<HWND, CWnd*>& map = Permanent();
    // The entry is removed through the iterator, not with Detach, which would erase the same
    // element and leave the loop with an invalid iterator.
    for (auto it = map.begin(); it != map.end();) {
        if (!IsWindow(it->first)) {
            Routed().erase(it->first);
            it->second->m_hWnd = nullptr;
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    FreeTemporaries(true);
}

void AfxRouting::EndRouting(HWND hWnd) {
    // Erased here as well as in Detach, so that a handle without an attached object also leaves
    // the set.
    Routed().erase(hWnd);
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd) pWnd->Detach();
}

// ---------------------------------------------------------------------------
// CWnd

const AFX_MSGMAP* PASCAL CWnd::_GetBaseMessageMap() { return nullptr; }
const AFX_MSGMAP* CWnd::GetMessageMap() const { return &CWnd::messageMap; }
const AFX_MSGMAP CWnd::messageMap = {&CWnd::_GetBaseMessageMap, &CWnd::_messageEntries[0]};
// CWnd handles no message through its own map. This empty table, together with the null base map,
// ends the search in FindEntry.
const AFX_MSGMAP_ENTRY CWnd::_messageEntries[] = {
    {0, 0, 0, 0, AfxSig_end, nullptr},
};

CWnd::CWnd() : m_hWnd(nullptr) {}

// Only breaks the link with the handle; the window lives on. The comparison keeps a temporary
// object from detaching the permanent one for the same window.
CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) Detach();
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    std::map<HWND, CWnd*>& map = Permanent();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// Prefers the attached object, then a known temporary, and only then creates one. Do not keep or
// delete the result: a temporary is freed by FreeTemporaries, at the latest when a modal run ends.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    Temporaries& t = Temps();
    auto it = t.byHandle.find(hWnd);
    if (it != t.byHandle.end()) return it->second;
    CWnd* p = new CWnd;
    // Set directly and not through Attach, so the object stays out of the permanent map and a real
    // object can still be attached to the window later.
    p->m_hWnd = hWnd;
    (Frames().empty() ? t.ownedOutside : t.owned).push_back(p);
    t.byHandle[hWnd] = p;
    return p;
}

// Links one object to one handle, and refuses if either side is already taken. The temporary for
// the handle is dropped from the lookup, but pointers to it last until it is freed.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew)) return FALSE;
    ForgetTemporary(hWndNew);
    Permanent()[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        std::map<HWND, CWnd*>& map = Permanent();
        auto it = map.find(hWnd);
        // A temporary also has m_hWnd set but no entry here. Without the comparison, detaching it
        // would unlink the permanent object for the same window.
        if (it != map.end() && it->second == this) {
            map.erase(it);
            Routed().erase(hWnd);
        }
    }
    m_hWnd = nullptr;
    return hWnd;
}

HWND CWnd::GetSafeHwnd() const { return m_hWnd; }

// The object is attached only after CreateWindowExA returns, so it has no handle while the window
// handles its creation messages. The window keeps its class's own procedure and is not added to
// the routed set.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
    if (m_hWnd) return FALSE;
    HWND hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    HWND hWnd = CreateWindowExA(0, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, hParent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                                GetModuleHandleA(nullptr), nullptr);
    if (!hWnd) return FALSE;
    // Without a link to the object nothing here would manage the window, so it is destroyed again.
    if (!Attach(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

// A missing control gives null, because FromHandle passes a null handle through as null.
CWnd* CWnd::GetDlgItem(int nID) const {
    return m_hWnd ? FromHandle(::GetDlgItem(m_hWnd, nID)) : nullptr;
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    // Set before the early return, so the caller can tell a missing control from a control that
    // holds 0.
    if (lpTrans) *lpTrans = FALSE;
    if (!m_hWnd || !::GetDlgItem(m_hWnd, nID)) return 0;
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    if (m_hWnd) ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    if (!lpszStringBuf || nMaxCount <= 0) return 0;
    lpszStringBuf[0] = 0;
    return m_hWnd ? ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount) : 0;
}

void CWnd::GetWindowText(CString& rString) const {
    rString.Empty();
    if (!m_hWnd) return;
    int n = ::GetWindowTextLengthA(m_hWnd);
    if (n <= 0) return;
    char* buf = rString.GetBuffer(n);
    // The reported length can be larger than the text really is, so the string gets the count
    // actually copied. The buffer has room for n + 1 because Reserve allocates two extra bytes.
    int got = ::GetWindowTextA(m_hWnd, buf, n + 1);
    rString.ReleaseBuffer(got < 0 ? 0 : got);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    if (m_hWnd) ::SetWindowTextA(m_hWnd, lpszString ? lpszString : "");
}

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
// Returns the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetParent() const { return m_hWnd ? FromHandle(::GetParent(m_hWnd)) : nullptr; }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

// A RECT has the layout of two POINTs, left/top and right/bottom, so each corner is converted in
// place.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                 lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    if (!m_hWnd) return;
    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    RECT rcArea;    // where to stay, in the coordinates used for the move
    RECT rcCenter;  // what to center on, in the same coordinates
    HWND hParent = nullptr;
    if (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) {
        // A child is centered in its parent's client area.
        hParent = ::GetParent(m_hWnd);
        ::GetClientRect(hParent, &rcArea);
        rcCenter = rcArea;
        MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rcDlg), 2);
    } else {
        // An alternate owner without a window leaves hCenter null. The monitor is then chosen from
        // the dialog itself, and the dialog is centered in the work area.
        HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        MONITORINFO mi;
        mi.cbSize = sizeof(mi);
        GetMonitorInfoA(MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST),
                        &mi);
        rcArea = mi.rcWork;
        // A hidden or minimized owner has no useful position on the screen, so the work area takes
        // its place.
        if (hCenter && ::IsWindowVisible(hCenter) && !IsIconic(hCenter))
            ::GetWindowRect(hCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    int width = rcDlg.right - rcDlg.left;
    int height = rcDlg.bottom - rcDlg.top;
    // With a center area from 100 to 500 and a width of 200, left is 300 - 100 = 200.
    int left = (rcCenter.left + rcCenter.right) / 2 - width / 2;
    int top = (rcCenter.top + rcCenter.bottom) / 2 - height / 2;
    // The right and bottom limits come first so that left and top win when the window is too
    // large. A width of 1000 in an area from 0 to 800 gives -200, then 0, which keeps the upper
    // left corner in view.
    if (left + width > rcArea.right) left = rcArea.right - width;
    if (left < rcArea.left) left = rcArea.left;
    if (top + height > rcArea.bottom) top = rcArea.bottom - height;
    if (top < rcArea.top) top = rcArea.top;
    SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::DestroyWindow() {
    // Kept in a local because destroying a routed dialog dispatches WM_NCDESTROY, which already
    // clears m_hWnd.
    HWND hWnd = m_hWnd;
    if (!hWnd) return FALSE;
    BOOL ok = ::DestroyWindow(hWnd);
    // If the window survives, the object stays linked to it. Otherwise the handle is cleared even
    // when it was a temporary or was already detached during the call.
    if (!IsWindow(hWnd)) {
        if (FromHandlePermanent(hWnd) == this) {
            Detach();
        } else {
            ForgetTemporary(hWnd);
            m_hWnd = nullptr;
        }
    }
    return ok;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

// DoDataExchange does the transfer in a derived class and reports a failure through the exchange
// object, which is read only after it returns.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

// The message map goes first, and default processing runs only if nothing there takes the message.
// A handler that also wants the default calls Default() itself.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Commands are matched by code and ID in OnCommand and do not go on to the plain lookup below. A
// notification that OnNotify declines does. pResult may be null.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (OnNotify(wParam, lParam, &result)) {
            if (pResult) *pResult = result;
            return TRUE;
        }
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, 0, 0);
    if (!e) return FALSE;
    result = CallEntry(this, e, wParam, lParam);
    if (pResult) *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const AFX_MSGMAP_ENTRY* e =
        FindEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    if (!e) return FALSE;
    CallEntry(this, e, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd) return 0;
    // A routed dialog's window procedure would call the dialog procedure, and so this same
    // handler, again. RoutedDefault sets up the echo that prevents this.
    if (AfxRouting::IsRouted(m_hWnd))
        return AfxRouting::RoutedDefault(this, message, wParam, lParam);
    // A window of its own class: its own procedure is the default.
    WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    return proc ? CallWindowProcA(proc, m_hWnd, message, wParam, lParam)
                : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message now being dispatched with its original parameters, so a handler needs to
// pass nothing on. Outside a dispatch to this object it does nothing and returns 0.
LRESULT CWnd::Default() {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    if (!AfxRouting::CurrentMessage(this, &message, &wParam, &lParam)) return 0;
    return DefWindowProc(message, wParam, lParam);
}

void CWnd::OnPaint() { Default(); }
// The decoded arguments are not needed, because Default() takes the raw ones from the current
// frame.
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
