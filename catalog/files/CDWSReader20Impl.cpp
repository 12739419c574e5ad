#include "catalog/files/CDWSReader20Impl.h"

#include "catalog/catalog/CatalogCodes.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/schema/CatalogVersions.h"
#include "core/errors/VQError.h"
#include "database/settings/CVQSettingsFileRKDBImpl.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"

namespace {

// SQLite's busy code as the database layer reports it.
constexpr HRESULT kDatabaseBusy = static_cast<HRESULT>(0x808A0069u);

HRESULT LockedOr(HRESULT hr, HRESULT otherwise) { return hr == kDatabaseBusy ? VQ_E_CAT_FILE_LOCKED : otherwise; }

} // namespace

WORD CDWSReader20Impl::GetVersion() const { return kVerCatEngine; }

HRESULT CDWSReader20Impl::Probe(const std::wstring& path)
{
    m_guid = GUID_NULL;
    auto connection = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    const HRESULT opened = connection->Open(path);
    if (FAILED(opened))
        return LockedOr(opened, opened);
    HRESULT hr = VQ_E_CAT_UNKNOWN_ENGINE;
    try {
        CVQSettingsFileRKDBImpl settings(connection, kTblSettings);
        std::wstring version;
        GUID guid{};
        const bool known = settings.GetString(kSettingEngineVersion, version) && version == kEngineVersion20Text;
        if (settings.GetGUID(kSettingCatalogGUID, guid))
            m_guid = guid;
        if (known)
            hr = S_OK;
    } catch (const CVQError& e) {
        // A database without "tblSettings" is no catalogue; one that another program holds
        // is reported as locked.
        hr = LockedOr(e.GetCode(), VQ_E_CAT_UNKNOWN_ENGINE);
    }
    connection->Close();
    return hr;
}
