#include "catalog/notes/CDSDataConverterISNotes11Impl.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"

namespace {

constexpr const wchar_t* kIndexName = L"IDX_ISNOTES_ID_IS";

bool HasIndex(RKDB::CConnectionI& connection)
{
    VARIANT count;
    ThrowIfFailed(RKDB::ExecuteScalar(connection,
                                      std::wstring(L"select count(*) from sqlite_master where type='index' and name='") +
                                          kIndexName + L"'",
                                      count));
    std::int64_t n = 0;
    RKDB::VariantToInt64OrThrow(count, n);
    return n > 0;
}

} // namespace

HRESULT CDSDataConverterISNotes11Impl::Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout)
{
    try {
        VQVerifyNotNull(layout);
        auto connection = layout->GetConnection();
        VQVerifyNotNull(connection);
        auto catalog = connection->GetCatalog();
        VQVerifyNotNull(catalog);
        // A file without the table gets it with its index when the notes module meets it.
        if (!RKDB::FindTable(*catalog, kTblISNotesData) || HasIndex(*connection))
            return S_OK;
        const SCatalogTableDesc* desc = FindCatalogTableDesc(kTblISNotesData);
        VQVerify(desc && desc->indexes);
        return catalog->CreateIndex(kTblISNotesData, desc->indexes[0]);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
