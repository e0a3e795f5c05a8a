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
//   imagesave-demo.exe --script bitmap|quality20|quality90|typed
//                                                        further explorer-style sessions: an 8-bit
//                                                        bitmap, JPEG at 20 and 90 percent, and
//                                                        JPEG typed as picture.jpg while Windows
//                                                        Bitmap is chosen (two confirmations)
//   imagesave-demo.exe --script modern-jpeg|modern-gif|modern-fixed [--shot F]
//                                                        "Save As (modern dialog)..." (the last one
//                                                        "... (modern dialog, fixed size)..."):
//                                                        JPEG into Εικόνες\γάτα.jpg, GIF, PNG under
//                                                        Unicode names, checked on disk
//   imagesave-demo.exe --codecs                          no dialog: the picture written in every
//                                                        file type and depth of its format into
//                                                        the current folder, each file read back;
//                                                        0 when all agree
// After a confirmed dialog the picture is written to the chosen file; a scripted session reads
// the file back and compares it with what the dialog gave back.
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "MainFrame.h"
#include "PictureWriter.h"
#include "ScriptedSession.h"

namespace {

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("ImageSave Demo") {}
};

// The application object, whose main window is the demo's frame.
CDemoApp theApp;

const char kUsage[] =
    "usage: imagesave-demo [--script explorer|old|fixed|bitmap|quality20|quality90|typed|"
    "modern-jpeg|modern-gif|modern-fixed] [--shot FILE.bmp]\n"
    "       imagesave-demo --codecs\n";

int Usage() {
    fputs(kUsage, stderr);
    return 2;
}

std::string CurrentFolder() {
    char buffer[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The picture at 320 by 240 in each file type of the demo's list and each depth its format has,
// as the host writes it after the fixed-size dialog (which takes the depth as it comes): Compressed
// on, 75 percent, Transparent on for GIF. Each written file is read back; a type that the codecs
// cannot write must leave no file. One line per file.
int WriteEveryType() {
    const struct {
        int code;
        const char* ext;
        std::initializer_list<int> depths;
    } rows[] = {{2, "bmp", {8, 16, 24, 32}},
                {6, "gif", {8}},
                {8, "jpg", {24}},
                {9, "png", {8, 16, 24, 32}},
                {3, "tga", {24}},
                {10, "avi", {8}},
                {0, "wmf", {24}}};
    const std::string folder = CurrentFolder();
    int failures = 0;
    printf("%-20s %-12s %-9s %s\n", "file", "written as", "bytes", "read back");
    for (const auto& row : rows) {
        for (int depth : row.depths) {
            const demo::EncoderSettings settings =
                demo::ChooseEncoder(row.code, depth, row.code == 8 ? 75 : 1, 1);
            const std::string name = "picture-" + std::to_string(depth) + "." + row.ext;
            const demo::WrittenFile file =
                demo::WritePicture(folder + "\\" + name, 320, 240, settings);
            std::string verdict;
            if (settings.format == demo::ImageFormat::None) {
                const bool none =
                    !file.written && GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES;
                verdict = none ? "no file, as meant" : "DISAGREES: a file was written";
                failures += none ? 0 : 1;
            } else {
                const std::vector<std::string> problems = demo::CheckWritten(file);
                verdict = problems.empty() ? "agrees" : "DISAGREES: " + problems.front();
                failures += problems.empty() ? 0 : 1;
            }
            printf("%-20s %-12s %-9s %s\n", name.c_str(),
                   file.written ? demo::LayoutName(settings.pixels) : "-",
                   file.written ? std::to_string(file.bytes).c_str() : "-", verdict.c_str());
            for (const std::string& note : file.notes) printf("    note: %s\n", note.c_str());
            if (!file.error.empty()) printf("    error: %s\n", file.error.c_str());
        }
    }
    fflush(stdout);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow) {
    const char* script = nullptr;
    bool codecs = false;
    std::string shot;
    for (int i = 1; i < __argc; ++i) {
        const char* arg = __argv[i];
        if (strcmp(arg, "--script") == 0 && i + 1 < __argc)
            script = __argv[++i];
        else if (strcmp(arg, "--codecs") == 0)
            codecs = true;
        else if (strcmp(arg, "--shot") == 0 && i + 1 < __argc)
            shot = __argv[++i];
        else if (strcmp(arg, "--help") == 0) {
            fputs(kUsage, stdout);
            return 0;
        } else
            return Usage();
    }

    // The imaging codecs are COM objects of this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (codecs) return WriteEveryType();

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
        else if (strcmp(script, "bitmap") == 0)
            kind = demo::ScriptedSession::Kind::Bitmap;
        else if (strcmp(script, "quality20") == 0)
            kind = demo::ScriptedSession::Kind::Quality20;
        else if (strcmp(script, "quality90") == 0)
            kind = demo::ScriptedSession::Kind::Quality90;
        else if (strcmp(script, "typed") == 0)
            kind = demo::ScriptedSession::Kind::Typed;
        else if (strcmp(script, "modern-jpeg") == 0)
            kind = demo::ScriptedSession::Kind::ModernJpeg;
        else if (strcmp(script, "modern-gif") == 0)
            kind = demo::ScriptedSession::Kind::ModernGif;
        else if (strcmp(script, "modern-fixed") == 0)
            kind = demo::ScriptedSession::Kind::ModernFixed;
        else
            return Usage();
        if (shot.empty()) shot = std::string("dialog-") + script + ".bmp";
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
    if (session) frame.PostMessage(WM_COMMAND, session->Command());

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    theApp.m_pMainWnd = nullptr;

    if (!session) return 0;
    if (session->Passed()) {
        printf("%s session: the values are the expected ones\n", script);
        return 0;
    }
    for (const std::string& problem : session->Problems())
        fprintf(stdout, "FAILED: %s\n", problem.c_str());
    if (session->Problems().empty()) fputs("FAILED: no dialog ran\n", stdout);
    return 1;
}
