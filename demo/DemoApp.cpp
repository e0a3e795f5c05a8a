// imagesave-demo.exe: a small drawing-application window whose File menu opens the image save
// dialogs and shows what came back.
//
//   imagesave-demo.exe                          the window, for a person to use
//   imagesave-demo.exe --script NAME [--shot F] a scripted session (a row of the table in
//                                               ScriptedSession.cpp: explorer, old, fixed,
//                                               modern-jpeg, ...): the UI driver works the dialog, F gets a BMP capture of it
//                                               while it is open (by default the session's own
//                                               name for it); the exit code is 0 when the values
//                                               that came back are the expected ones
//   imagesave-demo.exe --sessions               the sessions, one line each: name, Windows version,
//                                               capture, whether the README shows it, the file
//                                               (UTF-8), whether it is written ("saved", or "none"
//                                               for a type without an encoder) and the choices,
//                                               separated by tabs
//   imagesave-demo.exe --codecs                 no dialog: the picture written in every file type
//                                               and depth of its format into the current folder,
//                                               each file read back; 0 when all agree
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

// The usage text, with the names of the sessions.
std::string UsageText() {
    std::string names;
    std::size_t count = 0;
    const demo::ScriptedSession::Row* rows = demo::ScriptedSession::Sessions(&count);
    for (std::size_t i = 0; i < count; ++i) names += (i ? "|" : "") + std::string(rows[i].name);
    return "usage: imagesave-demo [--script " + names + "] [--shot FILE.bmp]\n" +
           "       imagesave-demo --sessions\n" + "       imagesave-demo --codecs\n";
}

int Usage() {
    fputs(UsageText().c_str(), stderr);
    return 2;
}

// One line per session for scripts/demo, which runs them and reports their files.
int ListSessions() {
    std::size_t count = 0;
    const demo::ScriptedSession::Row* rows = demo::ScriptedSession::Sessions(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const demo::ScriptedSession::Row& row = rows[i];
        printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.name, *row.version ? row.version : "-",
               row.shot ? row.shot : "-", row.docs ? "docs" : "-",
               demo::Utf8(row.expected.file).c_str(), row.expected.saved ? "saved" : "none",
               row.choices);
    }
    fflush(stdout);
    return 0;
}

std::string CurrentFolder() {
    char buffer[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The picture at 320 by 240 in each file type of the demo's list and each depth its format has,
// as the host writes it after the fixed-size dialog (which takes the depth as it comes): Compressed
// on, 75 percent, Transparent on (GIF's entry, TIFF's alpha at 32 bit). Each written file is read
// back; a type that the codecs cannot write must leave no file. One line per file.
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
                {0, "wmf", {24}},
                {demo::kTiffCode, "tif", {8, 24, 32}},
                {demo::kWebpCode, "webp", {24, 32}},
                {demo::kHdrCode, "hdr", {32}}};
    const std::string folder = CurrentFolder();
    int failures = 0;
    printf("%-20s %-12s %-9s %s\n", "file", "written as", "bytes", "read back");
    for (const auto& row : rows) {
        for (int depth : row.depths) {
            const demo::EncoderSettings settings =
                demo::ChooseEncoder(row.code, depth, row.code == 8 ? 75 : 1, 1);
            std::vector<std::string> limits;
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
                const std::vector<std::string> problems = demo::CheckWritten(file, &limits);
                verdict = problems.empty() ? "agrees" : "DISAGREES: " + problems.front();
                failures += problems.empty() ? 0 : 1;
            }
            printf("%-20s %-12s %-9s %s\n", name.c_str(),
                   file.written ? demo::LayoutName(settings.pixels) : "-",
                   file.written ? std::to_string(file.bytes).c_str() : "-", verdict.c_str());
            for (const std::string& note : file.notes) printf("    note: %s\n", note.c_str());
            for (const std::string& limit : limits) printf("    %s\n", limit.c_str());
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
    bool list = false;
    std::string shot;
    for (int i = 1; i < __argc; ++i) {
        const char* arg = __argv[i];
        if (strcmp(arg, "--script") == 0 && i + 1 < __argc)
            script = __argv[++i];
        else if (strcmp(arg, "--codecs") == 0)
            codecs = true;
        else if (strcmp(arg, "--sessions") == 0)
            list = true;
        else if (strcmp(arg, "--shot") == 0 && i + 1 < __argc)
            shot = __argv[++i];
        else if (strcmp(arg, "--help") == 0) {
            fputs(UsageText().c_str(), stdout);
            return 0;
        } else
            return Usage();
    }

    if (list) return ListSessions();
    // The imaging codecs are COM objects of this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (codecs) return WriteEveryType();

    // The dialogs open in the current folder, where a session expects the saved paths.
    const std::string folder = CurrentFolder();
    std::unique_ptr<demo::ScriptedSession> session;
    if (script) {
        const demo::ScriptedSession::Row* row = demo::ScriptedSession::Find(script);
        if (!row) return Usage();
        if (shot.empty())
            shot = std::string(row->shot ? row->shot : "dialog-" + std::string(script)) + ".bmp";
        session.reset(new demo::ScriptedSession(*row, shot, folder));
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
