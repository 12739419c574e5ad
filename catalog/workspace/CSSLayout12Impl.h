#pragma once
// The storages of data sources inside the catalogue file: sub-storages of the storage tree
// in "tblCMStorage", each named "CMS" followed by the data source's GUID in brace form
// (41 characters). The tree's table is made on first use when the file lacks it.

#include "catalog/workspace/CSSLayoutI.h"
#include "database/interfaces/CConnectionI.h"

#include <optional>
#include <string>

class CSSLayout12Impl : public CSSLayoutI {
public:
    explicit CSSLayout12Impl(std::shared_ptr<RKDB::CConnectionI> connection);

    HRESULT OpenStorage(const GUID& dataSource, std::shared_ptr<CVQStorageI>& storage) override;
    // Names of 41 characters, "CMS" (case-sensitive) and a brace GUID; others are skipped.
    void ListStorages(std::vector<GUID>& guids) override;

    static std::wstring MakeStorageName(const GUID& dataSource);
    static std::optional<GUID> ParseStorageName(const std::wstring& name);

private:
    HRESULT GetRoot(bool openOnly, std::shared_ptr<CVQStorageI>& root);

    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<CVQStorageI> m_root;
};
