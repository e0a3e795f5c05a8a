// Reads a classic dialog template (DLGTEMPLATE and its DLGITEMTEMPLATE records) into plain values.
#ifndef IMAGESAVE_TESTS_DIALOGTEMPLATE_H
#define IMAGESAVE_TESTS_DIALOGTEMPLATE_H

#include <windows.h>

#include <string>
#include <vector>

#include "ProbeRun.h"

namespace restest {

// A name or ordinal field of a template: the class, the menu or a text.
struct SzOrOrd {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring text;
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    short id = 0;
    SzOrOrd windowClass;
    SzOrOrd text;
    WORD creationDataSize = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    SzOrOrd menu;
    SzOrOrd windowClass;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring typeface;
    std::vector<DialogItem> items;
};

// Parses size bytes at data. Returns false and says why in error when the bytes are not a complete
// classic template (an extended template, or a record that runs past the end).
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& out, std::string& error);

// Finds the dialog resource id in module (any language) and parses it.
bool LoadDialogTemplate(HMODULE module, WORD id, DialogTemplate& out, std::string& error);

inline std::string Narrow(const std::wstring& text) {
    return probeio::Narrow(text, CP_UTF8);
}  // UTF-8, for messages

}  // namespace restest

#endif
