#pragma once
// The checksum records of the search indexes a catalogue file holds, written anew over
// whatever index files are there now, sealed with a given installation's key: how a catalogue
// made elsewhere looks, and how someone who changed its index files would make their sums
// agree with them. Header only, without GoogleTest: the fuzz targets use it too.

#include "catalog/catalog/CModuleIndexLink.h"
#include "catalog/catalog/SearchIndexFlush.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "core/errors/VQError.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "fulltext/store/CIndexFileSums.h"

#include <string>
#include <utility>

namespace qbtest {

// The data sources whose storages hold the search indexes, with the index kinds.
inline constexpr std::pair<GUID, std::int32_t> kStoredSearchIndexes[] = {
    {GUID_DS_ISAttrSrch, RKIdx::IDX_KIND_ATTR_SEARCH},
    {GUID_DS_ISFTIndex, RKIdx::IDX_KIND_FILE_CONTENTS},
    {GUID_DS_ISNotesIndex, RKIdx::IDX_KIND_NOTES},
    {GUID_DS_ISPreviewIndex, RKIdx::IDX_KIND_PREVIEWS},
};

// Seals the records of every index the catalogue file at the path holds (with only, that of
// the data source's index alone; close what holds the file first): S_OK, S_FALSE when it holds
// none, or the failure (the file is left as it was).
inline HRESULT SealStoredIndexSums(const std::wstring& path, const InstallationKey& key, const GUID* only = nullptr)
{
    try {
        RKDB::CDBEngineSQLiteImpl engine;
        auto connection = engine.CreateConnection();
        ThrowIfFailed(connection->Open(path));
        ThrowIfFailed(connection->BeginTransaction(RKDB::kTransExclusive, L""));
        HRESULT sealed = S_FALSE;
        for (const auto& [dataSource, kind] : kStoredSearchIndexes) {
            if (only && dataSource != *only)
                continue;
            RKIdx::SIndexOpenInfo info;
            if (OpenStoredModuleIndex(connection, CSSLayout12Impl::MakeStorageName(dataSource),
                                      SearchIndexSumsName(kind), info) == S_FALSE)
                continue;
            RKIdx::CIndexFileSums sums(info.storage, info.sumsStorage, info.sumsName, key);
            ThrowIfFailed(sums.VouchForFiles());
            ThrowIfFailed(sums.Store());
            sealed = S_OK;
        }
        ThrowIfFailed(connection->Commit(L""));
        connection->Close();
        return sealed;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace qbtest
