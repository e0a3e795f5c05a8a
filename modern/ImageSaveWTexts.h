// The texts of imagesavew.dll in the dialog's language: the string tables of the DLL's own
// resources, one per language, and the choice among them.
#pragma once

#include <windows.h>

#include <string>

namespace imagesavew {

// The language of the tables the dialog shows: `requested` (a host's wLanguage; 0 for none) when
// the DLL has a table of it or of its primary language, else the first of the thread's and then
// the user's preferred UI languages that it has, else English (US).
LANGID TextLanguage(LANGID requested);

// Text `id` of the table of `language`, a language that TextLanguage gave; the English text
// where that table lacks it.
std::wstring LoadText(LANGID language, UINT id);

}  // namespace imagesavew
