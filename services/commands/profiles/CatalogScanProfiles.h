#pragma once
// The scan profiles kept in a catalogue: the "scanprofiles" storage of its
// application-storage module.

#include "catalog/catalog/CVQCatalog.h"
#include "core/storage/CVQStorageI.h"
#include "scan/profiles/CProfilesManager.h"

#include <memory>

inline constexpr const wchar_t* kCatalogScanProfilesStorage = L"scanprofiles";

// The storage, made when missing: the module's HRESULT. Without the application-storage
// module loaded the internal error is thrown.
HRESULT OpenCatalogScanProfiles(const CVQCatalog& catalog, std::shared_ptr<CVQStorageI>& storage);

// The storage's profiles in a new manager (left in profiles when the load succeeded): the
// HRESULT of opening the storage when that failed, else the load's. Without the
// application-storage module loaded the internal error is thrown.
HRESULT LoadCatalogScanProfiles(const CVQCatalog& catalog, std::shared_ptr<VQScan::CProfilesManager>& profiles);
