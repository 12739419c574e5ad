/*
 * Wraps a CSessionEntriesModel in a tree view and forwards the item module and the session to it.
 * SetItemModule has to come before Fill, because the model takes no entries without a module.
 */
#include "views/nav/views/CSplitViewSessionData.h"

#include "views/nav/views/CSessionEntriesModel.h"
#include "views/nav/views/SessionListLook.h"

namespace QBUI {

namespace {

// The order matters: the model puts the item name in column 0 and the result in the next.
constexpr SessionColumn kEntryColumns[] = {{CSplitViewSessionData::kColumnName, 100},
                                          {CSplitViewSessionData::kColumnResult, 200}};

} // namespace

CSplitViewSessionData::CSplitViewSessionData(QWidget* parent)
    : QTreeView(parent), m_entries(new CSessionEntriesModel(SessionColumnTitles(kEntryColumns), this))
{
    // The model is set first, since the view has no columns until a model supplies them.
    setModel(m_entries);
    SetUpSessionList(*this, kEntryColumns);
}

void CSplitViewSessionData::SetItemModule(std::shared_ptr<CVQCatModuleISI> items)
{
    m_entries->SetItemModule(std::move(items));
}

void CSplitViewSessionData::Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions,
                                 std::uint64_t sessionId)
{
    m_entries->Fill(sessions, sessionId);
}

} // namespace QBUI
