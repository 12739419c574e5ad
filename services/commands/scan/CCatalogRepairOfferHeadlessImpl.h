#pragma once
// The catalogue check and repair without a user: the warning goes to the application log,
// the catalogue is checked and what the check found is logged; the repair question is
// answered no, so nothing is repaired unasked. A repair run that is asked for runs on the
// calling thread.

#include "services/commands/scan/CCatalogRepairOfferI.h"

class CCatalogRepairOfferHeadlessImpl : public CCatalogRepairOfferI {
public:
    void OnScanFailed(std::uintptr_t parentWindow, const std::wstring& warning,
                      const CVQCatalogPtr& catalog) override;
    bool AskRepair(std::uintptr_t parentWindow, const std::wstring& path) override;
    // S_OK when every module was repaired, else E_FAIL (logged).
    HRESULT RunRepair(std::uintptr_t parentWindow, const CVQUICntxPtr& uiContext,
                      const CVQCatalogPtr& catalog) override;
    // Logged.
    void TellRepaired(std::uintptr_t parentWindow, const std::wstring& report) override;
};
