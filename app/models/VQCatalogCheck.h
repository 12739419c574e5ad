#pragma once
// The check of a catalogue's components and the offer to repair what it found. The
// questions and the repair run go through the repair offer, which the shell fills with its
// windows.

#include "services/commands/scan/CCatalogRepairOfferI.h"

#include <cstdint>
#include <string>
#include <vector>

class CVQCatalog;

// Asks every repairing module of the catalogue to check itself and collects one description
// per module that reports a problem (its text, or its GUID when it gives none). A failure of
// the check is returned (the descriptions collected before it are kept).
HRESULT CheckCatalogComponents(const CVQCatalog& catalog, std::vector<std::wstring>& problems);

// The modules first try to mend what they found themselves; when every one succeeds (or
// there is none) the answer is S_OK and nobody is asked. Otherwise the user is asked: S_FALSE
// (1) when declined, else the result of the repair run (which has shown its failure). What a
// repair that succeeded changed in the item tree is told (TellRepaired). A CVQError gives
// its code.
// The quick repair (RepairCatalogProblems), what it changed told when it succeeded: its result.
HRESULT QuickRepairAndTell(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, CVQCatalog& catalog);
// The full repair run (the offer's RunRepair), what it changed told when it succeeded.
HRESULT FullRepairAndTell(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, const CVQUICntxPtr& uiContext,
                          const std::shared_ptr<CVQCatalog>& catalog);

HRESULT OfferCatalogRepair(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, const CVQUICntxPtr& uiContext,
                           const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path);
