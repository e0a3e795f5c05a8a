// What a screen reader is told of a dialog's controls: the name, role, state and value that the
// platform's accessibility layer gives a window (oleacc's AccessibleObjectFromWindow), and the name
// that a label's text stands for. A test program that includes this links oleacc and oleaut32 (the
// interface's id comes from the header: the 64-bit uuid and oleacc libraries both define it).
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

namespace a11y {

struct Described {
    bool found = false;  // the layer gave an object for the window
    std::wstring name;   // "" when it gives none
    long role = 0;
    long state = 0;
    std::wstring value;  // "" when it gives none
};

// The window's own object (OBJID_CLIENT, CHILDID_SELF) as the layer describes it.
inline Described Describe(HWND w) {
    Described d;
    IAccessible* acc = nullptr;
    if (w == NULL ||
        FAILED(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible), reinterpret_cast<void**>(&acc))) ||
        acc == nullptr) {
        return d;
    }
    d.found = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (acc->get_accName(self, &text) == S_OK && text != nullptr) d.name = text;
    SysFreeString(text);
    text = nullptr;
    if (acc->get_accValue(self, &text) == S_OK && text != nullptr) d.value = text;
    SysFreeString(text);
    VARIANT v;
    VariantInit(&v);
    if (acc->get_accRole(self, &v) == S_OK && v.vt == VT_I4) d.role = v.lVal;
    VariantClear(&v);
    if (acc->get_accState(self, &v) == S_OK && v.vt == VT_I4) d.state = v.lVal;
    VariantClear(&v);
    acc->Release();
    return d;
}

inline std::wstring Name(HWND w) { return Describe(w).name; }

// A label's or a button's text as it shows: a '&' marks the mnemonic, "&&" shows one '&'.
inline std::wstring Shown(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The name a label's text gives the control it labels: the text as it shows, without a final ':'.
inline std::wstring LabelName(const std::wstring& text) {
    std::wstring name = Shown(text);
    if (!name.empty() && name.back() == L':') name.pop_back();
    return name;
}

}  // namespace a11y
