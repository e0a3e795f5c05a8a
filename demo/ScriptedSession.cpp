#include "ScriptedSession.h"

#include <ImageSaveIds.h>

#include <cstdio>

#include "ScreenCapture.h"

namespace demo {

namespace {

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_EQUAL;
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    const wchar_t last = folder[folder.size() - 1];
    return folder + (last == L'\\' || last == L'/' ? L"" : L"\\") + name;
}

std::wstring JoinPath(const std::string& folder, const char* name) {
    return JoinPath(WideFromAnsi(folder), WideFromAnsi(name));
}

// The modern sessions' names: a Greek folder and file name for JPEG, Cyrillic for GIF, Japanese
// for the fixed-size PNG; none of them has a form in the Western code page.
const wchar_t kPicturesFolder[] = L"\u0395\u03b9\u03ba\u03cc\u03bd\u03b5\u03c2";  // Εικόνες
const wchar_t kCatJpeg[] = L"\u03b3\u03ac\u03c4\u03b1.jpg";                       // γάτα.jpg
const wchar_t kCatGif[] = L"\u043a\u043e\u0442.gif";                              // кот.gif
const wchar_t kCatPng[] = L"\u732b.png";                                          // 猫.png

// The modern dialog's custom controls, found by their texts.
const char kWidth[] = "Image Width:";
const char kHeight[] = "Image Height:";
const char kDepth[] = "Color Depth:";
const char kPercent[] = "Compress To:";

}  // namespace

ScriptedSession::ScriptedSession(Kind kind, std::string shotFile, std::string folder)
    : m_kind(kind),
      m_strShotFile(std::move(shotFile)),
      m_strFolder(std::move(folder)),
      m_bRan(false) {}

ScriptedSession::~ScriptedSession() = default;

void ScriptedSession::Expect(bool condition, const std::string& what) {
    if (!condition) m_problems.push_back(what);
}

void ScriptedSession::ExpectText(uidriver::Script& s, int id, const std::string& expected,
                                 const char* what) {
    const std::string text = s.Text(id);
    Expect(text == expected, std::string(what) + ": expected \"" + expected +
                                 "\", the dialog shows \"" + text + "\"");
}

void ScriptedSession::Capture(uidriver::Script& s) {
    HWND dialog = s.Dialog();
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Wine puts what the windows have painted on the display when the thread waits for messages.
    // Without a wait here the copy lacks the controls painted last, at the bottom of the z-order
    // (the Bevel and the slider); a wait that ends at once is enough.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    std::string error;
    if (!CaptureWindowToBmp(dialog, m_strShotFile, error))
        m_problems.push_back("capture of the open dialog: " + error);
    else
        printf("captured the open dialog: %s\n", m_strShotFile.c_str());

    // The separator and the slider, where the dialog shows them, are in the picture (the modern
    // dialog has neither).
    if (Modern()) return;
    const struct {
        int id;
        const char* name;
    } drawn[] = {{IDC_BEVEL, "the Bevel separator"},
                 {IDC_COMPRESS_SLIDER, "the compression slider"}};
    for (const auto& control : drawn) {
        HWND w = s.Find(control.id);
        if (w && IsWindowVisible(w))
            Expect(ShowsOnScreen(w), std::string("the capture shows ") + control.name);
    }
}

