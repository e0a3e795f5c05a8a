// The sample host's main window: a picture, a File menu that opens the save dialogs, an Image
// menu with the aspect link, and the values the last dialog gave back.
#pragma once

#include <ImageSaveExt.h>

#include <string>

#include "DemoTypes.h"
#include "PictureWriter.h"

namespace demo {

// Menu commands
enum : UINT {
    ID_FILE_SAVE_AS = 100,
    ID_FILE_SAVE_AS_FIXED = 101,
    ID_FILE_EXIT = 102,
    ID_FILE_SAVE_AS_MODERN = 103,
    ID_FILE_SAVE_AS_MODERN_FIXED = 104,
    ID_IMAGE_ASPECT_LINK = 110,
};

// The File menu's names of the two save dialogs, which also name them in what they gave back.
inline constexpr char kSaveAsName[] = "Save As...";
inline constexpr char kSaveAsFixedName[] = "Save As (fixed size)...";
// The same two on the modern dialog of imagesavew.dll (the C interface).
inline constexpr char kSaveAsModernName[] = "Save As (modern dialog)...";
inline constexpr char kSaveAsModernFixedName[] = "Save As (modern dialog, fixed size)...";

// Accompanies one modal run of a save dialog (the scripted sessions drive it).
class SaveSession {
public:
    virtual ~SaveSession() = default;
    virtual void BeforeModal() = 0;  // right before DoModal or ImageSaveShowDialog
    // After the dialog and, when it was confirmed, the save: `file` is NULL after a cancel.
    virtual void AfterModal(const SaveOutcome& outcome, const WrittenFile* file) = 0;
};

class CMainFrame : public CWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates and shows the window; FALSE when it cannot be created.
    BOOL CreateFrame(int nCmdShow);

    // The folder in which the save dialogs open; empty: the current folder.
    void SetFolder(const std::string& folder) { m_strFolder = folder; }
    // A session that accompanies every dialog; NULL for none. Not owned.
    void SetSession(SaveSession* pSession) { m_pSession = pSession; }
    // Close the window this long after a dialog has returned (0: stay open).
    void CloseAfterDialog(UINT nMilliseconds) { m_nCloseDelay = nMilliseconds; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg void OnFileSaveAs();
    afx_msg void OnFileSaveAsFixed();
    afx_msg void OnFileSaveAsModern();
    afx_msg void OnFileSaveAsModernFixed();
    afx_msg void OnFileExit();
    afx_msg void OnImageAspectLink();
    afx_msg LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void RunSaveDialog(bool bFixedSize);
    void RunModernDialog(bool bFixedSize);
    void Finish(const SaveOutcome& outcome);
    void UpdateTitle();
    static WrittenFile Save(const SaveOutcome& outcome);
    static LRESULT CALLBACK FrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    Picture m_picture;
    BOOL m_bAspectLink;
    HMENU m_hImageMenu;
    std::string m_strFolder;
    std::string m_strLastOutcome;
    SaveSession* m_pSession;
    UINT m_nCloseDelay;
};

}  // namespace demo
