#pragma once
// The static descriptors of every table of a catalogue file: columns in order with their
// types and flags, and the indexes. The component that owns a table creates it from here
// when the file is made or when it first meets a file without it.

#include "database/interfaces/CCatalogI.h"
#include "database/interfaces/ColumnDefs.h"

#include <span>
#include <string_view>

inline constexpr const wchar_t* kTblISData = L"tblISData";
inline constexpr const wchar_t* kTblISPD = L"tblISPD";
inline constexpr const wchar_t* kTblISOverview = L"tblISOverview";
inline constexpr const wchar_t* kTblDSInfo = L"tblDSInfo";
inline constexpr const wchar_t* kTblSettings = L"tblSettings";
inline constexpr const wchar_t* kTblCategories = L"tblCategories";
inline constexpr const wchar_t* kTblCMStorage = L"tblCMStorage";
inline constexpr const wchar_t* kTblISNotesData = L"tblCM_ISNotes_Data";
inline constexpr const wchar_t* kTblMediaReaderSessions = L"tblCM_ISMediaReader_Sessions";
inline constexpr const wchar_t* kTblMediaReaderData = L"tblCM_ISMediaReader_Data";
inline constexpr const wchar_t* kTblISPreviewData = L"tblCM_ISPreview_Data";
inline constexpr const wchar_t* kTblISBkmFoldersData = L"tblCM_ISBkmFolders_Data";

struct SCatalogTableDesc {
    const wchar_t* name;
    const RKDB::SColumnDef* columns; // ends with the record of type -1
    const RKDB::SIndexDef* indexes;  // ends with the record of empty name; null for none
};

// The twelve tables, in the order above.
std::span<const SCatalogTableDesc> GetCatalogTableDescs();
// Null for a name that is no catalogue table (exact match).
const SCatalogTableDesc* FindCatalogTableDesc(std::wstring_view table);

// Creates the table and its indexes from its descriptor; throws CVQError when it cannot
// (an unknown name is an internal error).
void CreateCatalogTable(RKDB::CCatalogI& catalog, std::wstring_view table);
// The same when the catalogue has no table of that name (a module meeting an older file).
void EnsureCatalogTable(RKDB::CCatalogI& catalog, std::wstring_view table);
