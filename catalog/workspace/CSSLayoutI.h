#pragma once
// Where the storages of data sources live: one storage per data-source GUID.

#include "core/storage/CVQStorageI.h"

#include <vector>

class CSSLayoutI {
public:
    virtual ~CSSLayoutI() = default;
    // Opens the data source's storage, creating it when missing.
    virtual HRESULT OpenStorage(const GUID& dataSource, std::shared_ptr<CVQStorageI>& storage) = 0;
    // The GUIDs of the data-source storages present; empty where the layout cannot list.
    virtual void ListStorages(std::vector<GUID>& guids) = 0;
};
