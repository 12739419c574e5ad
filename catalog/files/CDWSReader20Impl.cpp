#include "catalog/files/CDWSReader20Impl.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/schema/CatalogVersions.h"
#include "core/errors/VQError.h"
#include "database/settings/CVQSettingsFileRKDBImpl.h"
#include "database/interfaces/SQLiteCodes.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>

namespace {

HRESULT LockedOr(HRESULT hr, HRESULT otherwise) { return hr == RKDB::RKDB_E_BUSY ? VQ_E_CAT_FILE_LOCKED : otherwise; }

// Whether the file starts as every SQLite database does: "not a database" from such a file
// means damage, from any other file that it belongs to another reader.
bool HasDatabaseHeader(const std::wstring& path)
{
    static const char kHeader[16] = "SQLite format 3";
    char start[16] = {};
    std::ifstream file(qbwin::WideToUtf8(path), std::ios::binary);
    return file.read(start, sizeof start) && std::memcmp(start, kHeader, sizeof start) == 0;
}

// A failure of the database read as the answer of the probe: damage, a lock, or no catalogue.
HRESULT ProbeFailure(const std::wstring& path, const CVQError& error)
{
    const HRESULT code = error.GetCode();
    if (code == RKDB::SQLiteResultToHResult(SQLITE_CORRUPT) ||
        (code == RKDB::SQLiteResultToHResult(SQLITE_NOTADB) && HasDatabaseHeader(path)))
        return CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, L"The file is damaged: " + error.GetDescription()));
    // A database without "tblSettings" is no catalogue; one that another program holds is
    // reported as locked.
    return LockedOr(code, VQ_E_CAT_UNKNOWN_ENGINE);
}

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
        else if (!version.empty())
            CVQErrorGlobal::Store(CVQError(VQ_E_CAT_UNKNOWN_ENGINE,
                                           L"The file was made by a version of the program that cannot read it (engine "
                                           L"version \"" + version + L"\")."));
    } catch (const CVQError& e) {
        hr = ProbeFailure(path, e);
    }
    connection->Close();
    return hr;
}
