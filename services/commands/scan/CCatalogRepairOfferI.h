#pragma once
// What follows a scan or update that failed (not cancelled): the warning and the offer to
// check and repair the catalogue. The shell shows both; the headless form
// (CCatalogRepairOfferHeadlessImpl) logs them.

#include "catalog/catalog/CVQCatalog.h"

#include <cstdint>
#include <memory>
#include <string>

class CCatalogRepairOfferI {
public:
    virtual ~CCatalogRepairOfferI() = default;
    virtual void OnScanFailed(std::uintptr_t parentWindow, const std::wstring& warning,
                              const CVQCatalogPtr& catalog) = 0;
};

using CCatalogRepairOfferPtr = std::shared_ptr<CCatalogRepairOfferI>;
