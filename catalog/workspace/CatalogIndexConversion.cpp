/*
 * Adds the first index of a table's descriptor to a file that has the table but not the index.
 * Failures thrown on the way come back as an HRESULT.
 */
#include "catalog/workspace/CatalogIndexConversion.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"

namespace {

bool HasIndex(RKDB::CConnectionI& connection, const wchar_t* indexName)
{
    auto command = connection.CreateCommand();
    command->SetText(L"select count(*) from sqlite_master where type='index' and name=?");
    ThrowIfFailed(command->Prepare());
    ThrowIfFailed(command->SetParam(0, qbwin::MakeVariantBstr(indexName)));
    std::shared_ptr<RKDB::CRecordSetI> rs;
    ThrowIfFailed(command->Execute(rs));
    // A count query gives one row even when nothing matches, so a missing index reads as 0 and not
    // as an empty set.
    ThrowIfFailed(rs->MoveFirst());
    std::shared_ptr<RKDB::CRecordI> record;
    ThrowIfFailed(rs->GetRecord(record));
    std::int64_t n = 0;
    RKDB::GetRecordInt64(*record, 0, n);
    return n > 0;
}

} // namespace

HRESULT CreateFirstIndexIfMissing(const std::shared_ptr<CDWSFilesLayoutI>& layout, const wchar_t* table,
                                  const wchar_t* indexName)
{
    try {
        VQVerifyNotNull(layout);
        auto connection = layout->GetConnection();
        VQVerifyNotNull(connection);
        auto catalog = connection->GetCatalog();
        VQVerifyNotNull(catalog);
        if (!RKDB::FindTable(*catalog, table) || HasIndex(*connection, indexName))
            return S_OK;
        const SCatalogTableDesc* desc = FindCatalogTableDesc(table);
        VQVerify(desc && desc->indexes);
        // The check above goes by indexName, but the index made is the descriptor's first; the
        // caller must pass that one's name, or the check looks for a different index.
        return catalog->CreateIndex(table, desc->indexes[0]);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
