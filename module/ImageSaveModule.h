// The library's module handles, set once when the process attaches the library.
#ifndef IMAGESAVE_IMAGESAVEMODULE_H
#define IMAGESAVE_IMAGESAVEMODULE_H

#include <windows.h>

// The library's own module.
extern HINSTANCE g_hInstance;
// The module that supplies the dialog templates and strings: the satellite TavrinInt.dll when one was
// found beside the library or the host executable, otherwise g_hInstance.
extern HINSTANCE g_hResource;

#endif  // IMAGESAVE_IMAGESAVEMODULE_H
