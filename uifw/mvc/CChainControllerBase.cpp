#include "uifw/mvc/CChainControllerBase.h"

namespace RKMVC {

bool CChainControllerBase::AddController(const CControllerPtr& controller)
{
    if (!controller)
        return false;
    return m_children.insert(controller).second;
}

bool CChainControllerBase::RemoveController(const CControllerPtr& controller)
{
    return m_children.erase(controller) != 0;
}

std::vector<CControllerPtr> CChainControllerBase::GetChildren() const
{
    return {m_children.begin(), m_children.end()};
}

BOOL CChainControllerBase::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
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
