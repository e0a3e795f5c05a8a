/*
 * Turns the bytes of a classic dialog template into plain values, copying what it keeps so that
 * nothing in the result points into the resource. A bounds-checked cursor reads the fields in
 * their stored order, and the first read that does not fit ends the parse with a message. Loading
 * from a module finds and locks the resource, then hands its bytes to the same parser.
 */
#include "DialogTemplate.h"

#include <string.h>

namespace restest {
namespace {

// A read that does not fit returns false and leaves the position where that read began; String and
// SzOrOrdinal may already have consumed some words.
class Reader {
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Word(WORD& w) {
        if (m_pos + 2 > m_size) return false;
        memcpy(&w, m_data + m_pos, 2);
        m_pos += 2;
        return true;
    }
    bool Dword(DWORD& d) {
        if (m_pos + 4 > m_size) return false;
        memcpy(&d, m_data + m_pos, 4);
        m_pos += 4;
        return true;
    }
    bool Short(short& s) {
        WORD w;
        if (!Word(w)) return false;
        s = static_cast<short>(w);
        return true;
    }
    bool String(std::wstring& s) {
        s.clear();
        for (;;) {
            WORD w;
            if (!Word(w)) return false;
            if (w == 0) return true;
            s += static_cast<wchar_t>(w);
        }
    }
    // The first word decides the form: 0xFFFF means an ordinal follows, 0 is an empty text, and
    // anything else is already the first character, so the position steps back 2 bytes to read it
    // again.
    bool SzOrOrdinal(SzOrOrd& v) {
        WORD first;
        if (!Word(first)) return false;
        if (first == 0xFFFF) {
            v.isOrdinal = true;
            return Word(v.ordinal);
        }
        v.isOrdinal = false;
        if (first == 0) {
            v.text.clear();
            return true;
        }
        m_pos -= 2;
        return String(v.text);
    }
    bool Skip(size_t n) {
        if (m_pos + n > m_size) return false;
        m_pos += n;
        return true;
    }
    // Rounds the offset from the start of the data up to a multiple of 4: 30 becomes 32, 32 stays.
    // This may pass the end; the next read then fails.
    void AlignDword() { m_pos = (m_pos + 3) & ~static_cast<size_t>(3); }
    size_t Pos() const { return m_pos; }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

// On failure, out keeps whatever was read before the error. On success, error is left as it was.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& out, std::string& error) {
    out = DialogTemplate();
    Reader r(static_cast<const BYTE*>(data), size);
    WORD count = 0;
    if (size >= 4) {
        WORD version, signature;
        memcpy(&version, data, 2);
        memcpy(&signature, static_cast<const BYTE*>(data) + 2, 2);
        if (version == 1 && signature == 0xFFFF) {
            error = "extended template (DLGTEMPLATEEX)";
            return false;
        }
    }
    if (!r.Dword(out.style) || !r.Dword(out.exStyle) || !r.Word(count) || !r.Short(out.x) ||
        !r.Short(out.y) || !r.Short(out.cx) || !r.Short(out.cy) || !r.SzOrOrdinal(out.menu) ||
        !r.SzOrOrdinal(out.windowClass) || !r.String(out.caption)) {
        error = "header runs past the end";
        return false;
    }
    // Point size and typeface are stored only with this style; reading them without it would eat
    // into the first control.
    if (out.style & DS_SETFONT) {
        if (!r.Word(out.pointSize) || !r.String(out.typeface)) {
            error = "font runs past the end";
            return false;
        }
    }
    for (WORD i = 0; i < count; ++i) {
        DialogItem item;
        WORD id = 0;
        r.AlignDword();
        if (!r.Dword(item.style) || !r.Dword(item.exStyle) || !r.Short(item.x) ||
            !r.Short(item.y) || !r.Short(item.cx) || !r.Short(item.cy) || !r.Word(id) ||
            !r.SzOrOrdinal(item.windowClass) || !r.SzOrOrdinal(item.text) ||
            !r.Word(item.creationDataSize) || !r.Skip(item.creationDataSize)) {
            error = "control " + std::to_string(i + 1) + " runs past the end";
            return false;
        }
        // Sign-extended, so a stored 0xFFFF compares equal to -1.
        item.id = static_cast<short>(id);
        out.items.push_back(item);
    }
    return true;
}

bool LoadDialogTemplate(HMODULE module, WORD id, DialogTemplate& out, std::string& error) {
    HRSRC found =
        ::FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (found == NULL) {
        error = "no dialog " + std::to_string(id);
        return false;
    }
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : NULL;
    if (data == NULL) {
        error = "dialog " + std::to_string(id) + " does not load";
        return false;
    }
    return ParseDialogTemplate(data, ::SizeofResource(module, found), out, error);
}

}  // namespace restest