// Explorer style, "Save As...": JPEG (the name picture.bmp becomes picture.jpg), a width of 4000
// (the aspect link makes the height 3000), 75 percent; confirming warns about the large image,
// the user goes back, types 1024 (height 768) and confirms.
void ScriptedSession::BuildExplorer(uidriver::Script& s) {
    s.Do([this](uidriver::Script& d) {
         Expect(d.GetStyle() == uidriver::Style::Explorer,
                "the dialog is not the explorer-style one");
     })
        .ChooseType(2)
        .Do([this](uidriver::Script& d) {
            Expect(d.IsVisible(IDC_COMPRESS_PERCENT) && d.IsEnabled(IDC_COMPRESS_PERCENT),
                   "JPEG with Compressed checked shows the compression percentage");
            Expect(!d.IsEnabled(IDC_256_COLOR) && d.Checked(IDC_TRUE_COLOR) == BST_CHECKED,
                   "JPEG allows 24 bit only");
            // cmb13: the explorer style's file name field
            ExpectText(d, cmb13, "picture.jpg", "the file name follows the type");
        })
        .Replace(IDC_IMAGE_WIDTH, "4000")
        .Do([this](uidriver::Script& d) {
            ExpectText(d, IDC_IMAGE_HEIGHT, "3000", "height linked to the width 4000");
        })
        .Replace(IDC_COMPRESS_PERCENT, "75")
        .AnswerBoxes({IDCANCEL})
        .Confirm()
        .Do([this](uidriver::Script& d) {
            Expect(d.Boxes().size() == 1,
                   "confirming 4000 by 3000 shows the large-image warning once");
            if (!d.Boxes().empty()) {
                const uidriver::MessageBoxRecord& box = d.Boxes().front();
                Expect(box.owner == d.Dialog() && !box.dialogEnabled,
                       "the large-image warning is owned by the save dialog, which waits for it");
                Expect(box.hasOk && box.hasCancel && !box.hasIcon,
                       "the warning has OK and Cancel and no icon");
                printf("warning:     \"%s\" (answered Cancel)\n", box.caption.c_str());
            }
            Expect(IsWindow(d.Dialog()) != FALSE,
                   "after Cancel in the warning the dialog stays open");
        })
        .Replace(IDC_IMAGE_WIDTH, "1024")
        .Do([this](uidriver::Script& d) {
            ExpectText(d, IDC_IMAGE_HEIGHT, "768", "height linked to the width 1024");
        })
        .Wait(300)
        .Do([this](uidriver::Script& d) { Capture(d); })
        .Confirm();
}

// Old style, "Save As...": GIF (8 bit, Transparent allowed), the name picture.gif, Transparent on,
// a height of 240 (the aspect link makes the width 320), confirm.
void ScriptedSession::BuildOld(uidriver::Script& s) {
    s.Do([this](uidriver::Script& d) {
         Expect(d.GetStyle() == uidriver::Style::Old, "the dialog is not the old-style one");
     })
        .ChooseType(1)
        .Do([this](uidriver::Script& d) {
            Expect(d.Checked(IDC_256_COLOR) == BST_CHECKED && !d.IsEnabled(IDC_TRUE_COLOR),
                   "GIF allows 8 bit only");
            Expect(d.IsEnabled(IDC_TRANSPARENT), "GIF allows Transparent");
        })
        .SetFileName("picture.gif")
        .Click(IDC_TRANSPARENT)
        .Replace(IDC_IMAGE_HEIGHT, "240")
        .Do([this](uidriver::Script& d) {
            ExpectText(d, IDC_IMAGE_WIDTH, "320", "width linked to the height 240");
        })
        .Wait(300)
        .Do([this](uidriver::Script& d) { Capture(d); })
        .Confirm();
}

// "Save As (fixed size)..." in the explorer style: PNG; the size cannot be changed, the depths
// and Compressed stay enabled; 32 bit (a PNG with alpha); confirm.
void ScriptedSession::BuildFixed(uidriver::Script& s) {
    s.ChooseType(3)
        .Do([this](uidriver::Script& d) {
            Expect(!d.IsEnabled(IDC_IMAGE_WIDTH) && !d.IsEnabled(IDC_IMAGE_HEIGHT),
                   "the size cannot be changed");
            Expect(d.IsEnabled(IDC_256_COLOR) && d.IsEnabled(IDC_HIGH_COLOR) &&
                       d.IsEnabled(IDC_TRUE_COLOR32) && d.IsEnabled(IDC_COMPRESSED),
                   "every depth and Compressed are enabled for a type with a code");
            ExpectText(d, IDC_IMAGE_WIDTH, "640", "width");
        })
        .Click(IDC_TRUE_COLOR32)
        .Wait(300)
        .Do([this](uidriver::Script& d) { Capture(d); })
        .Confirm();
}

// Explorer style, "Save As...": Windows Bitmap (the initial type), 8 bit with Compressed still
// checked, a width of 800 (height 600); confirm.
void ScriptedSession::BuildBitmap(uidriver::Script& s) {
    s.Click(IDC_256_COLOR)
        .Do([this](uidriver::Script& d) {
            Expect(d.IsEnabled(IDC_COMPRESSED) && d.Checked(IDC_COMPRESSED) == BST_CHECKED,
                   "an 8-bit bitmap keeps Compressed checked and enabled");
        })
        .Replace(IDC_IMAGE_WIDTH, "800")
        .Do([this](uidriver::Script& d) {
            ExpectText(d, IDC_IMAGE_HEIGHT, "600", "height linked to the width 800");
        })
        .Confirm();
}

