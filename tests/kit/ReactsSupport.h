// Pieces shared by the tests of the dialog's reactions: the attribute controls, file-type changes
// and file name acceptance. A subclass that also opens the overridables the common dialog calls,
// the dialog classes the typed tests run on, and the selection of a control's edit.
#pragma once

#include "DialogTestSupport.h"

#include <cstring>
#include <string>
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

// After an accepted name: the record's offsets and the file title describe the stored path. As the
// common dialog counts, the extension follows the name's last '.' when no blank follows it (else
// nFileExtension is 0); the file title is the file name, cut to the host's title buffer, with its
// end.
inline void ExpectRecordDescribesThePath(CImageSaveExt& dlg) {
    const std::string path(dlg.GetPathName());
    const std::string name = path.substr(path.rfind('\\') + 1);
    EXPECT_EQ(path.substr(dlg.m_ofn.nFileOffset), name);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find(' ', dot) != std::string::npos) {
        EXPECT_EQ(dlg.m_ofn.nFileExtension, 0);
    } else {
        EXPECT_EQ(path.substr(dlg.m_ofn.nFileExtension), name.substr(dot + 1));
    }
    ASSERT_GT(dlg.m_ofn.nMaxFileTitle, 0u);
    const DWORD room = dlg.m_ofn.nMaxFileTitle;
    EXPECT_NE(std::memchr(dlg.m_ofn.lpstrFileTitle, '\0', room), nullptr);
    EXPECT_EQ(std::string(dlg.m_ofn.lpstrFileTitle, strnlen(dlg.m_ofn.lpstrFileTitle, room)),
              name.substr(0, room - 1));
}

// Whether the keyboard focus is in the control or in one of its windows.
inline bool HasFocus(HWND w) {
    HWND focus = ::GetFocus();
    return focus != NULL && (focus == w || ::IsChild(w, focus));
}

}  // namespace reacts
