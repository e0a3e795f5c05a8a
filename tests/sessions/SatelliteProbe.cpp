// A small host of imagesave.dll that the bad-input tests start in a folder of their own, beside
// the library and a satellite that lacks some of its resources. It opens the dialogs that the
// satellite should serve and reports what happened, as key=value lines on its output:
//   <case>_result   what DoModal returned
//   <case>_error    CommDlgExtendedError() afterwards, in hex
//   <case>_opened   1 when the dialog appeared and its script ran
//   <case>_depth    the text of the 8-bit button while it was open
//   warning_*       the large-image warning: its text, caption and buttons, and the result
//   message_*       the file name message (explorer style only)
//   sessions_probe FOLDER   (FOLDER: where the confirmed names go)
#include <ImageSaveExt.h>

#include <cstdio>
#include <string>

#include "ImageSaveIds.h"
#include "ProbeRun.h"
#include "UiDriver.h"

namespace {

using probeio::WriteLine;

std::string Hex(unsigned long v) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", v);
    return text;
}

std::string TextOf(HWND w) {
    char text[512] = "";
    if (w != NULL) ::GetWindowTextA(w, text, sizeof text);
    return text;
}

int g_codes[] = {2, 8};

// Opens a dialog on the filter list and cancels it.
void Open(const std::string& name, const char* filters, const char* file) {
    CImageSaveExt dlg(640, 480, 24, 0, NULL, file, OFN_HIDEREADONLY, filters, g_codes);
    uidriver::Script s;
    std::string depth;
    s.Do([&depth](uidriver::Script& sc) { depth = TextOf(sc.Find(IDC_256_COLOR)); }).Cancel();
    s.Start(60000);
    const int result = dlg.DoModal();
    WriteLine(name + "_result", std::to_string(result));
    WriteLine(name + "_error", Hex(::CommDlgExtendedError()));
    WriteLine(name + "_opened", s.Finished() && !depth.empty() ? "1" : "0");
    WriteLine(name + "_depth", depth);
}

void ReportBox(const std::string& name, const uidriver::Script& s, size_t index) {
    if (s.Boxes().size() <= index) {
        WriteLine(name + "_shown", "0");
        return;
    }
    const uidriver::MessageBoxRecord& box = s.Boxes()[index];
    WriteLine(name + "_shown", "1");
    WriteLine(name + "_text", box.text);
    WriteLine(name + "_caption", box.caption);
    WriteLine(name + "_buttons",
              std::string(box.hasOk ? "OK" : "") + (box.hasCancel ? "Cancel" : ""));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    ::GetVersionExA(&info);
    const bool explorer =
        info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS || info.dwMajorVersion >= 4;
    WriteLine("explorer", explorer ? "1" : "0");

    // The templates without and with the percentage and Transparent.
    Open("plain", "Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga||", "photo.bmp");
    Open("extended", "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||", "photo.jpg");
    Open("extended_again", "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||", "photo.jpg");

    // The large-image warning, answered OK, then (explorer style) the file name message for a
    // path one byte too long, then a name that is taken.
    {
        CImageSaveExt dlg(5000, 100, 24, 0, NULL, "photo.bmp", OFN_HIDEREADONLY,
                          "Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga||", g_codes);
        uidriver::Script s;
        const std::string good = folder + "\\probe.bmp";
        if (explorer) {
            const std::string tooLong = folder + "\\" + std::string(259 - folder.size(), 'p');
            // Written as a program does: the field takes no such name typed.
            s.AnswerBoxes({IDOK, IDOK}).Do([tooLong](uidriver::Script& sc) {
                ::SetWindowTextA(uidriver::EditOf(sc.FileNameField()), tooLong.c_str());
            });
            s.Confirm();
        }
        s.AnswerBoxes({IDOK}).SetFileName(good).Confirm();
        s.Start(60000);
        const int result = dlg.DoModal();
        WriteLine("warning_result", std::to_string(result));
        WriteLine("warning_path", static_cast<const char*>(dlg.GetPathName()));
        WriteLine("boxes", std::to_string(s.Boxes().size()));
        ReportBox("warning", s, 0);
        if (explorer) ReportBox("message", s, 1);
    }
    return 0;
}
