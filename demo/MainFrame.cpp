/*
 * Runs the sample host's main window: it draws the current picture with the last outcome, and
 * opens the classes' save dialogs or the modern one from the menu. RunSaveDialog and
 * RunModernDialog each fill a dialog from m_picture and turn its answers into a SaveOutcome. Both
 * end in Finish, which updates m_picture after IDOK, prints the outcome, has Save write the file
 * and repaints. An attached session is called just before the dialog opens and again after the
 * repaint. The window object is tied to its handle in FrameProc, from WM_NCCREATE to WM_NCDESTROY.
 */
#include "MainFrame.h"

#include <imagesavew.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace demo {

namespace {

const char kFrameClass[] = "ImageSaveDemoFrame";
const UINT_PTR kCloseTimer = 1;

// The formats the host describes to the modern dialog: TIFF (8, 24 and 32 bit; Compressed, its
// LZW, with every depth, no percentage; Transparent, alpha, with 32 bit), WebP-like (24 and 32
// bit; Compressed is lossy with the percentage as its quality; Transparent with 32 bit) and
// HDR-like (32 bit only, nothing else to choose; large sizes get the warning).
const IMAGESAVE_FORMAT kDescribedFormats[] = {
    {kTiffCode, IMAGESAVE_DEPTH_8 | IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32,
     IMAGESAVE_DEPTH_8 | IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32, IMAGESAVE_DEPTH_32, 0},
    {kWebpCode, IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32, IMAGESAVE_DEPTH_24 | IMAGESAVE_DEPTH_32,
     IMAGESAVE_DEPTH_32, IMAGESAVE_FORMAT_PERCENT},
    {kHdrCode, IMAGESAVE_DEPTH_32, 0, 0, IMAGESAVE_FORMAT_SIZE_CHECK},
};

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
    ON_WM_PAINT()
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_SAVE_AS_FIXED, OnFileSaveAsFixed)
    ON_COMMAND(ID_FILE_SAVE_AS_MODERN, OnFileSaveAsModern)
    ON_COMMAND(ID_FILE_SAVE_AS_MODERN_FIXED, OnFileSaveAsModernFixed)
    ON_COMMAND(ID_FILE_EXIT, OnFileExit)
    ON_COMMAND(ID_IMAGE_ASPECT_LINK, OnImageAspectLink)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_bAspectLink(TRUE), m_hImageMenu(nullptr), m_pSession(nullptr), m_nCloseDelay(0) {}

// Destroys a window that still exists while the members are alive, because FrameProc dispatches
// the destruction messages to this object.
CMainFrame::~CMainFrame() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

BOOL CMainFrame::CreateFrame(int nCmdShow) {
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // The class is registered once per process; a further frame finds it and skips this block.
    if (!GetClassInfoA(hInstance, kFrameClass, &wc)) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
        // A system colour used as a class brush is passed as its index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = kFrameClass;
        if (!RegisterClassA(&wc)) return FALSE;
    }

    HMENU hFile = CreatePopupMenu();
    AppendMenuA(hFile, MF_STRING, ID_FILE_SAVE_AS, kSaveAsName);
    AppendMenuA(hFile, MF_STRING, ID_FILE_SAVE_AS_FIXED, kSaveAsFixedName);
    AppendMenuA(hFile, MF_STRING, ID_FILE_SAVE_AS_MODERN, kSaveAsModernName);
    AppendMenuA(hFile, MF_STRING, ID_FILE_SAVE_AS_MODERN_FIXED, kSaveAsModernFixedName);
    AppendMenuA(hFile, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(hFile, MF_STRING, ID_FILE_EXIT, "Exit");
    // Kept in a member because OnImageAspectLink changes the check mark later; the menu bar owns
    // the popup once it is appended.
    m_hImageMenu = CreatePopupMenu();
    AppendMenuA(m_hImageMenu, MF_STRING | (m_bAspectLink ? MF_CHECKED : MF_UNCHECKED),
                ID_IMAGE_ASPECT_LINK, "Aspect link");
    HMENU hBar = CreateMenu();
    AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
    AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hImageMenu), "&Image");

    // The last argument carries this object to FrameProc, which attaches it at WM_NCCREATE, so
    // m_hWnd is set before the call returns. The window takes over the menu bar and destroys it
    // with itself.
    HWND hWnd = CreateWindowExA(0, kFrameClass, "ImageSave Demo", WS_OVERLAPPEDWINDOW, 20, 20, 760,
                                460, nullptr, hBar, hInstance, this);
    if (!hWnd) {
        // Without a window nothing owns the bar; destroying it takes both popups along.
        DestroyMenu(hBar);
        return FALSE;
    }
    UpdateTitle();
    ::ShowWindow(hWnd, nCmdShow);
    ::UpdateWindow(hWnd);
    return TRUE;
}

