#pragma once
// The right pane of the scan log: the entries of one session, each the display name of its
// item and the text of its result (CSessionEntriesModel: items read only as their rows are
// reached; entries whose item cannot be read, deleted since, are left out).

#include "catalog/sessions/CCatModuleI.h"
#include "model/item/CVQCatModuleISI.h"

#include <QTreeView>

#include <cstdint>
#include <memory>

namespace QBUI {

class CSessionEntriesModel;

class CSplitViewSessionData : public QTreeView {
public:
    static constexpr int kListId = 1;
    static constexpr UINT kColumnName = 5061;
    static constexpr UINT kColumnResult = 5129;

    explicit CSplitViewSessionData(QWidget* parent = nullptr);

    void SetItemModule(std::shared_ptr<CVQCatModuleISI> items);
    // The session's entries; empty for the id 0, without a module or without the item module.
    void Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions, std::uint64_t sessionId);
    CSessionEntriesModel& Entries() const { return *m_entries; }

private:
    CSessionEntriesModel* m_entries;
};

} // namespace QBUI
