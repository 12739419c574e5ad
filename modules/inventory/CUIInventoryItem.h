#pragma once
// One row of the inventory list: an entry of the inventory module and its lending record
// (none: the disc is in place).

#include "catalog/lending/CVQCatModuleInventoryI.h"

#include <memory>

namespace QBUI::Inventory {

class CUIInventoryItem {
public:
    explicit CUIInventoryItem(CVQInventoryEntryPtr entry, std::shared_ptr<SLendingRecord> lending = nullptr)
        : m_entry(std::move(entry)), m_lending(std::move(lending))
    {
    }

    const CVQInventoryEntryPtr& GetEntry() const { return m_entry; }
    const std::shared_ptr<SLendingRecord>& GetLendingRecord() const { return m_lending; }

private:
    CVQInventoryEntryPtr m_entry;
    std::shared_ptr<SLendingRecord> m_lending;
};

using CUIInventoryItemPtr = std::shared_ptr<CUIInventoryItem>;

} // namespace QBUI::Inventory
