#pragma once
// The folders of data sources kept outside the catalogue file: under the shared
// application-data folder, "<application>/catalog_data/<catalogue GUID>/<data-source GUID>"
// (brace forms), created when missing.

#include "catalog/workspace/CSSLayoutI.h"

class CSSLayoutFSExt20Impl : public CSSLayoutI {
public:
    explicit CSSLayoutFSExt20Impl(const GUID& catalogGuid) : m_catalogGuid(catalogGuid) {}

    // E_FAIL when the folder cannot be made.
    HRESULT OpenStorage(const GUID& dataSource, std::shared_ptr<CVQStorageI>& storage) override;
    void ListStorages(std::vector<GUID>& guids) override { guids.clear(); }

private:
    GUID m_catalogGuid;
};
