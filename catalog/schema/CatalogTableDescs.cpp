/*
 * Holds the layout of the catalogue tables as static data and creates tables from it. One SDescs
 * object, built on first use, contains the column and index arrays together with the table list
 * that points into them. Creating a table looks its name up in that list and hands the found
 * descriptor to the database helper; ensuring one does so only when the database has no such
 * table. The arrays carry no length, so each must close with its end record.
 */
#include "catalog/schema/CatalogTableDescs.h"

#include "core/errors/VQError.h"
#include "database/interfaces/TableHelpers.h"

#include <array>

namespace {

using RKDB::SColumnDef;
using RKDB::SIndexDef;

constexpr DWORD kPK = RKDB::kColPrimaryKey;
constexpr DWORD kReplace = RKDB::kColOnConflictReplace;
constexpr DWORD kUnique = RKDB::kColUnique;
// Declared on some columns; it has no effect on the created table.
constexpr DWORD kFlag1 = 1;

SColumnDef Col(const wchar_t* name, int type, DWORD flags = 0)
{
    SColumnDef c;
    c.name = name;
    c.type = type;
    c.flags = flags;
    return c;
}

// A default record serves as the end mark, so it relies on SColumnDef's default type being the -1
// that readers stop at.
SColumnDef End() { return SColumnDef{}; }

// The table list holds pointers to the sibling arrays, so a copy of this object would still point
// into the original. Use it only through Descs().
struct SDescs {
    // Each length counts the end record: six columns and End() make 7. A new column needs the
    // length raised too, or the array does not compile.
    const SColumnDef isData[7] = {Col(L"ID_IS", RKDB::adBigInt, kPK),  Col(L"ID_Parent", RKDB::adBigInt),
                                  Col(L"BIN_ISPD", RKDB::adBinary),     Col(L"STR_AccCode", RKDB::adWChar),
                                  Col(L"BIN_AttrData", RKDB::adBinary), Col(L"BIN_Children", RKDB::adBinary),
                                  End()};
    const SColumnDef isPD[4] = {Col(L"ID_ISPD", RKDB::adBigInt), Col(L"STR_Code", RKDB::adWChar),
                                Col(L"NUM_Version", RKDB::adSmallInt), End()};
    const SColumnDef isOverview[5] = {Col(L"ID_ISModuleType", RKDB::adBigInt, kPK), Col(L"STR_Name", RKDB::adWChar),
                                      Col(L"STR_Description", RKDB::adWChar),
                                      Col(L"ID_RootIS", RKDB::adBigInt, kUnique), End()};
    // The key also carries the replace flag, so a row written with a GUID already present is meant
    // to take the old row's place instead of failing.
    const SColumnDef dsInfo[6] = {Col(L"STR_GUID", RKDB::adWChar, kPK | kReplace), Col(L"STR_UFN", RKDB::adWChar),
                                  Col(L"STR_Description", RKDB::adWChar),           Col(L"STR_Vendor", RKDB::adWChar),
                                  Col(L"NUM_Version", RKDB::adSmallInt),            End()};
    // No column is flagged as key or unique, so the descriptor itself does not rule out two rows
    // of the same name.
    const SColumnDef settings[3] = {Col(L"STR_Name", RKDB::adWChar), Col(L"BIN_Value", RKDB::adBinary), End()};
    const SColumnDef categories[4] = {Col(L"ID_Category", RKDB::adBigInt), Col(L"STR_Text", RKDB::adWChar),
                                      Col(L"ID_Parent", RKDB::adBigInt), End()};
    const SColumnDef cmStorage[5] = {Col(L"ID_Parent", RKDB::adBigInt), Col(L"STR_Title", RKDB::adWChar),
                                     Col(L"NUM_Attrs", RKDB::adBigInt), Col(L"BIN_Content", RKDB::adBinary), End()};
    const SColumnDef notes[3] = {Col(L"ID_IS", RKDB::adBigInt), Col(L"BIN_Note", RKDB::adBinary), End()};
    const SColumnDef sessions[6] = {Col(L"DAT_Start", RKDB::adDBTimeStamp), Col(L"NUM_SessionType", RKDB::adInteger),
                                    Col(L"STR_ScanPath", RKDB::adWChar, kFlag1),
                                    Col(L"NUM_FilesScanned", RKDB::adInteger, kFlag1),
                                    Col(L"ID_RootIS", RKDB::adBigInt, kFlag1), End()};
    const SColumnDef readerData[7] = {Col(L"ID_Session", RKDB::adBigInt),        Col(L"ID_IS", RKDB::adBigInt),
                                      Col(L"STR_COCode", RKDB::adWChar),         Col(L"NUM_COVersion", RKDB::adSmallInt),
                                      Col(L"NUM_OperationResult", RKDB::adInteger), Col(L"NUM_CRC", RKDB::adInteger),
                                      End()};
    const SColumnDef preview[4] = {Col(L"ID_IS", RKDB::adBigInt), Col(L"ID_PreviewType", RKDB::adInteger),
                                   Col(L"BIN_PreviewData", RKDB::adBinary), End()};
    // ID_IS is INTEGER here, not BIGINT, as stored files have it.
    const SColumnDef bkm[3] = {Col(L"ID_ISBkmFolder", RKDB::adBigInt), Col(L"ID_IS", RKDB::adInteger), End()};

