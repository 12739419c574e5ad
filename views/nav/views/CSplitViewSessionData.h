#pragma once
// The right pane of the scan log: the entries of one session, each the display name of its
// item and the text of its result. Entries whose item cannot be read (deleted since) are
// left out.

#include "catalog/sessions/CCatModuleI.h"
#include "model/item/CVQCatModuleISI.h"

#include <QTreeWidget>

#include <cstdint>
#include <memory>

namespace QBUI {

class CSplitViewSessionData : public QTreeWidget {
public:
    static constexpr int kListId = 1;
    static constexpr UINT kColumnName = 5061;
    static constexpr UINT kColumnResult = 5129;

    explicit CSplitViewSessionData(QWidget* parent = nullptr);

    void SetItemModule(std::shared_ptr<CVQCatModuleISI> items) { m_items = std::move(items); }
    // The session's entries; empty for the id 0, without a module or without the item module.
    // A failure ends the rows where it happened.
    void Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions, std::uint64_t sessionId);

private:
    std::shared_ptr<CVQCatModuleISI> m_items;
};

} // namespace QBUI
