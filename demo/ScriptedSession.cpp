#include "ScriptedSession.h"

#include <ImageSaveIds.h>

#include <cstdio>
#include <cstring>

#include "LayoutCheck.h"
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

// The modern sessions' names: a Greek folder and file name for JPEG, Cyrillic for GIF, Japanese
// for the fixed-size PNG; none of them has a form in the Western code page.
// Εικόνες\γάτα.jpg
const wchar_t kCatJpeg[] =
    L"\u0395\u03b9\u03ba\u03cc\u03bd\u03b5\u03c2\\\u03b3\u03ac\u03c4\u03b1.jpg";
const wchar_t kCatGif[] = L"\u043a\u043e\u0442.gif";  // кот.gif
const wchar_t kCatPng[] = L"\u732b.png";              // 猫.png
// The Greek name that the classes save in the UTF-8 code page: φωτογραφία.jpg, typed as
// φωτογραφία.bmp.
const wchar_t kPhotoJpeg[] = L"\u03c6\u03c9\u03c4\u03bf\u03b3\u03c1\u03b1\u03c6\u03af\u03b1.jpg";
const wchar_t kPhotoBmp[] = L"\u03c6\u03c9\u03c4\u03bf\u03b3\u03c1\u03b1\u03c6\u03af\u03b1.bmp";

// Whether a text has a character outside ASCII.
bool BeyondAscii(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c > 0x7F) return true;
    }
    return false;
}

// The bytes of a text, in hexadecimal.
std::string Hex(const std::string& bytes) {
    std::string hex;
    char b[4];
    for (unsigned char c : bytes) {
        snprintf(b, sizeof b, "%s%02x", hex.empty() ? "" : " ", c);
        hex += b;
    }
    return hex;
}

// What the manifest makes of the process: the active code page, the common controls of the
// side-by-side assembly (comctl32.dll redirected by the activation context) and the DPI
// awareness (2: per monitor; the function is there from Windows 10 on).
struct Host {
    UINT codePage;
    bool commonControls6;
    int awareness;
    int dpi;
};

Host ReadHost() {
    Host host = {GetACP(), false, -1, 0};
    ACTCTX_SECTION_KEYED_DATA data = {};
    data.cbSize = sizeof data;
    host.commonControls6 =
        FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                 L"comctl32.dll", &data) != FALSE;
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using ThreadContext = HANDLE(WINAPI*)();
    using Awareness = int(WINAPI*)(HANDLE);
    const auto context = reinterpret_cast<ThreadContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<Awareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (context && awareness) host.awareness = awareness(context());
    HDC dc = GetDC(nullptr);
    host.dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(nullptr, dc);
    return host;
}

// The modern dialog's custom controls, found by their texts.
const char kWidth[] = "Image Width:";
const char kHeight[] = "Image Height:";
const char kDepth[] = "Color Depth:";
const char kPercent[] = "Compress To:";
const char kCompressed[] = "Compressed";
const char kTransparent[] = "Transparent";

}  // namespace

