/*
 * Keeps the open views as records ordered by activation and drives the containers that display
 * them. CreateRecord picks a container by state, has the factory make the view, announces it to
 * the containers and moves its record to the front, where the callers pick it up. Closing goes the
 * other way: the holder lets go first, then RemoveView clears the active and previous pointers and
 * DropRecord erases the record and tells the containers. Creating, activating and closing shift
 * m_records, so an index must not be kept across them. Factories and containers have to be
 * registered before views are opened or a layout is loaded.
 */
#include "uifw/views/CAppViewManager.h"

#include "uifw/layout/VQAppViewLayout.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewContainerDockI.h"

#include <algorithm>
#include <exception>

namespace RKUIMFC {

// The manager as the layout block sees it.
class CAppViewManager::CLayoutAdapter : public CAppViewLayoutSinkI, public CAppViewLayoutSourceI {
public:
    explicit CLayoutAdapter(CAppViewManager& manager) : m_manager(manager) {}

    void RestoreView(const SAppViewLayoutEntry& entry, CVQCADataReadI& in) override
    {
        m_manager.RestoreView(entry.kind, entry.state, entry.id, in);
    }
    void LoadContainerLayout(LONG containerId, CVQCADataReadI& in) override
    {
        CAppViewContainerPtr container;
        // Looked up by id, not by position, so the registration order may differ between saving
        // and loading; an id without a container fails the load.
        VQVerify(m_manager.GetContainer(containerId, container));
        container->LoadLayout(in);
    }

    // The views are written oldest first: restoring puts each new view in front, so the
    // block read back gives the same order (and the same tab order) as the one written.
    std::size_t GetViewCount() override { return m_manager.m_records.size(); }
    SAppViewLayoutEntry GetViewEntry(std::size_t index) override
    {
        const SRecord& record = RecordWritten(index);
        const int id = record.view->GetId();
        // The state is not kept in the record but asked of the holding container, so a view that
        // no container holds makes SaveLayout answer E_FAIL.
        return SAppViewLayoutEntry{record.kind, id, m_manager.HoldingContainerOrThrow(id)->GetViewState(id)};
    }
    void SaveViewState(std::size_t index, CVQCADataWriteI& out) override { RecordWritten(index).view->SaveState(out); }
    std::size_t GetContainerCount() override { return m_manager.m_containers.size(); }
    LONG GetContainerId(std::size_t index) override { return m_manager.m_containers.at(index)->GetContainerId(); }
    void SaveContainerLayout(std::size_t index, CVQCADataWriteI& out) override
    {
        m_manager.m_containers.at(index)->SaveLayout(out);
    }

private:
    const SRecord& RecordWritten(std::size_t index) const
    {
        const std::size_t count = m_manager.m_records.size();
        VQVerify(index < count);
        // With three records, index 0 gives record 2, the least recently activated, and index 2
        // gives record 0, the front one.
        return m_manager.m_records[count - 1 - index];
    }

    CAppViewManager& m_manager;
};

CAppViewManager::CAppViewManager(CCommandBarsI* commandBars) : m_commandBars(commandBars) {}

CAppViewManager::~CAppViewManager() = default;

void CAppViewManager::RegisterFactory(int kind, const CAppViewFactoryPtr& factory)
{
    m_factories[kind] = factory;
}

void CAppViewManager::AddContainer(const CAppViewContainerPtr& container)
{
    VQVerifyNotNull(container);
    // Views already open are not announced to the new container, so containers are added before
    // the first view is created.
    m_containers.push_back(container);
}

bool CAppViewManager::GetContainer(int containerId, CAppViewContainerPtr& container) const
{
    for (const CAppViewContainerPtr& c : m_containers) {
        if (c->GetContainerId() == containerId) {
            container = c;
            return true;
        }
    }
    return false;
}

CAppViewContainerPtr CAppViewManager::FindHoldingContainer(int viewId) const
{
    for (const CAppViewContainerPtr& c : m_containers) {
        if (c->HoldsView(viewId))
            return c;
    }
    return nullptr;
}

CAppViewContainerPtr CAppViewManager::FindAcceptingContainer(int state) const
{
    for (const CAppViewContainerPtr& c : m_containers) {
        if (c->AcceptsState(state))
            return c;
    }
    return nullptr;
}

CAppViewContainerPtr CAppViewManager::HoldingContainerOrThrow(int viewId) const
{
    CAppViewContainerPtr c = FindHoldingContainer(viewId);
    VQVerifyNotNull(c);
    return c;
}

CAppViewContainerPtr CAppViewManager::AcceptingContainerOrThrow(int state) const
{
    CAppViewContainerPtr c = FindAcceptingContainer(state);
    VQVerifyNotNull(c);
    return c;
}

CAppViewPtr CAppViewManager::GetViewAt(std::size_t index) const
{
    VQVerify(index < m_records.size());
    return m_records[index].view;
}

int CAppViewManager::GetViewKindAt(std::size_t index) const
{
    VQVerify(index < m_records.size());
    return m_records[index].kind;
}

bool CAppViewManager::GetActiveView(CAppViewPtr& view) const
{
    if (!m_active)
        return false;
    view = m_active;
    return true;
}

bool CAppViewManager::FindViewIndex(int viewId, std::size_t& index) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].view->GetId() == viewId) {
            index = i;
            return true;
        }
    }
    return false;
}

