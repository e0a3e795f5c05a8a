// CString: narrow text with a heap buffer that always ends with two NUL bytes.
#include "AfxImpl.h"

#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

// A CString with no heap buffer points here, so its text can be read at once. The array is shared
// and writable: store only zeros in it, and never free it.
char g_emptyText[2] = {0, 0};

}  // namespace

CString::CString() : m_pchData(g_emptyText), m_nDataLength(0), m_nAllocLength(0) {}

// The default constructor runs first because AllocCopy compares against m_pchData and writes
// through it.
CString::CString(const CString& src) : CString() { AllocCopy(src.m_pchData, src.m_nDataLength); }

CString::CString(const char* psz) : CString() {
    if (psz) AllocCopy(psz, static_cast<int>(strlen(psz)));
}

CString::CString(const char* pch, int nLength) : CString() {
    if (pch && nLength > 0) AllocCopy(pch, nLength);
}

CString::~CString() {
    if (m_pchData != g_emptyText) free(m_pchData);
}

// Keeps the text while growing. m_nAllocLength leaves out the two terminator bytes. From empty, a
// request for 10 gives 64; a later request for 65 gives 64 + 32 = 96, and one for 200 gives 200.
void CString::Reserve(int nLength) {
    if (nLength <= m_nAllocLength) return;
    int nNew = nLength < 64 ? 64 : nLength;
    if (nNew < m_nAllocLength + m_nAllocLength / 2 && m_nAllocLength < INT_MAX / 2)
        nNew = m_nAllocLength + m_nAllocLength / 2;
    char* p = static_cast<char*>(malloc(static_cast<size_t>(nNew) + 2));
    if (!p) abort();
    // Both terminators are copied with the text, so they must be in place before this call.
    // Pointers into the old buffer are dead once it is freed.
    memcpy(p, m_pchData, static_cast<size_t>(m_nDataLength) + 2);
    if (m_pchData != g_emptyText) free(m_pchData);
    m_pchData = p;
    m_nAllocLength = nNew;
}

void CString::AllocCopy(const char* pch, int nLength) {
    // Assigning a null pointer arrives here with length 0, so pch is not read.
    if (nLength <= 0) {
        Empty();
        return;
    }
    // The steps below overwrite the start of the buffer and may free it, so overlapping text is
    // copied out first. The assignment from tmp then comes back with a separate source.
    if (pch >= m_pchData && pch <= m_pchData + m_nDataLength) {
        CString tmp(pch, nLength);  // copying a part of this text
        *this = tmp;
        return;
    }
    // Dropping the old text first means that Reserve copies just two zero bytes if it has to grow.
    m_nDataLength = 0;
    m_pchData[0] = m_pchData[1] = 0;
    Reserve(nLength);
    memcpy(m_pchData, pch, static_cast<size_t>(nLength));
    m_nDataLength = nLength;
    m_pchData[nLength] = m_pchData[nLength + 1] = 0;
}

void CString::Append(const char* pch, int nLength) {
    if (nLength <= 0) return;
    // Appending a string to itself lands here, because Reserve could free the source before memcpy
    // reads it.
    if (pch >= m_pchData && pch <= m_pchData + m_nDataLength) {
        CString tmp(pch, nLength);
        Append(tmp.m_pchData, tmp.m_nDataLength);
        return;
    }
    // Compares by subtraction so the sum cannot overflow, and leaves room for the two terminators.
    if (nLength > INT_MAX - 2 - m_nDataLength) abort();
    Reserve(m_nDataLength + nLength);
    memcpy(m_pchData + m_nDataLength, pch, static_cast<size_t>(nLength));
    m_nDataLength += nLength;
    m_pchData[m_nDataLength] = m_pchData[m_nDataLength + 1] = 0;
}

const CString& CString::operator=(const CString& src) {
    if (this != &src) AllocCopy(src.m_pchData, src.m_nDataLength);
    return *this;
}

const CString& CString::operator=(const char* psz) {
    AllocCopy(psz, psz ? static_cast<int>(strlen(psz)) : 0);
    return *this;
}

const CString& CString::operator=(char ch) {
    // A zero ch gives a string of length 1 that holds a NUL, not an empty string.
    AllocCopy(&ch, 1);
    return *this;
}

const CString& CString::operator+=(const CString& src) {
    Append(src.m_pchData, src.m_nDataLength);
    return *this;
}

const CString& CString::operator+=(const char* psz) {
    if (psz) Append(psz, static_cast<int>(strlen(psz)));
    return *this;
}

const CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

// Keeps the buffer and its capacity for the next text.
void CString::Empty() {
    m_nDataLength = 0;
    m_pchData[0] = 0;
    if (m_pchData != g_emptyText) m_pchData[1] = 0;
}

CString CString::Left(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount > m_nDataLength) nCount = m_nDataLength;
    return CString(m_pchData, nCount);
}

CString CString::Right(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount > m_nDataLength) nCount = m_nDataLength;
    return CString(m_pchData + m_nDataLength - nCount, nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, m_nDataLength); }