// The sessions. A session's name is the argument of --script; its version, the Windows version
// that the copy of the program it runs as reports (the old-style dialog needs Windows NT 3.51); its
// capture, when it takes one, the screenshot scripts/demo keeps (the README shows those marked for
// the docs).
const ScriptedSession::Row ScriptedSession::kSessions[] = {
    // name, version, menu command, script, capture, for the docs, choices in the dialog,
    // expected: file, width, height, depth, compress, transparent, file-type code
    {"explorer",
     "",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildExplorer,
     "dialog-explorer",
     true,
     "JPEG, 1024 x 768 (after the warning for 4000), 75 percent",
     {L"picture.jpg", 1024, 768, 24, 75, 0, 8, true}},
    {"old",
     "nt351",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildOld,
     "dialog-old",
     true,
     "GIF, 320 x 240, 8 bit, Transparent",
     {L"picture.gif", 320, 240, 8, 0, 1, 6, true}},
    // The plain rule checks and clears nothing: the picture's compression flag comes back.
    {"fixed",
     "",
     ID_FILE_SAVE_AS_FIXED,
     &ScriptedSession::BuildFixed,
     "dialog-fixed",
     false,
     "fixed size: PNG, 640 x 480, 32 bit",
     {L"picture.png", 640, 480, 32, 1, 0, 9, true}},
    {"bitmap",
     "",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildBitmap,
     nullptr,
     false,
     "BMP, 800 x 600, 8 bit, Compressed",
     {L"picture.bmp", 800, 600, 8, 1, 0, 2, true}},
    {"quality20",
     "",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildQuality,
     nullptr,
     false,
     "JPEG, 640 x 480, 20 percent",
     {L"picture-q20.jpg", 640, 480, 24, 20, 0, 8, true}},
    {"quality90",
     "",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildQuality,
     nullptr,
     false,
     "JPEG, 640 x 480, 90 percent",
     {L"picture-q90.jpg", 640, 480, 24, 90, 0, 8, true}},
    {"typed",
     "",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildTyped,
     nullptr,
     false,
     "picture.jpg typed with BMP chosen: JPEG, then 80 percent",
     {L"picture.jpg", 640, 480, 24, 80, 0, 8, true}},
    // The classes in a UTF-8 host: a Greek name typed, changed by the type and saved exactly.
    {"greek",
     "",
     ID_FILE_SAVE_AS,
     &ScriptedSession::BuildGreek,
     "dialog-greek",
     false,
     "Greek name typed with BMP chosen, then JPEG, 85 percent",
     {kPhotoJpeg, 640, 480, 24, 85, 0, 8, true}},
    {"modern-jpeg",
     "",
     ID_FILE_SAVE_AS_MODERN,
     &ScriptedSession::BuildModernJpeg,
     "dialog-modern",
     true,
     "modern: JPEG, 1024 x 768 (linked), 80 percent",
     {kCatJpeg, 1024, 768, 24, 80, 0, 8, true}},
    {"modern-gif",
     "",
     ID_FILE_SAVE_AS_MODERN,
     &ScriptedSession::BuildModernGif,
     nullptr,
     false,
     "modern: GIF, 640 x 480, 8 bit, Transparent",
     {kCatGif, 640, 480, 8, 0, 1, 6, true}},
    {"modern-fixed",
     "",
     ID_FILE_SAVE_AS_MODERN_FIXED,
     &ScriptedSession::BuildModernFixed,
     nullptr,
     false,
     "modern, fixed size: PNG, 640 x 480, 32 bit",
     {kCatPng, 640, 480, 32, 1, 0, 9, true}},
    // The formats the host describes: TIFF, written by the platform's encoder, and two that it
    // cannot write here, whose sessions show the rule and save nothing.
    {"modern-tiff",
     "",
     ID_FILE_SAVE_AS_MODERN,
     &ScriptedSession::BuildModernTiff,
     "dialog-modern-tiff",
     false,
     "modern: TIFF, 32 bit, Compressed (LZW), Transparent",
     {L"picture.tif", 640, 480, 32, 1, 1, kTiffCode, true}},
    {"modern-webp",
     "",
     ID_FILE_SAVE_AS_MODERN,
     &ScriptedSession::BuildModernWebp,
     nullptr,
     false,
     "modern: WebP-like, 32 bit, lossy 60 percent, Transparent",
     {L"picture.webp", 640, 480, 32, 60, 1, kWebpCode, false}},
    {"modern-hdr",
     "",
     ID_FILE_SAVE_AS_MODERN,
     &ScriptedSession::BuildModernHdr,
     nullptr,
     false,
     "modern: HDR-like, 32 bit, 2000 x 1500 (after a warning)",
     {L"picture.hdr", 2000, 1500, 32, 0, 0, kHdrCode, false}},
};