bool CAppViewManager::FindViewIndex(const CAppViewPtr& view, std::size_t& index) const
{
    return view && FindViewIndex(view->GetId(), index);
}

bool CAppViewManager::FindFirstOfKind(int kind, std::size_t& position) const
{
    // position is both input and output: to walk through a kind, pass the last hit plus one. It
    // stays unchanged when nothing is found.
    for (std::size_t i = position; i < m_records.size(); ++i) {
        if (m_records[i].kind == kind) {
            position = i;
            return true;
        }
    }
    return false;
}

int CAppViewManager::DrawViewId()
{
    for (;;) {
        // The generated value is cut to 32 bits and read as signed, so it can come out zero or
        // negative; such ids, and ids of open views, are skipped and the next one is drawn.
        const int id = static_cast<int>(static_cast<DWORD>(m_idGen.NextID()));
        std::size_t index = 0;
        if (id > 0 && !FindViewIndex(id, index))
            return id;
    }
}

void CAppViewManager::CreateRecord(int kind, int state, int viewId)
{
    auto factory = m_factories.find(kind);
    VQVerify(factory != m_factories.end() && factory->second);
    // Resolved before the factory runs, so a state that no container accepts fails with nothing
    // created.
    CAppViewContainerPtr container = AcceptingContainerOrThrow(state);
    // Ids are unique among the open views; a layout block may name one twice.
    std::size_t existing = 0;
    VQVerify(viewId > 0 && !FindViewIndex(viewId, existing));

    SRecord record;
    record.kind = kind;
    factory->second->CreateView(container->GetHostWnd(), viewId, record.view, record.window);
    VQVerifyNotNull(record.view);
    // Records and containers find a view by its id, so a factory that gave the view another id
    // would leave it unreachable under the one requested.
    VQVerify(record.view->GetId() == viewId);
    record.view->OnCreated();
    m_records.push_back(record);
    for (const CAppViewContainerPtr& c : m_containers)
        c->AddView(record.view, record.window.get());
    // The record was appended last; moving it makes m_records.front() the new view, which
    // OpenView, CreateDockedView and RestoreView rely on.
    MoveToFront(m_records.size() - 1);
}

