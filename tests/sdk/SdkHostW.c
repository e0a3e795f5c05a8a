/* A host of imagesavew.dll in C, built with clang and linked by lld-link (an MSVC-style linker)
   against the SDK's imagesavew.lib alone, without any C run-time: it calls ImageSaveShowDialog
   with arguments that it refuses, so nothing is shown. Exit code 0 when both answers are right. */
#include <imagesavew.h>

void __stdcall start(void) {
    IMAGESAVE_RESULT r;
    IMAGESAVE_OPTIONS o;
    r.cbSize = sizeof r;
    o.cbSize = sizeof o - 1;
    HRESULT nullOptions = ImageSaveShowDialog(NULL, &r);
    HRESULT badSize = ImageSaveShowDialog(&o, &r);
    ExitProcess(nullOptions == E_POINTER && badSize == E_INVALIDARG ? 0u : 1u);
}