const ScriptedSession::Row* ScriptedSession::Sessions(std::size_t* count) {
    if (count) *count = sizeof kSessions / sizeof kSessions[0];
    return kSessions;
}

const ScriptedSession::Row* ScriptedSession::Find(const char* name) {
    for (const Row& row : kSessions) {
        if (name && strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

ScriptedSession::ScriptedSession(const Row& row, std::string shotFile, std::string folder)
    : m_row(row),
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

    CheckLayout(s);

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

// The layout of the image controls at the DPI the dialog runs at: each inside the dialog, its text
// with the room it needs (the classes' template; on the modern dialog the controls that
// imagesavew.dll adds, which the platform places).
void ScriptedSession::CheckLayout(uidriver::Script& s) {
    std::vector<HWND> controls;
    if (Modern()) {
        for (const char* label : {kWidth, kHeight, kDepth, kPercent}) {
            controls.push_back(s.Label(label));
            controls.push_back(s.EditBox(label));
        }
        for (const char* text : {"Image Attributes", "Percent"}) controls.push_back(s.Label(text));
        for (const char* text : {"Compressed", "Transparent"}) controls.push_back(s.Button(text));
    } else {
        for (int id :
             {IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT, IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR,
              IDC_TRUE_COLOR32, IDC_COMPRESSED, IDC_WIDTH_LABEL, IDC_HEIGHT_LABEL, IDC_WIDTH_UNITS,
              IDC_HEIGHT_UNITS, IDC_TRANSPARENT, IDC_ATTRIBUTES_GROUP, IDC_BEVEL,
              IDC_COMPRESS_LABEL, IDC_COMPRESS_PERCENT, IDC_PERCENT_LABEL, IDC_COMPRESS_SLIDER})
            controls.push_back(s.Find(id));
    }
    std::vector<HWND> shown;
    for (HWND w : controls) {
        if (w && s.IsVisible(w)) shown.push_back(w);
    }
    const std::vector<ControlFit> fits = MeasureFits(s.Dialog(), shown);
    HDC dc = GetDC(s.Dialog());
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(s.Dialog(), dc);
    int clipped = 0;
    for (const ControlFit& f : fits) {
        if (f.Fits()) continue;
        ++clipped;
        printf("layout:      %s needs %d x %d pixels, has %d x %d%s\n", f.name.c_str(), f.needWidth,
               f.needHeight, f.roomWidth, f.roomHeight,
               f.inside ? "" : ", and lies outside the dialog");
    }
    printf("layout:      %d DPI, %d image controls shown, %s\n", dpi, static_cast<int>(fits.size()),
           clipped ? "some clipped" : "each inside the dialog with room for its text");
    Expect(clipped == 0, "the layout clips " + std::to_string(clipped) + " image control(s)");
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
        .SetFileName(Ansi(m_row.expected.file))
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

// Explorer style, "Save As...": JPEG under the row's name at the row's percentage; confirm. The
// pair at 20 and 90 percent is the same picture at two qualities.
void ScriptedSession::BuildQuality(uidriver::Script& s) {
    s.ChooseType(2)
        .SetFileName(Ansi(m_row.expected.file))
        .Replace(IDC_COMPRESS_PERCENT, std::to_string(m_row.expected.compress))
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

// Explorer style, "Save As..." in the UTF-8 code page that the manifest asks for: the Greek name
// φωτογραφία.bmp typed (its bytes are UTF-8), JPEG chosen, which gives the name JPEG's extension
// with every Greek character whole, 85 percent; confirm. The path comes back byte for byte.
void ScriptedSession::BuildGreek(uidriver::Script& s) {
    const std::string typed = Ansi(kPhotoBmp);
    const std::string changed = Ansi(kPhotoJpeg);
    s.Do([this, typed](uidriver::Script&) {
         Expect(GetACP() == CP_UTF8 && typed == Utf8(kPhotoBmp),
                "the host's code page is UTF-8, in which the Greek name has its bytes");
     })
        .SetFileName(typed)
        .Do([this, typed](uidriver::Script& d) {
            ExpectText(d, cmb13, typed, "the Greek name as typed");
        })
        .ChooseType(2)
        .Do([this, typed, changed](uidriver::Script& d) {
            ExpectText(d, cmb13, changed, "the type change gives the Greek name JPEG's extension");
            printf("typed:       %s (%s), after choosing JPEG %s\n", typed.c_str(),
                   Hex(typed).c_str(), d.Text(cmb13).c_str());
        })
        .Replace(IDC_COMPRESS_PERCENT, "85")
        .Wait(300)
        .Do([this](uidriver::Script& d) { Capture(d); })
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
        .SetFileName(std::wstring(m_row.expected.file))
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
        .SetFileName(std::wstring(m_row.expected.file))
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
        .SetFileName(std::wstring(m_row.expected.file))
        .Confirm();
}

// The depth box offers exactly these depths and shows that one.
void ScriptedSession::ExpectDepths(uidriver::Script& s, const std::vector<std::string>& depths,
                                   const std::string& shown, const std::string& what) {
    const std::vector<std::string> items = s.ComboItems(s.ComboBox(kDepth));
    std::string listed;
    for (const std::string& item : items) listed += (listed.empty() ? "" : ", ") + item;
    Expect(items == depths && s.ComboSelText(s.ComboBox(kDepth)) == shown,
           what + ": the depth box offers " + listed + " and shows " +
               s.ComboSelText(s.ComboBox(kDepth)));
}

// "Save As (modern dialog)...": TIFF, a format the host describes (8, 24 and 32 bit; Compressed
// with every depth, no percentage; Transparent with 32 bit). The picture's 24 bit stays, with
// Compressed (checked, as the picture is) and without Transparent; 8 bit keeps Compressed; 32 bit
// allows Transparent, which is clicked on; the name picture.tif; confirm. The host writes it with
// the TIFF encoder, LZW asked for.
void ScriptedSession::BuildModernTiff(uidriver::Script& s) {
    s.ChooseType(7)
        .Do([this](uidriver::Script& d) {
            ExpectDepths(d, {"256 Color (8 bit)", "True Color (24 bit)", "True Color (32 bit)"},
                         "True Color (24 bit)", "TIFF keeps 24 bit");
            Expect(d.IsEnabled(d.Button(kCompressed)) &&
                       d.Checked(d.Button(kCompressed)) == BST_CHECKED &&
                       !d.IsVisible(d.EditBox(kPercent)),
                   "TIFF allows Compressed with 24 bit, without a percentage");
            Expect(!d.IsEnabled(d.Button(kTransparent)), "TIFF has no Transparent with 24 bit");
        })
        .ChooseItem(kDepth, "256 Color (8 bit)")
        .Do([this](uidriver::Script& d) {
            Expect(d.IsEnabled(d.Button(kCompressed)) &&
                       d.Checked(d.Button(kCompressed)) == BST_CHECKED,
                   "TIFF allows Compressed with 8 bit");
        })
        .ChooseItem(kDepth, "True Color (32 bit)")
        .Do([this](uidriver::Script& d) {
            Expect(d.IsEnabled(d.Button(kTransparent)), "TIFF allows Transparent with 32 bit");
        })
        .ClickButton(kTransparent)
        .SetFileName(std::wstring(m_row.expected.file))
        .Wait(300)
        .Do([this](uidriver::Script& d) { Capture(d); })
        .Confirm();
}

// "Save As (modern dialog)...": the WebP-like format (24 and 32 bit; Compressed, lossy, with
// both and with the percentage; Transparent with 32 bit): Compressed shows the percentage, 60 is
// typed; 24 bit has no Transparent, 32 bit has, and it is clicked on; confirm. The platform has
// no encoder for it: nothing is written, and the demo says so.
void ScriptedSession::BuildModernWebp(uidriver::Script& s) {
    s.ChooseType(8)
        .Do([this](uidriver::Script& d) {
            ExpectDepths(d, {"True Color (24 bit)", "True Color (32 bit)"}, "True Color (24 bit)",
                         "WebP offers 24 and 32 bit");
            Expect(d.IsVisible(d.EditBox(kPercent)) && d.IsEnabled(d.EditBox(kPercent)),
                   "WebP with Compressed checked shows the percentage");
            Expect(!d.IsEnabled(d.Button(kTransparent)), "WebP has no Transparent with 24 bit");
        })
        .ReplaceIn(kPercent, "60")
        .ChooseItem(kDepth, "True Color (32 bit)")
        .ClickButton(kTransparent)
        .Do([this](uidriver::Script& d) {
            Expect(d.Checked(d.Button(kTransparent)) == BST_CHECKED,
                   "WebP takes Transparent with 32 bit");
        })
        .SetFileName(std::wstring(m_row.expected.file))
        .Confirm();
}

// "Save As (modern dialog)...": the HDR-like format (32 bit only, nothing else to choose, the
// size checked): the box offers 32 bit alone, Compressed is disabled and unchecked; the width
// 4000 (the link makes the height 3000) gets the large-image warning, answered Cancel; the width
// 2000 (height 1500) saves. The platform has no encoder for it: nothing is written.
void ScriptedSession::BuildModernHdr(uidriver::Script& s) {
    s.ChooseType(9)
        .Do([this](uidriver::Script& d) {
            ExpectDepths(d, {"True Color (32 bit)"}, "True Color (32 bit)",
                         "HDR offers 32 bit only");
            Expect(!d.IsEnabled(d.Button(kCompressed)) &&
                       d.Checked(d.Button(kCompressed)) == BST_UNCHECKED &&
                       !d.IsEnabled(d.Button(kTransparent)),
                   "HDR has neither Compressed nor Transparent");
        })
        .SetFileName(std::wstring(m_row.expected.file))
        .ReplaceIn(kWidth, "4000")
        .Wait(150)
        .AnswerBoxes({IDCANCEL})
        .Confirm()
        .Do([this](uidriver::Script& d) {
            Expect(d.Boxes().size() == 1 && IsWindowVisible(d.Dialog()) != FALSE,
                   "4000 x 3000 in HDR gets the large-image warning, and Cancel keeps the dialog");
        })
        .ReplaceIn(kWidth, "2000")
        .Wait(150)
        .Do([this](uidriver::Script& d) {
            const std::string height = d.Text(d.EditBox(kHeight));
            Expect(height == "1500",
                   "height linked to the width 2000: the dialog shows \"" + height + "\"");
        })
        .Confirm();
}

bool ScriptedSession::Modern() const {
    return m_row.command == ID_FILE_SAVE_AS_MODERN || m_row.command == ID_FILE_SAVE_AS_MODERN_FIXED;
}

std::wstring ScriptedSession::ExpectedPath() const {
    return JoinPath(WideFromAnsi(m_strFolder), m_row.expected.file);
}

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
    // The classes hand their path over in the active code page: the ANSI file API takes it as
    // it came.
    if (!Modern()) {
        const std::string ansi = Ansi(path);
        const bool found =
            !ansi.empty() && GetFileAttributesA(ansi.c_str()) != INVALID_FILE_ATTRIBUTES;
        Expect(found,
               "the ANSI file API does not find " + Utf8(path) + " by its bytes in the code page");
        if (found) printf("on disk:     found by the ANSI file API under the classes' bytes\n");
    }
}

void ScriptedSession::BeforeModal() {
    // The sessions run in the host that the manifest describes.
    const Host host = ReadHost();
    printf("host:        code page %u, common controls %s, DPI awareness %d, %d DPI\n",
           host.codePage, host.commonControls6 ? "6 (side by side)" : "of the system",
           host.awareness, host.dpi);
    Expect(host.codePage == CP_UTF8, "the manifest's UTF-8 code page is not the active one");
    Expect(host.commonControls6, "the manifest's common controls 6 are not the process's");
    Expect(host.awareness == -1 || host.awareness == 2, "the process is not per-monitor DPI aware");
    // A file in a subfolder of the folder the dialog opens in: the session makes that folder.
    const std::wstring file = m_row.expected.file;
    const std::wstring::size_type slash = file.find_last_of(L'\\');
    if (slash != std::wstring::npos) {
        const std::wstring folder = JoinPath(WideFromAnsi(m_strFolder), file.substr(0, slash));
        Expect(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS,
               "the folder " + Utf8(folder) + " cannot be made");
    }
    m_script.reset(new uidriver::Script);
    (this->*m_row.build)(*m_script);
    m_script->Start(60000);
}

// The values that the session's actions must give.
SaveOutcome ScriptedSession::ExpectedOutcome() const {
    const char* dialog = kSaveAsName;
    if (m_row.command == ID_FILE_SAVE_AS_FIXED) dialog = kSaveAsFixedName;
    if (m_row.command == ID_FILE_SAVE_AS_MODERN) dialog = kSaveAsModernName;
    if (m_row.command == ID_FILE_SAVE_AS_MODERN_FIXED) dialog = kSaveAsModernFixedName;
    const Expected& e = m_row.expected;
    return SaveOutcome{dialog,     IDOK,       ExpectedPath(), e.width,   e.height,
                       e.bitDepth, e.compress, e.transparent,  e.fileType};
}

void ScriptedSession::AfterModal(const SaveOutcome& o, const WrittenFile* file) {
    m_bRan = true;
    if (m_script) {
        if (m_script->Failed())
            m_problems.push_back("the script did not run through: " + m_script->FailReason());
        Expect(m_script->UnexpectedBoxes() == 0,
               "a message box appeared that the script did not expect");
    }

    const SaveOutcome want = ExpectedOutcome();
    // The classes' paths compare as the file system does, without regard to case; the modern
    // dialog's, and every name outside ASCII, must come back exact.
    const bool exact = Modern() || BeyondAscii(m_row.expected.file);
    const bool samePath = exact ? o.path == want.path : SameText(o.path, want.path);
    const bool same = o.dialog == want.dialog && o.result == want.result && samePath &&
                      o.width == want.width && o.height == want.height &&
                      o.bitDepth == want.bitDepth && o.compress == want.compress &&
                      o.transparent == want.transparent && o.fileType == want.fileType;
    if (!same) {
        m_problems.push_back("the dialog gave back other values; expected:\n" + Describe(want));
    }

    // The file on disk, read back by the codecs' decoder, against the dialog's answers; for a
    // type without an encoder, no file at all.
    if (!file) {
        m_problems.push_back("no file was saved");
    } else if (!m_row.expected.saved) {
        Expect(!file->written && GetFileAttributesW(want.path.c_str()) == INVALID_FILE_ATTRIBUTES,
               "a file was written for a type the platform has no encoder for");
        if (!file->written) printf("no file:     the platform has no encoder for this type\n");
    } else {
        std::vector<std::string> limits;
        const std::vector<std::string> problems = CheckWritten(*file, &limits);
        for (const std::string& p : problems) m_problems.push_back("the saved file: " + p);
        for (const std::string& limit : limits) printf("%s\n", limit.c_str());
        if (problems.empty())
            printf("read back:   %s, %d x %d, %s, %llu bytes: as the dialog gave back\n",
                   FormatName(file->settings.format), file->width, file->height,
                   LayoutName(file->settings.pixels), file->bytes);
        if (exact) ExpectOnDisk(want.path);
    }
    m_script.reset();
}

}  // namespace demo
