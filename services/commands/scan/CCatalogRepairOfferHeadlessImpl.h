#pragma once
// The failure of a scan without a user: the warning goes to the application log, the
// catalogue is checked and what the check found is logged; nothing is repaired unasked.

#include "services/commands/scan/CCatalogRepairOfferI.h"

class CCatalogRepairOfferHeadlessImpl : public CCatalogRepairOfferI {
public:
    void OnScanFailed(std::uintptr_t parentWindow, const std::wstring& warning,
                      const CVQCatalogPtr& catalog) override;
};