// Explorer style, "Save As...": JPEG under the name picture-q<percent>.jpg at that percentage;
// confirm. The pair at 20 and 90 percent is the same picture at two qualities.
void ScriptedSession::BuildQuality(uidriver::Script& s, int percent) {
    s.ChooseType(2)
        .SetFileName("picture-q" + std::to_string(percent) + ".jpg")
        .Replace(IDC_COMPRESS_PERCENT, std::to_string(percent))
        .Confirm();
}

// Explorer style, "Save As...": with Windows Bitmap chosen (the initial type) the name
// picture.jpg is typed and confirmed; the dialog stays open on JPEG, with its options and the
// name as typed; 80 percent is typed and the second confirmation saves.
void ScriptedSession::BuildTyped(uidriver::Script& s) {
    s.Do([this](uidriver::Script& d) {
         Expect(d.ComboText(cmb1, d.ComboSel(cmb1)) == "Windows Bitmap (*.bmp)",
                "the dialog opens on Windows Bitmap");
     })
        .SetFileName("picture.jpg")
        .Confirm()
        .Do([this](uidriver::Script& d) {
            Expect(IsWindowVisible(d.Dialog()) != FALSE && d.Boxes().empty(),
                   "the first confirmation keeps the dialog open, without a message");
            Expect(d.ComboText(cmb1, d.ComboSel(cmb1)) == "JPEG (*.jpg)",
                   "the name's extension chooses JPEG in the type list");
            Expect(!d.IsEnabled(IDC_256_COLOR) && d.Checked(IDC_TRUE_COLOR) == BST_CHECKED,
                   "JPEG allows 24 bit only");
            Expect(d.IsVisible(IDC_COMPRESS_PERCENT) && d.IsEnabled(IDC_COMPRESS_PERCENT),
                   "JPEG with Compressed checked shows the compression percentage");
            ExpectText(d, cmb13, "picture.jpg", "the name stays as typed");
            printf("typed:       picture.jpg with Windows Bitmap chosen: now %s\n",
                   d.ComboText(cmb1, d.ComboSel(cmb1)).c_str());
        })
        .Replace(IDC_COMPRESS_PERCENT, "80")
        .Confirm();
}

// "Save As (modern dialog)...": JPEG (code 8: 24 bit only, the percentage shown), the name
// Εικόνες\γάτα.jpg typed into the folder the dialog opens in, a width of 1024 (the 4:3 link makes
// the height 768 once the dialog's timer has seen the text), 80 percent; confirm.
void ScriptedSession::BuildModernJpeg(uidriver::Script& s) {
    s.Do([this](uidriver::Script& d) {
         Expect(d.GetStyle() == uidriver::Style::Modern, "the dialog is not the modern one");
     })
        .ChooseType(2)
        .Do([this](uidriver::Script& d) {
            Expect(d.ComboItems(d.ComboBox(kDepth)) ==
                           std::vector<std::string>{"True Color (24 bit)"} &&
                       d.ComboSelText(d.ComboBox(kDepth)) == "True Color (24 bit)",
                   "JPEG allows 24 bit only");
            Expect(d.IsVisible(d.EditBox(kPercent)) && d.IsEnabled(d.EditBox(kPercent)),
                   "JPEG with Compressed checked shows the compression percentage");
            Expect(d.WideText(d.FileNameField()) == L"picture.jpg",
                   "the file name follows the type: picture.jpg");
        })
        .SetFileName(std::wstring(kPicturesFolder) + L"\\" + kCatJpeg)
        .ReplaceIn(kWidth, "1024")
        .Wait(150)
        .Do([this](uidriver::Script& d) {
            const std::string height = d.Text(d.EditBox(kHeight));
            Expect(height == "768",
                   "height linked to the width 1024: the dialog shows \"" + height + "\"");
        })
        .ReplaceIn(kPercent, "80")
        .Wait(300)
        .Do([this](uidriver::Script& d) { Capture(d); })
        .Confirm();
}