// The window procedure of the frame class: the object is attached at WM_NCCREATE and gets every
// message through the class library's dispatch.
LRESULT CALLBACK CMainFrame::FrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* pFrame = static_cast<CMainFrame*>(cs->lpCreateParams);
        // An object that already has a window keeps it; a handle is attached only to an object
        // without one.
        if (pFrame && !pFrame->m_hWnd) pFrame->Attach(hWnd);
    }
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no object is
    // attached yet; they get the default handling.
    if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    // WM_NCDESTROY is the last message of a window, so the handle is detached only after the
    // object has handled it. The object must therefore outlive that dispatch.
    if (message == WM_NCDESTROY) pWnd->Detach();
    return result;
}

// The default handling is the ANSI one, matching the class registered with RegisterClassA.
LRESULT CMainFrame::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CMainFrame::UpdateTitle() {
    std::wstring name = m_picture.path;
    const std::wstring::size_type slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name = name.substr(slash + 1);
    SetWindowTextW(m_hWnd, (L"ImageSave Demo - " + name).c_str());
}

void CMainFrame::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);

    // The picture, scaled into the left part of the window with its proportions.
    const int boxWidth = 200;
    const int boxHeight = 150;
    int w = boxWidth;
    int h = boxHeight;
    if (m_picture.width > 0 && m_picture.height > 0) {
        // Compares the two ratios by cross-multiplying, without a division. 1000 by 200 is wider
        // than the box (150000 > 40000), so the width stays 200 and the height becomes 40. 640 by
        // 480 gives 96000 on both sides and takes the other branch, which yields 200 by 150.
        if (m_picture.width * boxHeight > m_picture.height * boxWidth)
            h = MulDiv(boxWidth, m_picture.height, m_picture.width);
        else
            w = MulDiv(boxHeight, m_picture.width, m_picture.height);
    }
    // An extreme ratio can round a side to 0: 3000 by 1 gives a height of 0, which is raised to 1
    // here.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    // Saving the DC lets RestoreDC undo the shifted origin, along with DC settings changed during
    // DrawPicture; the frame and texts below use window coordinates again.
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, 16, 16, nullptr);
    DrawPicture(dc, w, h);
    RestoreDC(dc, saved);
    // The frame lies one pixel outside the picture. Right and bottom are exclusive, so its far
    // lines fall on 16 + w and 16 + h.
    RECT canvas = {15, 15, 17 + w, 17 + h};
    FrameRect(dc, &canvas, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    char caption[96];
    snprintf(caption, sizeof caption, "%d x %d, %d bit", m_picture.width, m_picture.height,
             m_picture.bitDepth);
    SetBkMode(dc, TRANSPARENT);
    RECT captionRect = {16, 16 + boxHeight + 8, 16 + boxWidth + 100, 16 + boxHeight + 28};
    DrawTextA(dc, caption, -1, &captionRect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);

    const std::string text = m_strLastOutcome.empty()
                                 ? std::string("File > Save As... opens the image save dialog.")
                                 : m_strLastOutcome;
    RECT textRect = {16 + boxWidth + 24, 8, client.right - 8, client.bottom - 8};
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    // The text is UTF-8 (the paths of the modern dialog are Unicode).
    std::wstring wide(text.size(), L'\0');
    // UTF-8 never takes fewer bytes than the text has UTF-16 units, so a buffer of text.size() is
    // large enough; the resize trims it to the count converted.
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    &wide[0], static_cast<int>(wide.size())));
    DrawTextW(dc, wide.c_str(), -1, &textRect, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &ps);
}

void CMainFrame::OnFileSaveAs() { RunSaveDialog(false); }
void CMainFrame::OnFileSaveAsFixed() { RunSaveDialog(true); }
void CMainFrame::OnFileSaveAsModern() { RunModernDialog(false); }
void CMainFrame::OnFileSaveAsModernFixed() { RunModernDialog(true); }
void CMainFrame::OnFileExit() { DestroyWindow(); }

void CMainFrame::OnImageAspectLink() {
    // Only the flag and the check mark change here; the next dialog to open reads the flag.
    m_bAspectLink = !m_bAspectLink;
    CheckMenuItem(m_hImageMenu, ID_IMAGE_ASPECT_LINK,
                  MF_BYCOMMAND | (m_bAspectLink ? MF_CHECKED : MF_UNCHECKED));
}

