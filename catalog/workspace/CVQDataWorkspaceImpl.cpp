/*
 * Keeps two records of the data sources of an open catalogue: the list m_info for this run and the
 * rows of kTblDSInfo in the file. RegisterDataSource reads the stored version, runs converters
 * when it is older, and only then adds to the list. The CreateDSType methods answer from that list
 * alone, so registration has to come first. Save carries the list back into the table through
 * CDSInfoWriter, which the constructor also uses to seed a file that lacks the table.
 */
#include "catalog/workspace/CVQDataWorkspaceImpl.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/CCatFileMgrI.h"
#include "catalog/workspace/CDSDataConvertersPool.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CDSTypeRKDBImpl.h"
#include "catalog/workspace/CDSTypeStorageImpl.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "catalog/module/CatalogErrors.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"

#include <optional>

namespace {

// Writes the row of one data source, replacing the row of the same GUID.
class CDSInfoWriter {
public:
    explicit CDSInfoWriter(RKDB::CConnectionI& connection) : m_command(connection.CreateCommand())
    {
        m_command->SetText(std::wstring(L"REPLACE INTO ") + kTblDSInfo +
                           L" (STR_GUID, STR_UFN, STR_Description, STR_Vendor, NUM_Version) VALUES (?,?,?,?,?)");
        ThrowIfFailed(m_command->Prepare());
    }

    void Write(const CVQDataSourceInfoI& info)
    {
        VARIANT version;
        version.vt = VT_UI2;
        version.uiVal = info.GetVersion();
        // One prepared statement serves each row in turn, so the previous run is cleared before
        // new values are bound.
        ThrowIfFailed(m_command->Reset());
        // Parameters count from 0 in the order of the constructor's column list, so the two must
        // change together.
        ThrowIfFailed(m_command->SetParam(0, qbwin::MakeVariantBstr(qbwin::GuidToString(info.GetGUID()))));
        ThrowIfFailed(m_command->SetParam(1, qbwin::MakeVariantBstr(info.GetUFN())));
        ThrowIfFailed(m_command->SetParam(2, qbwin::MakeVariantBstr(info.GetDescription())));
        ThrowIfFailed(m_command->SetParam(3, qbwin::MakeVariantBstr(info.GetVendor())));
        ThrowIfFailed(m_command->SetParam(4, version));
        ThrowIfFailed(m_command->Execute());
    }

private:
    std::shared_ptr<RKDB::CCommandI> m_command;
};

// The stored version of a data source; none when the file has no row for it.
std::optional<WORD> ReadStoredVersion(RKDB::CConnectionI& connection, const GUID& dataSource)
{
    // The key has the same GuidToString form that Write stores; if the forms differed, no row
    // would be found and RegisterDataSource would skip the conversion.
    std::shared_ptr<RKDB::CRecFinder> finder;
    ThrowIfFailed(connection.CreateRecFinder(kTblDSInfo, L"STR_GUID", finder));
    VQVerifyNotNull(finder);
    std::shared_ptr<RKDB::CRecordI> record;
    if (!finder->FindRecord(qbwin::MakeVariantBstr(qbwin::GuidToString(dataSource)), record))
        return std::nullopt;
    // Read wide and checked before narrowing: a stored 65536 would otherwise be cast to 0 and pass
    // for an old version.
    std::int64_t version = 0;
    RKDB::GetRecordInt64(*record, L"NUM_Version", version);
    // A version word out of range is a damaged row, not a version to convert from.
    VQVerify(version >= 0 && version <= 0xFFFF);
    return static_cast<WORD>(version);
}

} // namespace

CVQDataWorkspaceImpl::CVQDataWorkspaceImpl(std::shared_ptr<CCatFileMgrI> fileMgr, bool create,
                                           const CDSDataConvertersPool& converters)
    : m_fileMgr(std::move(fileMgr)),
      m_info(std::make_shared<CVQDataWorkspaceInfoImpl>(kVerDataWorkspace)),
      m_converters(&converters)
{
    VQVerifyNotNull(m_fileMgr);
    auto connection = GetConnection();
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    if (create) {
        CreateCatalogTable(*catalog, kTblDSInfo);
        return;
    }
    // A table already there is left as it is, so the rows below are written only when the table is
    // first made.
    if (RKDB::FindTable(*catalog, kTblDSInfo))
        return;
    CreateCatalogTable(*catalog, kTblDSInfo);
    // Older engine-2.0 files held these data sources without registering them; the rows
    // let their modules upgrade the data when they are loaded.
    CDSInfoWriter writer(*connection);
    // ReadStoredVersion later finds these as the stored versions; without such a row the data
    // source would be registered with no conversion.
    const std::pair<GUID, WORD> older[] = {{GUID_DS_ISBase, MakeVersionWord(2, 0)},
                                           {GUID_DS_ISNotes, MakeVersionWord(1, 0)},
                                           {GUID_DS_ISPreview, MakeVersionWord(1, 0)}};
    for (const auto& [guid, version] : older) {
        CVQDataSourceInfoImpl info; // names, description and vendor stay empty
        info.SetGUID(guid);
        info.SetVersion(version);
        writer.Write(info);
    }
}