// "Save As (modern dialog)...": GIF (code 6: 8 bit only, Transparent allowed), 8 bit chosen,
// Transparent clicked on, the name кот.gif; confirm.
void ScriptedSession::BuildModernGif(uidriver::Script& s) {
    s.ChooseType(1)
        .Do([this](uidriver::Script& d) {
            Expect(
                d.ComboItems(d.ComboBox(kDepth)) == std::vector<std::string>{"256 Color (8 bit)"},
                "GIF allows 8 bit only");
            Expect(d.IsEnabled(d.Button("Transparent")) &&
                       d.Checked(d.Button("Transparent")) == BST_UNCHECKED,
                   "GIF allows Transparent, which the picture has off");
        })
        .ChooseItem(kDepth, "256 Color (8 bit)")
        .ClickButton("Transparent")
        .SetFileName(std::wstring(kCatGif))
        .Confirm();
}

// "Save As (modern dialog, fixed size)...": PNG; the size shows but cannot be changed; 32 bit,
// the name 猫.png; confirm.
void ScriptedSession::BuildModernFixed(uidriver::Script& s) {
    s.ChooseType(3)
        .Do([this](uidriver::Script& d) {
            Expect(!d.IsEnabled(d.EditBox(kWidth)) && !d.IsEnabled(d.EditBox(kHeight)),
                   "the size cannot be changed");
            Expect(d.Text(d.EditBox(kWidth)) == "640" && d.Text(d.EditBox(kHeight)) == "480",
                   "the size shows 640 x 480");
        })
        .ChooseItem(kDepth, "True Color (32 bit)")
        .SetFileName(std::wstring(kCatPng))
        .Confirm();
}

bool ScriptedSession::Modern() const {
    return m_kind == Kind::ModernJpeg || m_kind == Kind::ModernGif || m_kind == Kind::ModernFixed;
}

std::wstring ScriptedSession::WideFolder() const { return WideFromAnsi(m_strFolder); }

// The file is on disk under the exact name: the wide file API finds it, and the name it lists is
// the same UTF-16 text.
void ScriptedSession::ExpectOnDisk(const std::wstring& path) {
    const std::wstring::size_type slash = path.find_last_of(L'\\');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(path.c_str(), &found);
    const bool listed = h != INVALID_HANDLE_VALUE && name == found.cFileName;
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    Expect(listed && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES,
           "no file on disk under the exact name " + Utf8(path));
    if (listed) printf("on disk:     %s (the exact UTF-16 name)\n", Utf8(path).c_str());
}

UINT ScriptedSession::Command() const {
    switch (m_kind) {
    case Kind::Fixed:
        return ID_FILE_SAVE_AS_FIXED;
    case Kind::ModernJpeg:
    case Kind::ModernGif:
        return ID_FILE_SAVE_AS_MODERN;
    case Kind::ModernFixed:
        return ID_FILE_SAVE_AS_MODERN_FIXED;
    default:
        return ID_FILE_SAVE_AS;
    }
}

void ScriptedSession::BeforeModal() {
    m_script.reset(new uidriver::Script);
    if (m_kind == Kind::Explorer)
        BuildExplorer(*m_script);
    else if (m_kind == Kind::Old)
        BuildOld(*m_script);
    else if (m_kind == Kind::Fixed)
        BuildFixed(*m_script);
    else if (m_kind == Kind::Bitmap)
        BuildBitmap(*m_script);
    else if (m_kind == Kind::Typed)
        BuildTyped(*m_script);
    else if (m_kind == Kind::ModernJpeg) {
        // The session's own folder for the JPEG, made in the folder the dialog opens in.
        const std::wstring folder = JoinPath(WideFolder(), kPicturesFolder);
        Expect(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS,
               "the folder " + Utf8(folder) + " cannot be made");
        BuildModernJpeg(*m_script);
    } else if (m_kind == Kind::ModernGif)
        BuildModernGif(*m_script);
    else if (m_kind == Kind::ModernFixed)
        BuildModernFixed(*m_script);
    else
        BuildQuality(*m_script, m_kind == Kind::Quality20 ? 20 : 90);
    m_script->Start(60000);
}

