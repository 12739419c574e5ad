#include "catalog/files/CDWSReader20Impl.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/schema/FileDamageText.h"
#include "core/errors/VQError.h"
#include "database/settings/CVQSettingsFileRKDBImpl.h"
#include "database/interfaces/SQLiteCodes.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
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

// Whether a file that starts as a database is shorter than its own header says: a file cut
// off (a copy that stopped, a disk that filled), which SQLite reads as far as it goes and may
// then call no database or a database without the catalogue's tables. The page count of the
// header counts only where its version word says it is current; a file shorter than one page
// is cut off in any case.
bool IsCutOff(const std::wstring& path, std::uintmax_t& size, std::uintmax_t& expected)
{
    unsigned char header[100] = {};
    std::ifstream file(qbwin::WideToUtf8(path), std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return HasDatabaseHeader(path); // a header of its own and less than one
    std::error_code error;
    size = std::filesystem::file_size(qbwin::WideToUtf8(path), error);
    if (error)
        return false;
    const auto big = [&header](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | header[at + static_cast<std::size_t>(i)];
        return value;
    };
    const std::uint32_t pageSize = big(16, 2) == 1 ? 65536u : big(16, 2);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return false;
    expected = pageSize;
    if (big(92, 4) == big(24, 4) && big(28, 4) != 0)
        expected = static_cast<std::uintmax_t>(pageSize) * big(28, 4);
    return size < expected;
}

// A failure of the database read as the answer of the probe: damage, a lock, or no catalogue.
HRESULT ProbeFailure(const std::wstring& path, const CVQError& error)
{
    const HRESULT code = error.GetCode();
    std::uintmax_t size = 0, expected = 0;
    if (HasDatabaseHeader(path) && IsCutOff(path, size, expected))
        return CVQErrorGlobal::Store(CVQError(
            VQ_E_CAT_DAMAGED, std::wstring(kFileDamaged) + L": it ends early (" + std::to_wstring(size) + L" of " +
                                  std::to_wstring(expected) + L" bytes); what it still holds can be copied into a new "
                                                              L"catalog." +
                                  kFileDamageDetails + error.GetDescription()));
    if (code == RKDB::SQLiteResultToHResult(SQLITE_CORRUPT) ||
        (code == RKDB::SQLiteResultToHResult(SQLITE_NOTADB) && HasDatabaseHeader(path)))
        return CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, FileDamageText(nullptr, error.GetDescription())));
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
    if (FAILED(opened)) {
        // A file that is a damaged database is called so; any other failure is its own.
        const CVQError why = CVQErrorGlobal::Snapshot().GetCode() == opened ? CVQErrorGlobal::Snapshot()
                                                                             : CVQError(opened, L"");
        const HRESULT judged = ProbeFailure(path, why);
        return judged == VQ_E_CAT_DAMAGED ? judged : LockedOr(opened, opened);
    }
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
        else if (std::uintmax_t size = 0, expected = 0; HasDatabaseHeader(path) && IsCutOff(path, size, expected))
            hr = ProbeFailure(path, CVQError(VQ_E_CAT_UNKNOWN_ENGINE, L"The catalogue's settings are missing."));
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
