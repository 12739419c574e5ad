/*
 * Passes messages and commands to child controllers in the order they were added, until one
 * reports them handled. AddController and RemoveController both use Find to tell children apart.
 */
#include "uifw/mvc/CChainControllerBase.h"

#include <algorithm>

namespace RKMVC {

std::vector<CControllerPtr>::iterator CChainControllerBase::Find(const CControllerPtr& controller)
{
    // One child per owner, as a shared pointer that aliases a child is that child.
    return std::find_if(m_children.begin(), m_children.end(), [&controller](const CControllerPtr& child) {
        // Neither owner sorts before the other, so both pointers share one owner, even if the
        // addresses they hold differ.
        return !child.owner_before(controller) && !controller.owner_before(child);
    });
}

bool CChainControllerBase::AddController(const CControllerPtr& controller)
{
    // Null is refused here because the dispatch loops call each child unchecked.
    if (!controller || Find(controller) != m_children.end())
        return false;
    m_children.push_back(controller);
    return true;
}

bool CChainControllerBase::RemoveController(const CControllerPtr& controller)
{
    const auto it = Find(controller);
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

std::vector<CControllerPtr> CChainControllerBase::GetChildren() const
{
    return m_children;
}

BOOL CChainControllerBase::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    // Runs over a copy, so a handler may add or remove children; a removed child stays alive and
    // is still asked in this round.
    for (const CControllerPtr& child : GetChildren()) {
        if (child->OnWndMsg(message, wparam, lparam, result))
            return TRUE;
    }
    return FALSE;
}

BOOL CChainControllerBase::OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info)
{
    for (const CControllerPtr& child : GetChildren()) {
        if (child->OnCmdMsg(id, code, extra, info))
            return TRUE;
    }
    return FALSE;
}

bool CChainControllerBase::Query(DWORD)
{
    return true;
}

void CChainControllerBase::PlugIn(CHostWndI*) {}

} // namespace RKMVC
