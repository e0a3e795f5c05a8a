// The common dialog builds its dialog from the satellite's templates while the satellite is mapped as a
// data file (none of its code loaded): the explorer-style child templates and the old-style full ones.

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>

#include "DialogTemplate.h"
#include "ImageSaveIds.h"
#include "LibraryTexts.h"
#include "TestPaths.h"

namespace {

struct Seen {
    bool initialised = false;
    std::wstring fileNameLabel;  // text of stc3 (old style)
    std::wstring depthButton;    // text of IDC_256_COLOR
    bool hasTrackbar = false;
};
Seen g_seen;
bool g_explorer = false;

UINT_PTR CALLBACK Hook(HWND hdlg, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return 0;
    g_seen.initialised = true;
    wchar_t text[256] = L"";
    ::GetDlgItemTextW(hdlg, stc3, text, 256);
    g_seen.fileNameLabel = text;
    text[0] = 0;
    ::GetDlgItemTextW(hdlg, IDC_256_COLOR, text, 256);
    g_seen.depthButton = text;
    g_seen.hasTrackbar = ::GetDlgItem(hdlg, IDC_COMPRESS_SLIDER) != NULL;
    // In the explorer style the hook's window is the child made from the template, inside the common dialog.
    ::PostMessageW(g_explorer ? ::GetParent(hdlg) : hdlg, WM_COMMAND, IDCANCEL, 0);
    return g_explorer ? 0 : TRUE;
}

class SatelliteInCommonDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&icc);
        // A plain stand-in for the control library's class; global, as the template lives in another module.
        WNDCLASSW wc = {};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(NULL);
        wc.lpszClassName = L"Bevel";
        ::RegisterClassW(&wc);  // already there when the control library registered it: fine too
        s_satellite = ::LoadLibraryExA(restest::SampleSatellitePath().c_str(), NULL,
                                       LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    }
    void SetUp() override { ASSERT_NE(nullptr, s_satellite) << restest::SampleSatellitePath(); }

    // Runs the save dialog on template id of the satellite; the hook cancels it at once.
    void Run(WORD id, bool explorer) {
        g_seen = Seen();
        g_explorer = explorer;
        char file[MAX_PATH] = "";
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof(ofn);
        ofn.hInstance = reinterpret_cast<HINSTANCE>(s_satellite);
        ofn.lpstrFilter = "Bitmap (*.bmp)\0*.bmp\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpTemplateName = MAKEINTRESOURCEA(id);
        ofn.lpfnHook = Hook;
        ofn.Flags =
            OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | (explorer ? OFN_EXPLORER : 0);
        BOOL ok = ::GetSaveFileNameA(&ofn);
        EXPECT_FALSE(ok);
        EXPECT_EQ(0u, ::CommDlgExtendedError()) << "cancelled, not failed";
    }
    static HMODULE s_satellite;
};
HMODULE SatelliteInCommonDialog::s_satellite = NULL;

// The explorer-style child templates and the old-style full ones. Only in the old style is the file name
// label the template's (the explorer style's is the common dialog's own); the common dialog gives the
// window its own title, so the template's caption does not show.
TEST_F(SatelliteInCommonDialog, TemplatesShowTheTranslation) {
    const struct {
        WORD id;
        bool explorer;
        const char* fileNameLabel;  // UTF-8; NULL where the template has none
        bool hasTrackbar;
    } cases[] = {
        {IDD_IMAGESAVE_EXPLORER, true, NULL, false},
        {IDD_IMAGESAVEEXT_EXPLORER, true, NULL, true},
        {IDD_IMAGESAVE_OLD, false, "Datei&name:", false},
        {IDD_IMAGESAVEEXT_OLD, false, "Datei&name:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Run(c.id, c.explorer);
        EXPECT_TRUE(g_seen.initialised);
        if (c.fileNameLabel != NULL) {
            EXPECT_EQ(c.fileNameLabel, restest::Narrow(g_seen.fileNameLabel));
        }
        EXPECT_EQ(texts::kGerman256Color, restest::Narrow(g_seen.depthButton));
        EXPECT_EQ(c.hasTrackbar, g_seen.hasTrackbar);
    }
}

}  // namespace
