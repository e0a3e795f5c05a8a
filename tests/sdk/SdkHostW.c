/* A host of imagesavew.dll in C, built with clang and linked by lld-link (an MSVC-style linker)
   against the SDK's imagesavew.lib alone, without any C run-time: it asks the interface's version
   and calls ImageSaveShowDialog with arguments that it refuses (no options, and a size between
   1.0's and 1.1's), so nothing is shown. Exit code 0 when every answer is right. */
#include <imagesavew.h>

void __stdcall start(void) {
    IMAGESAVE_RESULT r;
    IMAGESAVE_OPTIONS o;
    r.cbSize = sizeof r;
    o.cbSize = IMAGESAVE_OPTIONS_SIZE_1_0 + 4;
    DWORD version = ImageSaveGetVersion();
    HRESULT nullOptions = ImageSaveShowDialog(NULL, &r);
    HRESULT badSize = ImageSaveShowDialog(&o, &r);
    ExitProcess(version == MAKELONG(IMAGESAVE_VERSION_MINOR, IMAGESAVE_VERSION_MAJOR) &&
                        nullOptions == E_POINTER && badSize == E_INVALIDARG
                    ? 0u
                    : 1u);
}
