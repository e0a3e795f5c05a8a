// Pieces shared by the tests of the dialog's reactions: the attribute controls, file-type changes
// and file name acceptance. A subclass that also opens the overridables the common dialog calls,
// the dialog classes the typed tests run on, and the selection of a control's edit.
#pragma once

#include "DialogTestSupport.h"

#include <utility>

namespace reacts {

// The dialog classes with their protected members and the common dialog's overridables open.
template <class Base>
class Reacting : public dialogtest::Exposed<Base> {
public:
    using dialogtest::Exposed<Base>::Exposed;
    using Base::OnFileNameOK;
    using Base::OnLBSelChangedNotify;
    using Base::OnTypeChange;
};

using Ext = Reacting<CImageSaveExt>;
using Plain = Reacting<CImageSave>;
using DialogClasses = ::testing::Types<Ext, Plain>;

// The selection (start, end) of a control's edit.
inline std::pair<DWORD, DWORD> Selection(HWND w) {
    DWORD start = 0, end = 0;
    ::SendMessageA(uidriver::EditOf(w), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

inline void Select(HWND w, int start, int end) {
    ::SendMessageA(uidriver::EditOf(w), EM_SETSEL, static_cast<WPARAM>(start),
                   static_cast<LPARAM>(end));
}

// Whether the keyboard focus is in the control or in one of its windows.
inline bool HasFocus(HWND w) {
    HWND focus = ::GetFocus();
    return focus != NULL && (focus == w || ::IsChild(w, focus));
}

}  // namespace reacts
