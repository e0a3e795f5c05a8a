// Started by the trackbar test in a process of its own: reports whether the common controls, which
// register the trackbar class, are mapped before afxlite.dll is loaded and after, and then whether
// the class is there. Built without the common controls, so that nothing but afxlite.dll brings
// them. (Wine's user32 maps the common controls itself when a class of theirs is asked for, so the
// class is looked at only after the library has been seen to bring them.)
#include <windows.h>

#include "ProbeRun.h"

namespace {

bool TrackbarClass(bool* global) {
    WNDCLASSEXA wc;
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExA(NULL, "msctls_trackbar32", &wc)) return false;
    if (global != NULL) *global = (wc.style & CS_GLOBALCLASS) != 0;
    return true;
}

}  // namespace

int main() {
    probeio::WriteLine("controls_mapped_before",
                       ::GetModuleHandleA("comctl32.dll") != NULL ? "1" : "0");
    const HMODULE library = ::LoadLibraryA("afxlite.dll");
    probeio::WriteLine("library_loaded", library != NULL ? "1" : "0");
    probeio::WriteLine("controls_mapped_after",
                       ::GetModuleHandleA("comctl32.dll") != NULL ? "1" : "0");
    bool global = false;
    probeio::WriteLine("class_after", TrackbarClass(&global) ? "1" : "0");
    probeio::WriteLine("class_global", global ? "1" : "0");
    return 0;
}
