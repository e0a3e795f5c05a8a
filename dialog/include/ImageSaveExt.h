// The image "Save As..." dialog of imagesave.dll.
//
// CImageSaveExt extends the common file-save dialog with image attributes (size with an optional
// aspect link, colour depth, compression flag or percentage, transparency) whose controls follow
// the file type the user picks: the host passes one file-type code per filter entry. CImageSave is
// the same dialog with the size controls always disabled and a plain enabling rule.
//
// A host source that includes only this header builds against the installed tree; it links
// libimagesave.dll.a, libafxlite.dll.a and liborvane.dll.a.
#ifndef IMAGESAVE_IMAGESAVEEXT_H
#define IMAGESAVE_IMAGESAVEEXT_H

#include <afxdlgs.h>
#include <afxcmn.h>

#ifndef IMAGESAVE_API
#ifdef IMAGESAVE_BUILD
#define IMAGESAVE_API __declspec(dllexport)
#else
#define IMAGESAVE_API __declspec(dllimport)
#endif
#endif

// Registry object of the "Bevel" control class (the control library); the dialog owns one.
class CBevelEnum;

// The names of the members are fixed by the binary interface that hosts link against and stay as
// they are where they read oddly: OnTransparant (so spelt) is Transparent's click, RemapToUs adopts
// a control into the dialog's window.
class IMAGESAVE_API CImageSaveExt : public CFileDialog {
public:
    CImageSaveExt(int nImageWidth = 320, int nImageHeight = 200, int nBitDepth = 24,
                  int bCompressed = 0, const char* lpszDefExt = NULL,
                  const char* lpszFileName = NULL,
                  unsigned long dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  const char* lpszFilter = NULL, int* pFileTypes = NULL, CWnd* pParentWnd = NULL);
    ~CImageSaveExt() override;

    int DoModal() override;

    // Options
    int GetTransparent();
    void SetTransparent(int bTransparent);
    void HideTransparent(int bHide);
    void SetAspectRatioFilter(unsigned int nAspectX, unsigned int nAspectY);
    void SetMaxSize(unsigned int nMaxWidth, unsigned int nMaxHeight);
    int GetSelectedFileType();

    // The setters that write the options into the open dialog store only while it has no window.
    virtual void SetImageCompress(int bCompressed);
    virtual int GetImageCompress();
    virtual void SetBitDepth(int nBitDepth);
    virtual int GetBitDepth();
    virtual void SetCompressPercent(int nPercent);
    virtual int GetCompressPercent();
    virtual CSize& GetImageSize();
    virtual void SetImageSize(CSize& size);

    // Filter list
    int FindExtensionInFilter(char* lpszExtension);
    char* FindFilterByIndex(int nIndex);

    // Options and controls
    void RemapToUs(CWnd* pWnd);
    void UpdateDisplaySettings();
    void RetrieveDisplaySettings();
    void UpdateDefaultExtension();

    // File type changes
    void GetNewFileTypeData(int nIndex);
    void UpdateFilenameEditField();

protected:
    virtual void UpdateEnabling();

    int OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    void OnOK() override;
    int OnFileNameOK() override;
    void OnLBSelChangedNotify(unsigned int nIDBox, unsigned int iCurSel,
                              unsigned int nCode) override;
    void OnTypeChange() override;
    void OnFolderChange() override;

    // Message handlers
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnHScroll(unsigned int nSBCode, unsigned int nPos, CScrollBar* pScrollBar);
    void OnPaint();
    void OnChangeImageWidth();
    void OnChangeImageHeight();
    void OnTransparant();
    void OnCompress();
    void On256Color();
    void OnHighColor();
    void OnTrueColor();
    void OnTrueColor32();

    BOOL m_bIgnoreSizeEdit;
    CSliderCtrl m_ctlCompressSlider;
    unsigned int m_nAspectX;
    unsigned int m_nAspectY;
    unsigned int m_nMaxWidth;
    unsigned int m_nMaxHeight;
    CButton m_ctlTransparent;
    BOOL m_bTransparent;
    int m_nImageWidth;
    int m_nImageHeight;
    BOOL m_bCompressed;
    int m_nBitDepth;
    int m_nCompressPercent;
    CWnd* m_pCtrlParent;
    CString m_strFileType;
    int m_nFilterIndex;
    int m_nInitialFilter;
    int* m_pFileTypes;
    CBevelEnum* m_pBevelEnum;
    int m_nSelectedFileType;
    BOOL m_bHideTransparent;
    BOOL m_bExtendedTemplate;

    DECLARE_MESSAGE_MAP()

private:
    void SelectDepth(int nBitDepth);  // a depth button's click
    void FollowFileType(int nIndex);  // a file-type change, in either dialog style
    // At confirmation: chooses the type that the name's extension names when it is another than
    // the chosen one; true when it did.
    bool ChooseTypeOfName(const char* pszPath);
    // UpdateDisplaySettings; with bSizesShown, a size edit that already shows its value is not
    // written again (at initialisation, right after the value exchange).
    void ShowOptions(bool bSizesShown);
    void DescribeStoredPath(const char* pszPath);  // m_ofn's offsets and file title for the path
    void RetrieveAttributeSettings();  // depth, Compressed and percentage from the controls
    CWnd* CommonDialogWindow();        // the window of the common dialog itself
    // Limits the file name field to what a path handed back can hold after the current folder,
    // and gives that limit; with bCutText a text already longer is cut to it.
    unsigned int LimitFileNameField(bool bCutText);
};

// The dialog whose image size cannot be changed: the size controls stay disabled, and the other
// attribute controls are enabled exactly when the current file type has a code other than 0.
class IMAGESAVE_API CImageSave : public CImageSaveExt {
public:
    CImageSave(int nImageWidth = 320, int nImageHeight = 200, int nBitDepth = 24,
               int bCompressed = 0, const char* lpszDefExt = NULL, const char* lpszFileName = NULL,
               unsigned long dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
               const char* lpszFilter = NULL, int* pFileTypes = NULL, CWnd* pParentWnd = NULL);
    ~CImageSave() override;

protected:
    int OnInitDialog() override;
    void UpdateEnabling() override;
};

#endif  // IMAGESAVE_IMAGESAVEEXT_H
