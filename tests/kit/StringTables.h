// The string tables of a module's resources read back language by language, as the resources
// hold them (RT_STRING blocks of 16 counted strings, one set of blocks per language), and the
// languages imagesavew.dll is to speak. For the tests of its texts: the tables themselves, and the
// texts that the dialog must show in each language.
#ifndef IMAGESAVE_TESTS_STRINGTABLES_H
#define IMAGESAVE_TESTS_STRINGTABLES_H

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace stringtables {

// The languages of imagesavew.dll, each with its own table.
struct Language {
    LANGID id;
    const char* name;
};
inline const Language kLanguages[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "English"},
    {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), "German"},
    {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "French"},
    {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), "Spanish"},
    {MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), "Italian"},
    {MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN), "Brazilian Portuguese"},
    {MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), "Russian"},
    {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), "Japanese"},
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), "Simplified Chinese"},
    {MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), "Korean"},
};

using Table = std::map<UINT, std::wstring>;  // string id -> text, the non-empty ones

namespace detail {

inline BOOL CALLBACK AddBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    if (IS_INTRESOURCE(name)) {
        reinterpret_cast<std::vector<WORD>*>(param)->push_back(
            static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return TRUE;
}

inline BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::vector<LANGID>*>(param)->push_back(language);
    return TRUE;
}

inline const LPCWSTR kStringType = MAKEINTRESOURCEW(6);  // RT_STRING

// The strings of one block in one language into table.
inline void ReadBlock(HMODULE module, WORD block, LANGID language, Table& table) {
    HRSRC found = FindResourceExW(module, kStringType, MAKEINTRESOURCEW(block), language);
    HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
    const WCHAR* p = loaded != NULL ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (p == nullptr) return;
    const WCHAR* end = p + SizeofResource(module, found) / sizeof(WCHAR);
    for (UINT i = 0; i < 16 && p < end; ++i) {
        const UINT n = *p++;
        if (n > static_cast<UINT>(end - p)) return;
        if (n > 0) table[(block - 1u) * 16u + i] = std::wstring(p, n);
        p += n;
    }
}

}  // namespace detail

// Every language's table in module.
inline std::map<LANGID, Table> ReadTables(HMODULE module) {
    std::map<LANGID, Table> tables;
    std::vector<WORD> blocks;
    EnumResourceNamesW(module, detail::kStringType, detail::AddBlock,
                       reinterpret_cast<LONG_PTR>(&blocks));
    for (WORD block : blocks) {
        std::vector<LANGID> languages;
        EnumResourceLanguagesW(module, detail::kStringType, MAKEINTRESOURCEW(block),
                               detail::AddLanguage, reinterpret_cast<LONG_PTR>(&languages));
        for (LANGID language : languages)
            detail::ReadBlock(module, block, language, tables[language]);
    }
    return tables;
}

// The tables of imagesavew.dll, as this program loaded it.
inline const std::map<LANGID, Table>& DllTables() {
    static const std::map<LANGID, Table> tables = ReadTables(GetModuleHandleW(L"imagesavew.dll"));
    return tables;
}

// A wide text as UTF-8.
inline std::string Utf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), NULL, 0, NULL, NULL);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, NULL, NULL);
    return s;
}

// Text id of imagesavew.dll's table of language, in UTF-8 ("" when it has none).
inline std::string DllText(LANGID language, UINT id) {
    const auto table = DllTables().find(language);
    if (table == DllTables().end()) return std::string();
    const auto text = table->second.find(id);
    return text == table->second.end() ? std::string() : Utf8(text->second);
}

// A label's text as its control shows it: each '&' marks the next character ("&&" shows one).
inline std::string Shown(const std::string& label) {
    std::string shown;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        shown += label[i];
    }
    return shown;
}

}  // namespace stringtables

#endif
