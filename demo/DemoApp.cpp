// imagesave-demo.exe: a small drawing-application window whose File menu opens the image save
// dialogs and shows what came back.
//
//   imagesave-demo.exe                                   the window, for a person to use
//   imagesave-demo.exe --script explorer|old [--shot F]  a scripted session of "Save As..." in
//                                                        that dialog style: the UI driver works the
//                                                        dialog, F gets a BMP capture of it while
//                                                        it is open; the exit code is 0 when the
//                                                        values that came back are the expected ones
//   imagesave-demo.exe --script fixed [--shot F]         the same for "Save As (fixed size)..."
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "MainFrame.h"
#include "ScriptedSession.h"

namespace {

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("ImageSave Demo") {}
};

// The application object, whose main window is the demo's frame.
CDemoApp theApp;

const char kUsage[] = "usage: imagesave-demo [--script explorer|old|fixed] [--shot FILE.bmp]\n";

int Usage()
{
    fputs(kUsage, stderr);
    return 2;
}

std::string CurrentFolder()
{
    char buffer[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow)
{
    const char* script = nullptr;
    std::string shot;
    for (int i = 1; i < __argc; ++i) {
        const char* arg = __argv[i];
        if (strcmp(arg, "--script") == 0 && i + 1 < __argc)
            script = __argv[++i];
        else if (strcmp(arg, "--shot") == 0 && i + 1 < __argc)
            shot = __argv[++i];
        else if (strcmp(arg, "--help") == 0) {
            fputs(kUsage, stdout);
            return 0;
        }
        else
            return Usage();
    }

    // The dialogs open in the current folder, where a session expects the saved paths.
    const std::string folder = CurrentFolder();
    std::unique_ptr<demo::ScriptedSession> session;
    if (script) {
        demo::ScriptedSession::Kind kind;
        if (strcmp(script, "explorer") == 0)
            kind = demo::ScriptedSession::Kind::Explorer;
        else if (strcmp(script, "old") == 0)
            kind = demo::ScriptedSession::Kind::Old;
        else if (strcmp(script, "fixed") == 0)
            kind = demo::ScriptedSession::Kind::Fixed;
        else
            return Usage();
        if (shot.empty())
            shot = std::string("dialog-") + script + ".bmp";
        session.reset(new demo::ScriptedSession(kind, shot, folder));
    }

    demo::CMainFrame frame;
    frame.SetFolder(folder);
    if (session) {
        frame.SetSession(session.get());
        frame.CloseAfterDialog(500);
    }
    if (!frame.CreateFrame(nCmdShow == SW_HIDE ? SW_SHOWNORMAL : nCmdShow)) {
        fputs("imagesave-demo: the main window cannot be created\n", stderr);
        return 1;
    }
    theApp.m_pMainWnd = &frame;
    if (session)
        frame.PostMessage(WM_COMMAND, session->Command());

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    theApp.m_pMainWnd = nullptr;

    if (!session)
        return 0;
    if (session->Passed()) {
        printf("%s session: the values are the expected ones\n", script);
        return 0;
    }
    for (const std::string& problem : session->Problems())
        fprintf(stdout, "FAILED: %s\n", problem.c_str());
    if (session->Problems().empty())
        fputs("FAILED: no dialog ran\n", stdout);
    return 1;
}