// The values that the session's actions must give.
SaveOutcome ScriptedSession::Expected() const {
    SaveOutcome want;
    want.dialog = kSaveAsName;
    want.result = IDOK;
    want.transparent = 0;
    switch (m_kind) {
    case Kind::Explorer:
        want.path = JoinPath(m_strFolder, "picture.jpg");
        want.width = 1024;
        want.height = 768;
        want.bitDepth = 24;
        want.compress = 75;
        want.fileType = 8;
        break;
    case Kind::Fixed:
        // The plain rule checks and clears nothing: the picture's compression flag comes back.
        want.dialog = kSaveAsFixedName;
        want.path = JoinPath(m_strFolder, "picture.png");
        want.width = 640;
        want.height = 480;
        want.bitDepth = 32;
        want.compress = 1;
        want.fileType = 9;
        break;
    case Kind::Old:
        want.path = JoinPath(m_strFolder, "picture.gif");
        want.width = 320;
        want.height = 240;
        want.bitDepth = 8;
        want.compress = 0;
        want.transparent = 1;
        want.fileType = 6;
        break;
    case Kind::Bitmap:
        want.path = JoinPath(m_strFolder, "picture.bmp");
        want.width = 800;
        want.height = 600;
        want.bitDepth = 8;
        want.compress = 1;
        want.fileType = 2;
        break;
    case Kind::Typed:
        want.path = JoinPath(m_strFolder, "picture.jpg");
        want.width = 640;
        want.height = 480;
        want.bitDepth = 24;
        want.compress = 80;
        want.fileType = 8;
        break;
    case Kind::ModernJpeg:
        want.dialog = kSaveAsModernName;
        want.path = JoinPath(JoinPath(WideFolder(), kPicturesFolder), kCatJpeg);
        want.width = 1024;
        want.height = 768;
        want.bitDepth = 24;
        want.compress = 80;
        want.fileType = 8;
        break;
    case Kind::ModernGif:
        want.dialog = kSaveAsModernName;
        want.path = JoinPath(WideFolder(), kCatGif);
        want.width = 640;
        want.height = 480;
        want.bitDepth = 8;
        want.compress = 0;
        want.transparent = 1;
        want.fileType = 6;
        break;
    case Kind::ModernFixed:
        want.dialog = kSaveAsModernFixedName;
        want.path = JoinPath(WideFolder(), kCatPng);
        want.width = 640;
        want.height = 480;
        want.bitDepth = 32;
        want.compress = 1;
        want.fileType = 9;
        break;
    case Kind::Quality20:
    case Kind::Quality90: {
        const int percent = m_kind == Kind::Quality20 ? 20 : 90;
        want.path = JoinPath(m_strFolder, ("picture-q" + std::to_string(percent) + ".jpg").c_str());
        want.width = 640;
        want.height = 480;
        want.bitDepth = 24;
        want.compress = percent;
        want.fileType = 8;
        break;
    }
    }
    return want;
}

void ScriptedSession::AfterModal(const SaveOutcome& o, const WrittenFile* file) {
    m_bRan = true;
    if (m_script) {
        if (m_script->Failed())
            m_problems.push_back("the script did not run through: " + m_script->FailReason());
        Expect(m_script->UnexpectedBoxes() == 0,
               "a message box appeared that the script did not expect");
    }

    const SaveOutcome want = Expected();
    // The classes' paths compare as the file system does, without regard to case; the modern
    // dialog's must come back exact.
    const bool samePath = Modern() ? o.path == want.path : SameText(o.path, want.path);
    const bool same = o.dialog == want.dialog && o.result == want.result && samePath &&
                      o.width == want.width && o.height == want.height &&
                      o.bitDepth == want.bitDepth && o.compress == want.compress &&
                      o.transparent == want.transparent && o.fileType == want.fileType;
    if (!same) {
        m_problems.push_back("the dialog gave back other values; expected:\n" + Describe(want));
    }

    // The file on disk, read back by the codecs' decoder, against the dialog's answers.
    if (!file) {
        m_problems.push_back("no file was saved");
    } else {
        const std::vector<std::string> problems = CheckWritten(*file);
        for (const std::string& p : problems) m_problems.push_back("the saved file: " + p);
        if (problems.empty())
            printf("read back:   %s, %d x %d, %s, %llu bytes: as the dialog gave back\n",
                   FormatName(file->settings.format), file->width, file->height,
                   LayoutName(file->settings.pixels), file->bytes);
        if (Modern()) ExpectOnDisk(want.path);
    }
    m_script.reset();
}

}  // namespace demo
