#pragma once
// The catalogue check and repair as far as it needs a user: the warning and offer after a
// scan or update that failed (not cancelled), the repair question and the repair run. The
// shell shows all of them; the headless form (CCatalogRepairOfferHeadlessImpl) logs them and
// repairs nothing unasked.

#include "catalog/catalog/CVQCatalog.h"
#include "core/uicontext/CVQUICntxI.h"

#include <cstdint>
#include <memory>
#include <string>

class CCatalogRepairOfferI {
public:
    virtual ~CCatalogRepairOfferI() = default;
    virtual void OnScanFailed(std::uintptr_t parentWindow, const std::wstring& warning,
                              const CVQCatalogPtr& catalog) = 0;
    // Asks whether the catalogue at the path may be repaired: true when the user lets the
    // repair run. parentWindow 0: the main window.
    virtual bool AskRepair(std::uintptr_t parentWindow, const std::wstring& path) = 0;
    // Runs the full repair of the catalogue (CCmdRepairCatalogImpl) and answers its result;
    // a failure has been shown to the user when this returns. uiContext null: the shell's own.
    virtual HRESULT RunRepair(std::uintptr_t parentWindow, const CVQUICntxPtr& uiContext,
                              const CVQCatalogPtr& catalog) = 0;
    // Tells the user what a repair changed (TakeRepairReport's text).
    virtual void TellRepaired(std::uintptr_t parentWindow, const std::wstring& report) = 0;
};

using CCatalogRepairOfferPtr = std::shared_ptr<CCatalogRepairOfferI>;