void CMainFrame::RunSaveDialog(bool bFixedSize) {
    // The filter, path and extension strings are declared before dlg, so the pointers taken from
    // them stay valid until the dialog object is gone.
    const std::string filter = FilterText();
    // The classes take the path in the ANSI code page; a path it cannot hold leaves the name
    // "picture" with the extension.
    std::string path = Ansi(m_picture.path);
    const std::string defExt = Ansi(ExtensionOf(m_picture.path));
    // An extension that the code page cannot hold is empty as well, and the name is then plain
    // "picture".
    if (path.empty()) path = "picture" + (defExt.empty() ? std::string() : "." + defExt);
    const char* pszDefExt = defExt.empty() ? nullptr : defExt.c_str();
    const DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

    // Held as a CImageSaveExt whichever class is created, so the setup and the reading of the
    // answers below are written once.
    std::unique_ptr<CImageSaveExt> dlg;
    if (bFixedSize)
        dlg.reset(new CImageSave(m_picture.width, m_picture.height, m_picture.bitDepth,
                                 m_picture.compressed, pszDefExt, path.c_str(), flags,
                                 filter.c_str(), FileTypeCodes(), this));
    else
        dlg.reset(new CImageSaveExt(m_picture.width, m_picture.height, m_picture.bitDepth,
                                    m_picture.compressed, pszDefExt, path.c_str(), flags,
                                    filter.c_str(), FileTypeCodes(), this));
    if (m_bAspectLink) {
        unsigned int x, y;
        // 640 by 480 gives 4 : 3. With the link off the filter is not set at all.
        AspectTerms(m_picture.width, m_picture.height, x, y);
        dlg->SetAspectRatioFilter(x, y);
    }
    dlg->SetMaxSize(3000, 3000);
    dlg->SetTransparent(m_picture.transparent);
    // OPENFILENAME stores only the pointer, so m_strFolder must not change until DoModal returns.
    if (!m_strFolder.empty()) dlg->m_ofn.lpstrInitialDir = m_strFolder.c_str();

    // DoModal blocks until the dialog closes, so this is the session's last call before it opens.
    if (m_pSession) m_pSession->BeforeModal();
    const int result = dlg->DoModal();

    SaveOutcome outcome;
    outcome.dialog = bFixedSize ? kSaveAsFixedName : kSaveAsName;
    // The answers are read after a cancel too, for the printed report; Finish copies them into the
    // picture only for IDOK.
    outcome.result = result;
    outcome.path = WideFromAnsi(static_cast<const char*>(dlg->GetPathName()));
    const CSize& size = dlg->GetImageSize();
    outcome.width = size.cx;
    outcome.height = size.cy;
    outcome.bitDepth = dlg->GetBitDepth();
    outcome.compress = dlg->GetImageCompress();
    outcome.transparent = dlg->GetTransparent();
    outcome.fileType = dlg->GetSelectedFileType();
    // The dialog goes away only after its answers have been copied, and before Finish repaints and
    // calls the session.
    dlg.reset();
    Finish(outcome);
}