void CAppViewManager::MoveToFront(std::size_t index)
{
    const int kind = m_records[index].kind;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        // Exactly one record of this kind gets true, and other kinds keep their flags. This runs
        // before the rotation, while index still points at the right record.
        if (m_records[i].kind == kind)
            m_records[i].view->SetFrontOfKind(i == index);
    }
    // Brings one record forward and keeps the order of the rest: with A B C D and index 2 the
    // result is C A B D. Index 0 changes nothing.
    std::rotate(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(index),
                m_records.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

bool CAppViewManager::AnswerFront(CAppViewPtr* view, std::size_t* index) const
{
    if (view)
        *view = m_records.front().view;
    if (index)
        *index = 0;
    return true;
}

bool CAppViewManager::OpenView(int kind, int state, int viewId, CAppViewPtr* view, std::size_t* index)
{
    try {
        if (viewId == 0)
            viewId = DrawViewId();
        CreateRecord(kind, state, viewId);
        CAppViewContainerPtr container = AcceptingContainerOrThrow(state);
        container->ShowView(viewId);
        container->UpdateView(viewId);
        return AnswerFront(view, index);
    } catch (const std::exception&) {
        return false;
    }
}

bool CAppViewManager::CreateDockedView(int kind, int state, int viewId, const SRect& rect, int direction,
                                       int neighbour, CAppViewPtr* view, std::size_t* index)
{
    try {
        CAppViewContainerPtr container;
        VQVerify(GetContainer(kContainerDock, container));
        auto* dock = dynamic_cast<CAppViewContainerDockI*>(container.get());
        VQVerifyNotNull(dock);
        // Checked before CreateRecord, so a state the dock does not accept leaves no record
        // behind.
        VQVerify(dock->AcceptsState(state));
        if (viewId == 0)
            viewId = DrawViewId();
        CreateRecord(kind, state, viewId);
        // The window stays hidden until CreatePaneFor gives it a place, so it does not show up
        // loose in the host window.
        if (CHostWndI* wnd = m_records.front().view->GetWnd())
            wnd->ShowWindow(false);
        // Null stands for no neighbour. An id whose view has no pane throws in FindPaneOf, and the
        // call answers false.
        CDockPaneI* neighbourPane = nullptr;
        if (neighbour == -1)
            neighbourPane = dock->GetClientPane();
        else if (neighbour != 0)
            neighbourPane = dock->FindPaneOf(neighbour);
        dock->CreatePaneFor(viewId, rect, direction, neighbourPane);
        dock->UpdateView(viewId);
        return AnswerFront(view, index);
    } catch (const std::exception&) {
        return false;
    }
}

void CAppViewManager::SetActiveView(const CAppViewPtr& view)
{
    if (!view || view == m_active)
        return;
    std::size_t index = 0;
    // Comparing the pointers as well as the id turns away a view that was closed while another one
    // now uses its id.
    if (!FindViewIndex(view, index) || m_records[index].view != view)
        return;
    // Must come before m_active is overwritten, or the way back for BackToPreviousView is lost.
    m_previous = m_active;
    m_active = view;
    // The reordering precedes OnActivated, so a view that asks there already finds itself at the
    // front and flagged as front of its kind.
    MoveToFront(index);
    view->OnActivated();
}

void CAppViewManager::BackToPreviousView()
{
    if (!m_previous)
        return;
    // SetActiveView overwrites m_previous with the view active until now, hence the copy. Calling
    // this twice toggles: with B active and A previous, the first call makes A active and B
    // previous, the second reverses it.
    CAppViewPtr previous = m_previous;
    const int id = previous->GetId();
    std::size_t index = 0;
    std::shared_ptr<CHostWndI> window;
    // Taken before SetActiveView reorders the records, after which index could name another view.
    // The shared pointer also keeps the window alive until it gets the focus.
    if (FindViewIndex(id, index))
        window = m_records[index].window;
    SetActiveView(previous);
    ActivateView(id);
    if (window)
        window->SetFocus();
}

void CAppViewManager::ActivateView(int viewId)
{
    std::size_t index = 0;
    if (!FindViewIndex(viewId, index))
        return;
    HoldingContainerOrThrow(viewId)->ActivateView(viewId);
}

void CAppViewManager::UpdateView(std::size_t index)
{
    const int id = GetViewAt(index)->GetId();
    HoldingContainerOrThrow(id)->UpdateView(id);
}

int CAppViewManager::GetViewContainerState(std::size_t index)
{
    const int id = GetViewAt(index)->GetId();
    return HoldingContainerOrThrow(id)->GetViewState(id);
}

void CAppViewManager::RemoveView(int viewId, bool forced)
{
    std::size_t index = 0;
    VQVerify(FindViewIndex(viewId, index));
    CAppViewPtr view = m_records[index].view;
    view->SetFrontOfKind(false);
    // Both pointers are released even when the veto below keeps the record: a hidden view no
    // longer counts as active, so activating it later passes the check for the same view in
    // SetActiveView.
    if (m_active == view)
        m_active.reset();
    if (m_previous == view)
        m_previous.reset();
    if (!forced && !view->CanClose()) {
        HoldingContainerOrThrow(viewId)->HideView(viewId);
        return;
    }
    DropRecord(index);
}

void CAppViewManager::DropRecord(std::size_t index)
{
    // The view and its window go only after the last container was told.
    const SRecord record = m_records[index];
    const int id = record.view->GetId();
    // Erased before the containers are told, so a container that looks the view up during
    // RemoveView no longer finds it; the local copy keeps the view and its window alive meanwhile.
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    for (const CAppViewContainerPtr& c : m_containers)
        c->RemoveView(id);
}

void CAppViewManager::CloseView(int viewId, bool forced)
{
    RunHandlerGuarded(L"CAppViewManager::CloseView", [&] {
        std::size_t index = 0;
        VQVerify(FindViewIndex(viewId, index));
        // Asked before the container is touched, so a veto leaves the view visible where it is,
        // unlike in RemoveView, which hides it.
        if (!forced && !m_records[index].view->CanClose())
            return;
        // The holder lets go while the record still owns the view and its window. A view held
        // nowhere is no error here, and its record is removed all the same.
        if (CAppViewContainerPtr holder = FindHoldingContainer(viewId))
            holder->CloseView(viewId);
        RemoveView(viewId, forced);
    });
}

void CAppViewManager::CloseAll()
{
    while (!m_records.empty()) {
        const CAppViewPtr front = m_records.front().view;
        CloseView(front->GetId(), true);
        // A container that failed on the way must not keep the loop going for ever.
        if (!m_records.empty() && m_records.front().view == front) {
            m_records.erase(m_records.begin());
            for (const CAppViewContainerPtr& c : m_containers) {
                RunHandlerGuarded(L"CAppViewManager::CloseAll", [&] {
                    c->RemoveView(front->GetId());
                });
            }
        }
    }
    m_active.reset();
    m_previous.reset();
}

void CAppViewManager::LockAllViews()
{
    for (const SRecord& r : m_records)
        r.view->Lock();
}

void CAppViewManager::UnlockAllViews()
{
    for (const SRecord& r : m_records)
        r.view->Unlock();
}

void CAppViewManager::ShowViewContextMenu(int viewId, SPoint screenPoint)
{
    CMenuDesc menu;
    std::size_t index = 0;
    VQVerify(FindViewIndex(viewId, index));
    const CAppViewPtr view = m_records[index].view;
    for (const CAppViewContainerPtr& c : m_containers)
        c->BuildContextMenu(view, menu);
    // The command bars are needed only for a menu with items, so an empty one returns before the
    // pointer is checked.
    if (menu.IsEmpty())
        return;
    VQVerifyPtr(m_commandBars);
    m_commandBars->TrackPopupMenu(menu, screenPoint, TPM_RIGHTBUTTON);
}

void CAppViewManager::ExecuteCommand(UINT commandId, const CVQUICntxPtr& uiContext)
{
    for (const CAppViewContainerPtr& c : m_containers) {
        CVQCommandPtr command;
        // A container that claims the id but hands back no command does not end the search; the
        // next one is asked.
        if (c->FindCommand(commandId, command) && command) {
            command->Execute(uiContext);
            return;
        }
    }
}

void CAppViewManager::RestoreView(int kind, int state, int viewId, CVQCADataReadI& in)
{
    if (viewId == 0)
        viewId = DrawViewId();
    CreateRecord(kind, state, viewId);
    const CAppViewPtr view = m_records.front().view;
    if (CHostWndI* wnd = view->GetWnd())
        wnd->ShowWindow(false);
    AcceptingContainerOrThrow(state)->RestoreShown(viewId);
    // Comes last, when the view is registered and marked as shown. It reads from the shared layout
    // stream, so it has to consume just what SaveState wrote for this view.
    view->LoadState(in);
}

HRESULT CAppViewManager::SaveLayout(CVQCADataWriteI& out)
{
    try {
        CLayoutAdapter adapter(*this);
        WriteAppViewLayout(out, adapter);
        return S_OK;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

HRESULT CAppViewManager::LoadLayout(CVQCADataReadI& in)
{
    HRESULT hr = E_FAIL;
    try {
        CLayoutAdapter adapter(*this);
        hr = ReadAppViewLayout(in, adapter, m_containers.size());
        if (hr == S_OK) {
            // Captions and icons are refreshed only after the whole block was read, since
            // LoadState and the container layouts may affect them. A view that no container holds
            // throws here and turns the load into a failure.
            for (std::size_t i = 0; i < m_records.size(); ++i)
                UpdateView(i);
        }
    } catch (const std::exception&) {
        hr = E_FAIL;
    }
    // Views that were open before the load are closed too, not just those restored from the block.
    if (hr != S_OK)
        CloseAll();
    return hr;
}

} // namespace RKUIMFC
