/*
 * Words a damage report for the user by looking in the check's text for table names, index names
 * and root pages, and translating the tables found through one fixed list. FileDamageText gathers
 * the tables and CatalogPartsInWords turns them into a phrase. The check's own text is then
 * appended behind a fixed separator, and SplitFileDamageText later cuts at that same separator.
 * Nothing is kept between calls.
 */
#include "catalog/schema/FileDamageText.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "core/errors/VQError.h"
#include "database/interfaces/CRecordSetI.h"
#include "database/interfaces/RecordValueConv.h"

#include <cwchar>
#include <cwctype>
#include <map>
#include <vector>

namespace {

// The parts of a catalogue by the tables that hold them, in the order they are told.
struct SPart {
    const wchar_t* table;
    const wchar_t* words;
};
// The order here sets the order in the sentence, whatever order the findings came in. Two tables
// may share the same words, which are then told once.
const SPart kParts[] = {
    {kTblISData, L"the items"},
    {kTblISOverview, L"the list of the catalog's roots"},
    {kTblISPD, L"the kinds of the items"},
    {kTblCategories, L"the categories"},
    {kTblISNotesData, L"the notes"},
    {kTblISPreviewData, L"the stored previews"},
    {kTblISBkmFoldersData, L"the bookmark folders"},
    {kTblMediaReaderSessions, L"the scan log"},
    {kTblMediaReaderData, L"the scan log"},
    {kTblCMStorage, L"the search indexes and the scan profiles"},
    {kTblSettings, L"the catalog's settings"},
    {kTblDSInfo, L"the catalog's settings"},
};

struct SSchemaEntry {
    std::wstring name;
    std::wstring table;
    std::wstring root;
};

// The file's tables and indexes with the table each belongs to and its root page; none when
// the list cannot be read.
std::vector<SSchemaEntry> ReadSchema(RKDB::CConnectionI& connection)
{
    std::vector<SSchemaEntry> entries;
    try {
        auto command = connection.CreateCommand();
        command->SetText(L"select name, tbl_name, rootpage from sqlite_master where type in ('table', 'index')");
        std::shared_ptr<RKDB::CRecordSetI> rows;
        ThrowIfFailed(command->Execute(rows));
        for (HRESULT hr = rows->MoveFirst(); SUCCEEDED(hr) && !rows->IsEOF(); hr = rows->MoveNext()) {
            std::shared_ptr<RKDB::CRecordI> record;
            ThrowIfFailed(rows->GetRecord(record));
            SSchemaEntry entry;
            VARIANT value;
            ThrowIfFailed(record->GetValue(0, value));
            entry.name = RKDB::VariantToText(value);
            ThrowIfFailed(record->GetValue(1, value));
            entry.table = RKDB::VariantToText(value);
            ThrowIfFailed(record->GetValue(2, value));
            // Kept as text because it is only ever searched for inside the check's text.
            entry.root = RKDB::VariantToText(value);
            entries.push_back(std::move(entry));
        }
    } catch (const CVQError&) {
        // A half-read list is dropped, and the caller falls back on the table names in kParts.
        entries.clear();
    }
    return entries;
}

bool IsNameCharacter(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; }

// Whether the text names the word on its own (not as a part of a longer name).
bool Names(const std::wstring& text, const std::wstring& word)
{
    // An empty word is found at position 0 of every text, so an entry without a name would count
    // as named in an empty text.
    if (word.empty())
        return false;
    // A hit inside a longer name does not end the search: for "Notes" in "NotesOld, Notes" the hit
    // at 0 is refused because of the O after it, and the one at 10 is accepted.
    for (std::size_t at = text.find(word); at != std::wstring::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !IsNameCharacter(text[at - 1]);
        const std::size_t end = at + word.size();
        if (before && (end == text.size() || !IsNameCharacter(text[end])))
            return true;
    }
    return false;
}

} // namespace

std::wstring FileDamageText(RKDB::CConnectionI* connection, const std::wstring& said)
{
    // The tables the findings name, by their own names, those of their indexes, or the root
    // page of their tree ("Tree 7 page 12: ...").
    std::vector<std::wstring> tables;
    // Keeps each table once, since a table, its indexes and its root page can all lead to it.
    const auto note = [&tables](const std::wstring& table) {
        for (const std::wstring& known : tables)
            if (known == table)
                return;
        tables.push_back(table);
    };
    if (connection) {
        for (const SSchemaEntry& entry : ReadSchema(*connection)) {
            // The space after the number keeps root page 7 from matching "Tree 71 ". A hit on an
            // index notes the table that the index belongs to.
            if (Names(said, entry.name) || (!entry.root.empty() && said.find(L"Tree " + entry.root + L" ") != std::wstring::npos))
                note(entry.table);
        }
    }
    // Works without the schema, so tables named outright are still told when there is no
    // connection or its list cannot be read.
    for (const SPart& part : kParts) {
        if (Names(said, part.table))
            note(part.table);
    }
    const std::wstring parts = CatalogPartsInWords(tables);
    std::wstring text = kFileDamaged;
    text += parts.empty() ? L": parts of it cannot be read." : L": " + parts + L" cannot be read whole.";
    // Without a check text the separator is left out too, so SplitFileDamageText gives empty
    // details.
    if (!said.empty())
        text += kFileDamageDetails + said;
    return text;
}

// Walks kParts rather than the given tables, which fixes the order and drops repeats. Tables
// absent from kParts together add one general phrase at the end.
std::wstring CatalogPartsInWords(const std::vector<std::wstring>& tables)
{
    std::vector<std::wstring> parts;
    for (const SPart& part : kParts) {
        bool named = false;
        for (const std::wstring& table : tables)
            named = named || table == part.table;
        bool told = false;
        for (const std::wstring& words : parts)
            told = told || words == part.words;
        if (named && !told)
            parts.push_back(part.words);
    }
    bool others = false;
    for (const std::wstring& table : tables) {
        bool known = false;
        for (const SPart& part : kParts)
            known = known || table == part.table;
        others = others || !known;
    }
    if (others)
        parts.push_back(L"other parts of the catalog");
    std::wstring text;
    // Three parts are joined by nothing, then a comma, then "and": "a, b and c". With two parts
    // the comma is not used.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? L"" : i + 1 == parts.size() ? L" and " : L", ") + parts[i];
    return text;
}

void SplitFileDamageText(const std::wstring& text, std::wstring& told, std::wstring& details)
{
    const std::size_t at = text.find(kFileDamageDetails);
    if (at == std::wstring::npos) {
        told = text;
        details.clear();
        return;
    }
    told = text.substr(0, at);
    // The separator belongs to neither half.
    details = text.substr(at + std::wcslen(kFileDamageDetails));
}