// "Save As (modern dialog)...": the same picture and file types through the C interface of
// imagesavew.dll, in UTF-16, and the formats the host describes; the answers become the same
// outcome as the classes' and the picture is written the same way, at the exact path.
void CMainFrame::RunModernDialog(bool bFixedSize) {
    // The filters below hold pointers into these strings, so the list must stay unchanged and
    // alive until the dialog returns.
    const std::vector<WideFileType> types = WideFileTypes();
    std::vector<IMAGESAVE_FILTER> filters;
    for (const WideFileType& t : types)
        filters.push_back({t.description.c_str(), t.pattern.c_str(), t.code});
    const std::wstring folder = WideFromAnsi(m_strFolder);
    // The dialog gets the bare file name; the start folder comes from m_strFolder, not from the
    // directory in the picture's path.
    std::wstring name = m_picture.path;
    const std::wstring::size_type slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name = name.substr(slash + 1);
    const std::wstring defExt = ExtensionOf(name);

    IMAGESAVE_OPTIONS o = {};
    o.cbSize = sizeof o;
    o.hwndOwner = m_hWnd;
    o.pFilters = filters.data();
    o.nFilters = static_cast<UINT>(filters.size());
    o.pszFolder = folder.empty() ? nullptr : folder.c_str();
    o.pszFileName = name.c_str();
    o.pszDefaultExtension = defExt.empty() ? nullptr : defExt.c_str();
    o.dwFlags = IMAGESAVE_OVERWRITE_PROMPT | (bFixedSize ? IMAGESAVE_FIXED_SIZE : 0);
    o.nWidth = m_picture.width;
    o.nHeight = m_picture.height;
    // With the link off the ratio keeps the 0 : 0 of the zeroed structure.
    if (m_bAspectLink)
        AspectTerms(m_picture.width, m_picture.height, o.nAspectWidth, o.nAspectHeight);
    o.nMaxWidth = o.nMaxHeight = 3000;
    o.nBitDepth = m_picture.bitDepth;
    o.bCompressed = m_picture.compressed;
    o.nCompressPercent = m_picture.percent;
    o.bTransparent = m_picture.transparent;
    o.pFormats = kDescribedFormats;
    o.nFormats = sizeof kDescribedFormats / sizeof kDescribedFormats[0];
    IMAGESAVE_RESULT r = {};
    r.cbSize = sizeof r;

    if (m_pSession) m_pSession->BeforeModal();
    const HRESULT hr = ImageSaveShowDialog(&o, &r);

    SaveOutcome outcome;
    outcome.dialog = bFixedSize ? kSaveAsModernFixedName : kSaveAsModernName;
    // Results other than S_OK count as a cancel, so a failed call leaves the picture unchanged;
    // the branch below also prints the failure code.
    outcome.result = hr == S_OK ? IDOK : IDCANCEL;
    // The result structure is read only on success. Otherwise the outcome keeps its defaults, an
    // empty path, 0 x 0 and file type -1, and is reported that way.
    if (hr == S_OK) {
        outcome.path = r.pszPath;
        // The path is the caller's to free, which may happen only after the assignment above has
        // copied it.
        CoTaskMemFree(r.pszPath);
        outcome.width = r.nWidth;
        outcome.height = r.nHeight;
        outcome.bitDepth = r.nBitDepth;
        // JPEG at 75 percent gives 75, a compressed TIFF gives 1, and an uncompressed WebP gives 0
        // whatever its percentage.
        outcome.compress = CompressValue(r.nFileType, r.bCompressed != FALSE, r.nCompressPercent);
        outcome.transparent = r.bTransparent ? 1 : 0;
        outcome.fileType = r.nFileType;
        // Stored here because the outcome cannot carry it for every type: a compressed TIFF passes
        // on just 1.
        m_picture.percent = r.nCompressPercent;
    } else if (hr != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        char text[80];
        snprintf(text, sizeof text, "ImageSaveShowDialog failed: 0x%08lX\n",
                 static_cast<unsigned long>(hr));
        fputs(text, stdout);
    }
    Finish(outcome);
}

// After either dialog: the picture takes the confirmed values, the window and standard output
// show them, and the picture is written.
void CMainFrame::Finish(const SaveOutcome& outcome) {
    const int result = outcome.result;
    if (result == IDOK) {
        m_picture.width = outcome.width;
        m_picture.height = outcome.height;
        m_picture.bitDepth = outcome.bitDepth;
        // A percentage shrinks to a flag: 75 becomes 1, and 0 stays 0.
        m_picture.compressed = outcome.compress != 0;
        m_picture.transparent = outcome.transparent;
        m_picture.path = outcome.path;
        UpdateTitle();
    }
    m_strLastOutcome = Describe(outcome);
    fputs(m_strLastOutcome.c_str(), stdout);
    // Flushed at once, so that a reader of redirected output sees the text while the window is
    // still open.
    fflush(stdout);

    // Stays null unless the dialog was confirmed; the session receives it that way.
    std::unique_ptr<WrittenFile> file;
    if (result == IDOK) {
        file.reset(new WrittenFile(Save(outcome)));
        const std::string text = DescribeWritten(*file);
        fputs(text.c_str(), stdout);
        fflush(stdout);
        m_strLastOutcome += text;
    }
    // UpdateWindow paints at once instead of waiting for the message loop, so the window already
    // shows the new state when the session is called.
    Invalidate();
    UpdateWindow();

    if (m_pSession) m_pSession->AfterModal(outcome, file.get());
    // A delay of 0 leaves the window open; otherwise it closes that many milliseconds after the
    // dialog has been dealt with.
    if (m_nCloseDelay) SetTimer(m_hWnd, kCloseTimer, m_nCloseDelay, nullptr);
}

// The host's part of a save: the dialog's answers become encoder settings, and the picture is
// written with them at the size the dialog gave back.
WrittenFile CMainFrame::Save(const SaveOutcome& o) {
    // A type without an encoder comes back with format None and a note, and WritePicture is still
    // called with those settings.
    const EncoderSettings settings =
        ChooseEncoder(o.fileType, o.bitDepth, o.compress, o.transparent);
    return WritePicture(o.path, o.width, o.height, settings);
}

LRESULT CMainFrame::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == kCloseTimer) {
        // A window timer repeats until it is killed; this one is meant to fire once.
        KillTimer(m_hWnd, kCloseTimer);
        DestroyWindow();
    }
    return 0;
}

LRESULT CMainFrame::OnDestroy(WPARAM, LPARAM) {
    // Ends the message loop however the window was destroyed: by the Exit command, the close timer
    // or the close box.
    PostQuitMessage(0);
    return 0;
}

}  // namespace demo