std::shared_ptr<RKDB::CConnectionI> CVQDataWorkspaceImpl::GetConnection()
{
    std::shared_ptr<CDWSFilesLayoutI> layout;
    m_fileMgr->GetLayout(layout);
    VQVerifyNotNull(layout);
    auto connection = layout->GetConnection();
    VQVerifyNotNull(connection);
    return connection;
}

// dataSource selects the stored row and the converters, but m_info files the entry under info's
// own GUID. The two must be equal, or the CreateDSType methods will not find dataSource.
HRESULT CVQDataWorkspaceImpl::RegisterDataSource(const GUID& dataSource, int kind, const CVQDataSourceInfoPtr& info)
{
    try {
        VQVerifyNotNull(info);
        const std::optional<WORD> stored = ReadStoredVersion(*GetConnection(), dataSource);
        if (stored && *stored != info->GetVersion()) {
            if (*stored > info->GetVersion())
                throw MakeCatalogError(E_FAIL, IDS_CAT_DS_VERSION_NEWER);
            std::vector<CDSDataConverterPtr> converters;
            // The row keeps its old version until Save, so registering the same GUID again before
            // that runs the converters once more; they have to cope with data already converted.
            m_converters->FindConverters(dataSource, *stored, converters);
            std::shared_ptr<CDWSFilesLayoutI> layout;
            m_fileMgr->GetLayout(layout);
            for (const auto& converter : converters) {
                const HRESULT hr = converter->Convert(layout);
                // A failure returns before Add, so a data source not yet listed stays without an
                // adapter.
                if (FAILED(hr))
                    return hr;
            }
        }
        m_info->Add(info, kind); // a second registration of a GUID changes nothing
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

bool CVQDataWorkspaceImpl::IsRegisteredAs(const GUID& dataSource, int kind) const
{
    int registered = -1;
    return m_info->FindByGUID(dataSource, nullptr, &registered) && registered == kind;
}

HRESULT CVQDataWorkspaceImpl::CreateDSTypeRKDB(const GUID& dataSource, std::shared_ptr<CDSTypeRKDBI>& out)
{
    // A refusal leaves out as it was. The database adapter, unlike the other two, is made without
    // the GUID.
    if (!IsRegisteredAs(dataSource, kDSKindDatabase))
        return VQ_E_CAT_NO_FACTORY;
    out = std::make_shared<CDSTypeRKDBImpl>();
    return S_OK;
}

HRESULT CVQDataWorkspaceImpl::CreateDSTypeSS(const GUID& dataSource, std::shared_ptr<CDSTypeSSI>& out)
{
    if (!IsRegisteredAs(dataSource, kDSKindStorage))
        return VQ_E_CAT_WRONG_DS_KIND;
    out = std::make_shared<CDSTypeSSImpl>(dataSource);
    return S_OK;
}

HRESULT CVQDataWorkspaceImpl::CreateDSTypeFSExt(const GUID& dataSource, std::shared_ptr<CDSTypeFSExtI>& out)
{
    if (!IsRegisteredAs(dataSource, kDSKindFolder))
        return VQ_E_CAT_WRONG_DS_KIND;
    out = std::make_shared<CDSTypeFSExtImpl>(dataSource);
    return S_OK;
}

HRESULT CVQDataWorkspaceImpl::Save()
{
    try {
        CDSInfoWriter writer(*GetConnection());
        // Rows of data sources not registered in this run are not touched: they keep their old
        // version, and a later registration can still convert them.
        for (unsigned i = 0; i < m_info->GetCount(); ++i) {
            CVQDataSourceInfoPtr info;
            VQVerify(m_info->GetAt(i, &info, nullptr));
            writer.Write(*info);
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
