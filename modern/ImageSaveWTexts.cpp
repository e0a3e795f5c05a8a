// The DLL's string tables are read by language explicitly (FindResourceEx on the block of 16
// strings), so the table shown is the one chosen here, not the one the loader would take for the
// thread.
#include "ImageSaveWTexts.h"

#include <cwchar>
#include <vector>

#include "ImageSaveWIds.h"
#include "LanguageChoice.h"

namespace imagesavew {

namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

HMODULE ThisModule() {
    HMODULE module = NULL;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

const LPCWSTR kStringType = MAKEINTRESOURCEW(6);  // RT_STRING
LPCWSTR StringBlock(UINT id) { return MAKEINTRESOURCEW(id / 16 + 1); }

// Called by the platform: nothing may be thrown through it. Without memory for another language
// the enumeration stops, and the choice is among the ones it has.
BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    try {
        reinterpret_cast<std::vector<imagesave::LanguageId>*>(param)->push_back(language);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

using PreferredLanguages = BOOL(WINAPI*)(DWORD, PULONG, PZZWSTR, PULONG);

// The languages of a list of preferred UI languages (hexadecimal identifiers), in its order.
void AddPreferred(PreferredLanguages get, DWORD flags, std::vector<imagesave::LanguageId>* out) {
    ULONG count = 0, size = 0;
    if (!get(flags | MUI_LANGUAGE_ID, &count, NULL, &size) || size == 0) return;
    std::vector<wchar_t> list(size + 1, L'\0');
    if (!get(flags | MUI_LANGUAGE_ID, &count, list.data(), &size)) return;
    const wchar_t* end = list.data() + list.size() - 1;
    for (const wchar_t* p = list.data(); p < end && *p != L'\0'; p += std::wcslen(p) + 1) {
        out->push_back(static_cast<imagesave::LanguageId>(std::wcstoul(p, nullptr, 16)));
    }
}

// Text `id` of the table of `language`; empty when there is none.
std::wstring FindText(LANGID language, UINT id) {
    const HMODULE module = ThisModule();
    const HRSRC block = FindResourceExW(module, kStringType, StringBlock(id), language);
    if (block == NULL) return std::wstring();
    const HGLOBAL loaded = LoadResource(module, block);
    const WCHAR* p = loaded != NULL ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (p == nullptr) return std::wstring();
    const WCHAR* end = p + SizeofResource(module, block) / sizeof(WCHAR);
    // The block holds 16 counted strings, the first one that of id 16 * (block - 1).
    for (UINT i = 0; i < id % 16; ++i) {
        if (p >= end) return std::wstring();
        p += 1 + *p;
    }
    if (p >= end || *p > end - p - 1) return std::wstring();
    return std::wstring(p + 1, *p);
}

}  // namespace

LANGID TextLanguage(LANGID requested) {
    std::vector<imagesave::LanguageId> tables;
    EnumResourceLanguagesW(ThisModule(), kStringType, StringBlock(IDS_W_GROUP), AddLanguage,
                           reinterpret_cast<LONG_PTR>(&tables));
    std::vector<imagesave::LanguageId> wanted;
    if (requested != 0) wanted.push_back(requested);
    // The thread's languages with the user's after them; the user's again, and the user's
    // default, for a platform whose thread list leaves them out.
    AddPreferred(GetThreadPreferredUILanguages, MUI_MERGE_USER_FALLBACK, &wanted);
    AddPreferred(GetUserPreferredUILanguages, 0, &wanted);
    wanted.push_back(GetUserDefaultUILanguage());
    return imagesave::ChooseLanguage(wanted.data(), wanted.size(), tables.data(), tables.size(),
                                     kEnglish);
}

std::wstring LoadText(LANGID language, UINT id) {
    std::wstring text = FindText(language, id);
    if (text.empty() && language != kEnglish) text = FindText(kEnglish, id);
    return text;
}

}  // namespace imagesavew
