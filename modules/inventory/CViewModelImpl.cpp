/*
 * Turns the open catalogue's disc entries into list rows: Load finds the catalogue and its
 * inventory module, ReadEntries asks that module for the entries of the disc ids and wraps each in
 * a row.
 */
#include "modules/inventory/CViewModelImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatalogDiscEntriesReader.h"
#include "modules/common/LendingModules.h"

namespace QBUI::Inventory {

void CViewModelImpl::Load()
{
    std::shared_ptr<CVQCatalog> catalog;
    m_module = LoadLendingModule<CVQCatModuleInventoryI>(GUID_CM_Inventory, IID_CVQCatModuleInventoryI, &catalog);
    ReadEntries(*catalog);
    // Fired only after the new rows are in place, so a handler that calls GetItems sees them.
    m_changed();
}

void CViewModelImpl::ReadEntries(const CVQCatalog& catalog)
{
    CVQCatalogDiscEntriesReader discs(catalog.GetISModule());
    std::vector<ULONGLONG> ids;
    ids.reserve(discs.GetDiscEntries().size());
    for (const CVQCatalogDiscEntriesReader::SDiscEntry& disc : discs.GetDiscEntries())
        ids.push_back(disc.id);
    std::vector<CVQInventoryEntryPtr> entries;
    ThrowIfFailed(m_module->GetEntries(ids, entries));

    std::vector<CUIInventoryItemPtr> rows;
    rows.reserve(entries.size());
    for (CVQInventoryEntryPtr& entry : entries)
        rows.push_back(std::make_shared<CUIInventoryItem>(std::move(entry)));
    // The rows are built aside and moved in last; an exception earlier in this method leaves the
    // previous list intact.
    m_rows = std::move(rows);
}

} // namespace QBUI::Inventory
