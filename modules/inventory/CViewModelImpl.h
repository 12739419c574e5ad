#pragma once
// The inventory view's model over the open catalogue's inventory module: one row per entry
// the module gives for the catalogue's disc entries, without lending record. Loaded once, by
// the view's factory.

#include "modules/inventory/CViewModelI.h"

namespace QBUI::Inventory {

class CViewModelImpl : public CViewModelI {
public:
    // Reads the rows, then fires the changed signal. The internal error (CVQError E_FAIL)
    // when no catalogue is open, it has no inventory module or the module does not answer
    // its interface; a failure of the module's GetEntries as its CVQError. The rows are
    // left as they were on any failure.
    void Load();

    const std::vector<CUIInventoryItemPtr>& GetItems() const override { return m_rows; }

private:
    void ReadEntries(const CVQCatalog& catalog);

    std::shared_ptr<CVQCatModuleInventoryI> m_module;
    std::vector<CUIInventoryItemPtr> m_rows;
};

} // namespace QBUI::Inventory
