// A scripted session of the sample host: the UI driver acts on the open save dialog as a person
// would (picks a file type, types a size, confirms), a capture of the dialog is written while it
// is open, and the values that come back are compared with the ones the actions must give.
// Explorer and Old run "Save As..." in that dialog style; Fixed runs "Save As (fixed size)...";
// Bitmap, the quality pair Quality20 and Quality90 and Typed run "Save As..." in the explorer
// style. ModernJpeg, ModernGif and ModernFixed run the modern dialog of imagesavew.dll (the last
// one with the fixed-size flag) and save under Unicode names, which are checked on disk.
// The file that the host writes is read back and compared with what the dialog gave back.
#pragma once

#include <UiDriver.h>

#include <memory>
#include <string>
#include <vector>

#include "MainFrame.h"

namespace demo {

class ScriptedSession : public SaveSession {
public:
    enum class Kind {
        Explorer,
        Old,
        Fixed,
        Bitmap,
        Quality20,
        Quality90,
        Typed,
        ModernJpeg,
        ModernGif,
        ModernFixed
    };

    // `shotFile`: where the capture of the open dialog is written (a BMP file); `folder`: the
    // folder the dialog opens in, which the expected path names.
    ScriptedSession(Kind kind, std::string shotFile, std::string folder);
    ~ScriptedSession() override;

    void BeforeModal() override;
    void AfterModal(const SaveOutcome& outcome, const WrittenFile* file) override;

    // The menu command that the session opens.
    UINT Command() const;

    // True when a dialog ran, every step of the script ran and every value was the expected one.
    bool Passed() const { return m_bRan && m_problems.empty(); }
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    void Expect(bool condition, const std::string& what);
    void ExpectText(uidriver::Script& s, int id, const std::string& expected, const char* what);
    void Capture(uidriver::Script& s);
    void BuildExplorer(uidriver::Script& s);
    void BuildOld(uidriver::Script& s);
    void BuildFixed(uidriver::Script& s);
    void BuildBitmap(uidriver::Script& s);
    void BuildQuality(uidriver::Script& s, int percent);
    void BuildTyped(uidriver::Script& s);
    void BuildModernJpeg(uidriver::Script& s);
    void BuildModernGif(uidriver::Script& s);
    void BuildModernFixed(uidriver::Script& s);
    bool Modern() const;
    std::wstring WideFolder() const;
    void ExpectOnDisk(const std::wstring& path);
    SaveOutcome Expected() const;

    Kind m_kind;
    std::string m_strShotFile;
    std::string m_strFolder;
    bool m_bRan;
    std::unique_ptr<uidriver::Script> m_script;
    std::vector<std::string> m_problems;
};

}  // namespace demo