// The start is clamped first because the remaining length depends on it. Mid(3, 10) on "hello"
// cuts nCount to 5 - 3 = 2 and returns "lo"; a start past the end gives an empty string.
CString CString::Mid(int nFirst, int nCount) const {
    if (nFirst < 0) nFirst = 0;
    if (nFirst > m_nDataLength) nFirst = m_nDataLength;
    if (nCount < 0) nCount = 0;
    if (nCount > m_nDataLength - nFirst) nCount = m_nDataLength - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

int CString::Find(char ch) const {
    const char* end = m_pchData + m_nDataLength;
    // Moves by CharLength, not byte by byte, so a byte inside a longer character cannot match.
    for (const char* p = m_pchData; p < end; p += CharLength(p, end)) {
        if (*p == ch) return static_cast<int>(p - m_pchData);
    }
    return -1;
}

int CString::Find(const char* pszSub) const {
    if (!pszSub) return -1;
    size_t n = strlen(pszSub);
    const char* end = m_pchData + m_nDataLength;
    // p may reach end so that an empty pszSub is found at 0 even in an empty text.
    for (const char* p = m_pchData; p <= end; p += CharLength(p, end)) {
        if (static_cast<size_t>(end - p) >= n && memcmp(p, pszSub, n) == 0)
            return static_cast<int>(p - m_pchData);
        if (p == end) break;
    }
    return -1;
}

// Scans forward and remembers the last hit, because CharLength steps only work from the start of
// the text.
int CString::ReverseFind(char ch) const {
    int found = -1;
    const char* end = m_pchData + m_nDataLength;
    for (const char* p = m_pchData; p < end; p += CharLength(p, end)) {
        if (*p == ch) found = static_cast<int>(p - m_pchData);
    }
    return found;
}

void CString::TrimLeft() {
    int n = 0;
    while (n < m_nDataLength && IsBlank(m_pchData[n]))
        ++n;  // a blank is a single byte, never a lead byte
    if (n > 0) Delete(0, n);
}

void CString::TrimRight() {
    const char* end = m_pchData + m_nDataLength;
    // Start of the blank run that reaches the current position, or null. In "ab  c " the run at 2
    // is dropped at 'c', the run at 5 survives, and the length becomes 5.
    const char* runStart = nullptr;
    for (const char* p = m_pchData; p < end; p += CharLength(p, end)) {
        if (IsBlank(*p)) {
            if (!runStart) runStart = p;
        } else {
            runStart = nullptr;
        }
    }
    if (runStart) {
        m_nDataLength = static_cast<int>(runStart - m_pchData);
        m_pchData[m_nDataLength] = 0;
        if (m_pchData != g_emptyText) m_pchData[m_nDataLength + 1] = 0;
    }
}

int CString::Delete(int nIndex, int nCount) {
    if (nIndex < 0) nIndex = 0;
    if (nIndex < m_nDataLength && nCount > 0) {
        if (nCount > m_nDataLength - nIndex) nCount = m_nDataLength - nIndex;
        // The extra 2 moves the terminators along. Delete(1, 2) on "hello" moves 4 bytes, "lo" and
        // two NULs, giving "hlo".
        memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
                static_cast<size_t>(m_nDataLength - nIndex - nCount) + 2);
        m_nDataLength -= nCount;
    }
    return m_nDataLength;
}

// The current text stays in the buffer. After writing, call ReleaseBuffer to set the length and
// terminators; the pointer is lost when a later call grows the buffer.
char* CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength < 0) nMinBufLength = 0;
    Reserve(nMinBufLength > 0 ? nMinBufLength : 1);  // never hand out the shared empty text
    return m_pchData;
}

// A negative length means to measure up to the first NUL, without looking beyond the capacity.
void CString::ReleaseBuffer(int nNewLength) {
    if (m_pchData == g_emptyText) return;
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(m_nAllocLength)));
    if (nNewLength > m_nAllocLength) nNewLength = m_nAllocLength;
    m_nDataLength = nNewLength;
    m_pchData[nNewLength] = m_pchData[nNewLength + 1] = 0;
}

// Characters beyond the old text are not filled in; the caller has to write them.
char* CString::GetBufferSetLength(int nNewLength) {
    GetBuffer(nNewLength);
    ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength);
    return m_pchData;
}

BOOL CString::LoadString(UINT nID) {
    // A string table block holds 16 counted UTF-16 strings; reading the block
    // directly gives strings of any length.
    Empty();
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes =
        FindResourceA(hInst, MAKEINTRESOURCEA((nID >> 4) + 1), MAKEINTRESOURCEA(6) /* RT_STRING */);
    if (!hRes) return FALSE;
    HGLOBAL hData = LoadResource(hInst, hRes);
    const WORD* p = hData ? static_cast<const WORD*>(LockResource(hData)) : nullptr;
    DWORD cb = SizeofResource(hInst, hRes);
    if (!p) return FALSE;
    const WORD* end = p + cb / sizeof(WORD);
    // ID 100 is in block 6 + 1 = 7 at position 4, so four strings are skipped. Each is a count
    // word followed by its characters, and an unused slot is a lone zero word.
    for (UINT i = 0; i < (nID & 15); ++i) {
        if (p >= end) return FALSE;
        p += 1 + *p;
    }
    // An empty slot fails like a missing string, and so does a count that runs past the resource.
    if (p >= end || *p == 0 || p + 1 + *p > end) return FALSE;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(p + 1);
    int nWide = *p;
    // With an explicit input length the result has no terminator; ReleaseBuffer adds it.
    int nBytes = WideCharToMultiByte(CP_ACP, 0, text, nWide, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0) return FALSE;
    char* buf = GetBuffer(nBytes);
    WideCharToMultiByte(CP_ACP, 0, text, nWide, buf, nBytes, nullptr, nullptr);
    ReleaseBuffer(nBytes);
    return TRUE;
}

void CString::Format(const char* pszFormat, ...) {
    if (!pszFormat) {
        Empty();
        return;
    }
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It works on a copy because vsnprintf uses up the list and the
    // second pass needs it from the start.
    int n = vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n < 0) {
        Empty();
    } else {
        char* buf = GetBuffer(n);
        vsnprintf(buf, static_cast<size_t>(n) + 1, pszFormat, args);
        ReleaseBuffer(n);
    }
    va_end(args);
}
