/*
 * Links test windows into a tree and passes messages straight to a window's own message map.
 */
#include "testsupport/uifw/CTestWnd.h"

void CTestWnd::AddChild(CHostWndI& child)
{
    m_children.push_back(&child);
    // Other CHostWndI children are listed but get no parent link.
    if (auto* w = dynamic_cast<CTestWnd*>(&child))
        w->m_parent = this;
}

BOOL CTestWnd::Send(const SMsg& msg, LRESULT* result)
{
    LRESULT ignored = 0;
    return OnWndMsg(msg.id, msg.wparam, msg.lparam, result ? result : &ignored);
}
