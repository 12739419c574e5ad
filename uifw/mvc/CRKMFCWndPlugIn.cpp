/*
 * Runs a host's messages through the plug-in's own message map. A handler leaves its verdict
 * through SetMsgHandled, and OnWndMsg picks it up once the dispatch returns.
 */
#include "uifw/mvc/CRKMFCWndPlugIn.h"

#include "core/errors/VQError.h"

CRKMFCWndPlugIn::~CRKMFCWndPlugIn()
{
    m_host = nullptr;
}

void CRKMFCWndPlugIn::SetMsgHandled(BYTE handled)
{
    m_overrideSet = true;
    m_overrideValue = handled;
}

void CRKMFCWndPlugIn::PlugIn(CHostWndI* host)
{
    VQVerify(!m_plugged);
    VQVerify(m_host == nullptr);
    m_host = host;
    // Set even for a null host, so IsPlugged does not imply that GetHost returns one.
    m_plugged = true;
}

void CRKMFCWndPlugIn::Unplug()
{
    m_host = nullptr;
    m_plugged = false;
}

BOOL CRKMFCWndPlugIn::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (!m_plugged)
        return FALSE;
    // A message sent from inside a handler gets its own override.
    const bool outerSet = m_overrideSet;
    const BYTE outerValue = m_overrideValue;
    m_overrideSet = false;
    bool threw = false;
    BOOL answer = DispatchWndMsg(message, wparam, lparam, result, threw);
    // After a throw the override is ignored and the answer of the dispatch stands.
    if (!threw && m_overrideSet)
        answer = m_overrideValue;
    m_overrideSet = outerSet;
    m_overrideValue = outerValue;
    return answer;
}
