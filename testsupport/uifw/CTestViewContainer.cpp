/*
 * Simulates a view container with one entry per view id and a text log of the calls in order, such
 * as "Show 5". A view has to be added before it can be shown, changed or closed. Being shown and
 * having a pane are separate: the pane is made at the first ShowView and stays until the view is
 * removed. Tests read the outcome from the log and the entries.
 */
#include "testsupport/uifw/CTestViewContainer.h"

#include "core/archive/VQArchive.h"

CTestViewContainer::CTestViewContainer(int containerId, std::set<int> states, CHostWndI* host)
    : m_id(containerId), m_states(std::move(states)), m_host(host)
{
}

void CTestViewContainer::Note(const wchar_t* what, int viewId)
{
    m_log.push_back(std::wstring(what) + L" " + std::to_wstring(viewId));
}

CTestViewContainer::SEntry& CTestViewContainer::EntryOrThrow(int viewId)
{
    auto it = m_entries.find(viewId);
    // An id that was never added, or was removed, must not get past this check, since the next
    // line dereferences the iterator.
    VQVerify(it != m_entries.end());
    return it->second;
}

const CTestViewContainer::SEntry* CTestViewContainer::Entry(int viewId) const
{
    auto it = m_entries.find(viewId);
    return it == m_entries.end() ? nullptr : &it->second;
}

void CTestViewContainer::AddView(const RKUIMFC::CAppViewPtr& view, CHostWndI*)
{
    VQVerify(m_entries.count(view->GetId()) == 0);
    // The lookup itself creates the entry, not shown and without a pane.
    m_entries[view->GetId()];
    Note(L"Add", view->GetId());
}

bool CTestViewContainer::RemoveView(int viewId)
{
    // Logged even if no such view is held; the return value tells the difference.
    Note(L"Remove", viewId);
    return m_entries.erase(viewId) != 0;
}

void CTestViewContainer::ShowView(int viewId)
{
    SEntry& e = EntryOrThrow(viewId);
    e.shown = true;
    // A view shown again keeps its pane, so a pointer from FindPaneOf stays valid across closing
    // and reopening.
    if (!e.pane)
        e.pane = std::make_unique<CTestDockPane>();
    Note(L"Show", viewId);
}

void CTestViewContainer::CloseView(int viewId)
{
    // Logged before the failure, so the test sees the attempt; the view then still counts as
    // shown.
    Note(L"Close", viewId);
    if (m_failOnClose)
        throw CVQError(E_FAIL, L"The frame could not be closed.");
    // The pane is kept: after closing, HasFrame is still true while HoldsView is false.
    EntryOrThrow(viewId).shown = false;
}

void CTestViewContainer::SetViewState(int viewId, int state)
{
    EntryOrThrow(viewId).state = state;
    Note(L"State", viewId);
}

void CTestViewContainer::ActivateView(int viewId)
{
    EntryOrThrow(viewId);
    Note(L"Activate", viewId);
}

void CTestViewContainer::HideView(int viewId)
{
    // Only checks that the view is held and logs the call; the entry stays shown.
    EntryOrThrow(viewId);
    Note(L"Hide", viewId);
}

void CTestViewContainer::UpdateView(int viewId)
{
    EntryOrThrow(viewId);
    Note(L"Update", viewId);
}

void CTestViewContainer::RestoreShown(int viewId)
{
    // Makes no pane, so a view restored before its first ShowView is held but has no frame.
    EntryOrThrow(viewId).shown = true;
    Note(L"Restore", viewId);
}

void CTestViewContainer::GetViewIds(std::vector<int>& ids)
{
    ids.clear();
    for (const auto& [id, entry] : m_entries)
        ids.push_back(id);
}

bool CTestViewContainer::HasFrame(int viewId)
{
    const SEntry* e = Entry(viewId);
    return e && e->pane;
}

bool CTestViewContainer::HoldsView(int viewId)
{
    const SEntry* e = Entry(viewId);
    return e && e->shown;
}

int CTestViewContainer::GetViewState(int viewId)
{
    EntryOrThrow(viewId);
    // Answers the first of the container's states, whichever one SetViewState stored, so the set
    // must not be empty.
    return *m_states.begin();
}

void CTestViewContainer::SaveLayout(CVQCADataWriteI& out)
{
    WriteStreamDWord(out, kLayoutMarker);
    WriteStreamDWord(out, static_cast<DWORD>(m_id));
}

void CTestViewContainer::LoadLayout(CVQCADataReadI& in)
{
    DWORD marker = 0;
    DWORD id = 0;
    ReadStreamDWord(in, marker);
    ReadStreamDWord(in, id);
    // Both values must match what SaveLayout wrote, in the same order. This catches another
    // container's layout, or a stream that an earlier reader left at the wrong place; only a
    // matching layout is counted.
    VQVerify(marker == kLayoutMarker && id == static_cast<DWORD>(m_id));
    ++m_layoutLoads;
}

void CTestViewContainer::SetMenuItem(UINT id, std::wstring text)
{
    m_menuId = id;
    m_menuText = std::move(text);
}

void CTestViewContainer::BuildContextMenu(const RKUIMFC::CAppViewPtr&, CMenuDesc& menu)
{
    // Id 0 means that no item was set, and the menu is left as it is.
    if (m_menuId != 0)
        menu.AppendCommand(m_menuId, m_menuText);
}

bool CTestViewContainer::FindCommand(UINT id, CVQCommandPtr& command)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    command = it->second;
    return true;
}

void CTestViewContainer::CreatePaneFor(int viewId, const SRect&, int, RKUIMFC::CDockPaneI* neighbour)
{
    m_lastNeighbour = neighbour;
    // Logged as "Show" like any other showing. The rectangle and the number are ignored, and the
    // neighbour is only remembered for the test.
    ShowView(viewId);
}

RKUIMFC::CDockPaneI* CTestViewContainer::FindPaneOf(int viewId)
{
    SEntry& e = EntryOrThrow(viewId);
    VQVerify(e.pane != nullptr);
    // The entry owns the pane, so the pointer is valid until RemoveView.
    return e.pane.get();
}

void CTestViewContainer::HidePane(RKUIMFC::CDockPaneI* pane)
{
    for (const auto& [id, entry] : m_entries) {
        // The pane is matched by address; one that belongs to no entry leaves no trace in the log.
        if (entry.pane.get() == pane)
            Note(L"HidePane", id);
    }
}

void CTestViewContainer::AttachPaneTo(int viewId, int targetViewId)
{
    // Called for their checks alone: both views must already have a pane, or nothing is logged.
    FindPaneOf(viewId);
    FindPaneOf(targetViewId);
    m_log.push_back(L"AttachPaneTo " + std::to_wstring(viewId) + L" " + std::to_wstring(targetViewId));
}

void CTestViewContainer::SetPaneAutoHide(int viewId)
{
    FindPaneOf(viewId);
    Note(L"SetPaneAutoHide", viewId);
}
