// A scripted session of the sample host: the UI driver acts on the open save dialog as a person
// would (picks a file type, types a size, confirms), a capture of the dialog is written while it
// is open, and the values that come back are compared with the ones the actions must give.
// The sessions are the rows of one table (ScriptedSession.cpp): each names its script, the menu
// command that opens its dialog, the values it must give back and the file it saves, which is
// read back and compared with what the dialog gave back; a new session is a new row.
#pragma once

#include <UiDriver.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "MainFrame.h"

namespace demo {

class ScriptedSession : public SaveSession {
public:
    // The values a session must give back and the file it saves.
    struct Expected {
        const wchar_t* file;  // in the folder the dialog opens in; may name a subfolder
        int width;
        int height;
        int bitDepth;
        int compress;  // GetImageCompress: the percentage for code 8, else the flag
        int transparent;
        int fileType;
        bool saved;  // false: the platform has no encoder for the type, and no file may be written
    };
    // One session.
    struct Row {
        const char* name;     // the name of --script
        const char* version;  // the Windows version it runs as ("nt351": the old style); "" for 7
        UINT command;         // the menu command that opens the dialog
        void (ScriptedSession::*build)(uidriver::Script& s);  // the user's actions
        const char* shot;     // the capture's name without ".bmp"; nullptr when it takes none
        bool docs;            // the capture is one of the README's pictures
        const char* choices;  // what the user chooses, for the table of the files
        Expected expected;
    };

    // Every session, in the order they are reported; `count` gets their number.
    static const Row* Sessions(std::size_t* count);
    // The session of that name; nullptr when there is none.
    static const Row* Find(const char* name);

    // `shotFile`: where the capture of the open dialog is written (a BMP file); `folder`: the
    // folder the dialog opens in, which the expected path names.
    ScriptedSession(const Row& row, std::string shotFile, std::string folder);
    ~ScriptedSession() override;

    void BeforeModal() override;
    void AfterModal(const SaveOutcome& outcome, const WrittenFile* file) override;

    // The menu command that the session opens.
    UINT Command() const { return m_row.command; }

    // True when a dialog ran, every step of the script ran and every value was the expected one.
    bool Passed() const { return m_bRan && m_problems.empty(); }
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    static const Row kSessions[];

    void Expect(bool condition, const std::string& what);
    void ExpectText(uidriver::Script& s, int id, const std::string& expected, const char* what);
    void Capture(uidriver::Script& s);
    void CheckLayout(uidriver::Script& s);
    void BuildExplorer(uidriver::Script& s);
    void BuildOld(uidriver::Script& s);
    void BuildFixed(uidriver::Script& s);
    void BuildBitmap(uidriver::Script& s);
    void BuildQuality(uidriver::Script& s);
    void BuildTyped(uidriver::Script& s);
    void BuildGreek(uidriver::Script& s);
    void BuildModernJpeg(uidriver::Script& s);
    void BuildModernGif(uidriver::Script& s);
    void BuildModernFixed(uidriver::Script& s);
    void BuildModernTiff(uidriver::Script& s);
    void BuildModernWebp(uidriver::Script& s);
    void BuildModernHdr(uidriver::Script& s);
    void ExpectDepths(uidriver::Script& s, const std::vector<std::string>& depths,
                      const std::string& shown, const std::string& what);
    bool Modern() const;
    std::wstring ExpectedPath() const;
    void ExpectOnDisk(const std::wstring& path);
    SaveOutcome ExpectedOutcome() const;

    const Row& m_row;
    std::string m_strShotFile;
    std::string m_strFolder;
    bool m_bRan;
    std::unique_ptr<uidriver::Script> m_script;
    std::vector<std::string> m_problems;
};

}  // namespace demo
