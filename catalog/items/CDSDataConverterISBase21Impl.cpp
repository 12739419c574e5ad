/*
 * Adds the root-entry table and its one row, each only when missing. Because the two are tested
 * separately, a run that stopped after making the table is completed by the next one.
 */
#include "catalog/items/CDSDataConverterISBase21Impl.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"

HRESULT CDSDataConverterISBase21Impl::Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout)
{
    try {
        VQVerifyNotNull(layout);
        auto connection = layout->GetConnection();
        VQVerifyNotNull(connection);
        auto catalog = connection->GetCatalog();
        VQVerifyNotNull(catalog);
        // Must come before the finder, which works on this table.
        EnsureCatalogTable(*catalog, kTblISOverview);
        std::shared_ptr<RKDB::CRecFinder> finder;
        ThrowIfFailed(connection->CreateRecFinder(kTblISOverview, L"ID_ISModuleType", finder));
        std::shared_ptr<RKDB::CRecordI> existing;
        // The key 1 alone decides: a row that has it is kept as it is, even with another name or
        // description than those below.
        if (finder->FindRecord(qbwin::MakeVariantI8(1), existing))
            return S_OK;
        std::shared_ptr<RKDB::CRecordAddI> add;
        ThrowIfFailed(connection->CreateRecordAdd(kTblISOverview, add));
        ThrowIfFailed(add->PrepareNew());
        ThrowIfFailed(add->SetValue(L"ID_ISModuleType", qbwin::MakeVariantI8(1)));
        ThrowIfFailed(add->SetValue(L"STR_Name", qbwin::MakeVariantBstr(L"Discs collection")));
        ThrowIfFailed(add->SetValue(L"STR_Description", qbwin::MakeVariantBstr(L"Contains info about discs and files")));
        ThrowIfFailed(add->SetValue(L"ID_RootIS", qbwin::MakeVariantI8(1)));
        // A failed write of the row is the converter's own result.
        return add->Update();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