    // Key columns of the indexes, each list closed by a null pointer. Being static, they are
    // shared and need no object.
    static constexpr const wchar_t* kParent[] = {L"ID_Parent", nullptr};
    static constexpr const wchar_t* kTitle[] = {L"STR_Title", nullptr};
    static constexpr const wchar_t* kIS[] = {L"ID_IS", nullptr};
    static constexpr const wchar_t* kBkmFolder[] = {L"ID_ISBkmFolder", nullptr};
    static constexpr const wchar_t* kBkmLink[] = {L"ID_ISBkmFolder", L"ID_IS", nullptr};

    const SIndexDef cmStorageIdx[3] = {{L"IDX_ID_Parent", false, kParent}, {L"IDX_STR_Title", false, kTitle}, {}};
    const SIndexDef notesIdx[2] = {{L"IDX_ISNOTES_ID_IS", false, kIS}, {}};
    const SIndexDef previewIdx[2] = {{L"IDX_ISPREVIEW_ID_IS", false, kIS}, {}};
    // The first two indexes serve lookups from either side, by folder or by item. The third covers
    // the pair, folder first, and is the only index here whose flag is true.
    const SIndexDef bkmIdx[4] = {{L"IDX_ISBKM_ID_BKM", false, kBkmFolder},
                                 {L"IDX_ISBKM_ID_IS", false, kIS},
                                 {L"IDX_ISBKM_ISBKMLINK", true, kBkmLink},
                                 {}};

    // The order is that of the names in the header, and a null third member means no indexes. The
    // length must match the entries: a spare slot would have a null name, which the lookup below
    // would then compare as a string.
    const std::array<SCatalogTableDesc, 12> tables{{
        {kTblISData, isData, nullptr},
        {kTblISPD, isPD, nullptr},
        {kTblISOverview, isOverview, nullptr},
        {kTblDSInfo, dsInfo, nullptr},
        {kTblSettings, settings, nullptr},
        {kTblCategories, categories, nullptr},
        {kTblCMStorage, cmStorage, cmStorageIdx},
        {kTblISNotesData, notes, notesIdx},
        {kTblMediaReaderSessions, sessions, nullptr},
        {kTblMediaReaderData, readerData, nullptr},
        {kTblISPreviewData, preview, previewIdx},
        {kTblISBkmFoldersData, bkm, bkmIdx},
    }};
};

const SDescs& Descs()
{
    // The language guarantees that a local static is initialised once, even when threads make the
    // first call together.
    static const SDescs* descs = new SDescs(); // never destroyed: usable during exit
    return *descs;
}

} // namespace

// The span stays valid for the life of the process, as the object behind it is never freed.
std::span<const SCatalogTableDesc> GetCatalogTableDescs() { return Descs().tables; }

// Walks the list from the start and compares case-sensitively, so "tblisdata" finds nothing. The
// result points into the static data and must not be freed.
const SCatalogTableDesc* FindCatalogTableDesc(std::wstring_view table)
{
    for (const SCatalogTableDesc& d : Descs().tables)
        if (table == d.name)
            return &d;
    return nullptr;
}

void CreateCatalogTable(RKDB::CCatalogI& catalog, std::wstring_view table)
{
    const SCatalogTableDesc* desc = FindCatalogTableDesc(table);
    // Stops an unknown name before the descriptor is read.
    VQVerifyNotNull(desc);
    // Passes the descriptor's own name, which is null-terminated; a string view need not be.
    RKDB::CreateTableFromDescriptor(catalog, desc->name, desc->columns, desc->indexes);
}

void EnsureCatalogTable(RKDB::CCatalogI& catalog, std::wstring_view table)
{
    // Only the name is looked for: an existing table is left as it is, even if its columns differ
    // from the descriptor. For the same reason, a name without a descriptor is refused only when
    // the database has no such table.
    if (!RKDB::FindTable(catalog, std::wstring(table)))
        CreateCatalogTable(catalog, table);
}
