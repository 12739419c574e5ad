#pragma once
// The scan profiles kept in a catalogue: the "scanprofiles" storage of its
// application-storage module.

#include "catalog/catalog/CVQCatalog.h"
#include "core/storage/CVQStorageI.h"

#include <memory>

inline constexpr const wchar_t* kCatalogScanProfilesStorage = L"scanprofiles";

// The storage, made when missing: the module's HRESULT. Without the application-storage
// module loaded the internal error is thrown.
HRESULT OpenCatalogScanProfiles(const CVQCatalog& catalog, std::shared_ptr<CVQStorageI>& storage);
