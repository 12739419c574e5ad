#pragma once
// What SQLite's check found in a catalogue file, said in words: which parts of the catalogue
// the damage touches (the items, the notes, the previews, ...), with SQLite's own text kept
// as the details. The check's text alone names tables by their names, pages by number and
// repeats one finding for every row.

#include "database/interfaces/CConnectionI.h"

#include <string>
#include <vector>

// The text's start; the details follow kFileDamageDetails.
inline constexpr const wchar_t* kFileDamaged = L"The file is damaged";
inline constexpr const wchar_t* kFileDamageDetails = L"\n\nWhat the check of the file said: ";

// "The file is damaged: the notes and the stored previews cannot be read whole." followed by
// the details (said). connection (may be null): the file's, to tell which table a page
// number or an index belongs to; a file whose list of tables cannot be read says less.
std::wstring FileDamageText(RKDB::CConnectionI* connection, const std::wstring& said);

// The parts of the catalogue the tables hold, in words ("the notes and the stored
// previews"); empty for none.
std::wstring CatalogPartsInWords(const std::vector<std::wstring>& tables);

// Splits such a text into what to tell the user and the details (empty when it has none).
void SplitFileDamageText(const std::wstring& text, std::wstring& told, std::wstring& details);
