#pragma once
// A message target that borrows a host window instead of owning one: while plugged, the
// host's messages run through this object's own message map, and its handlers act on the
// host (GetHost). Unplugging or destroying it never touches the host.

#include "uifw/mvc/CHostWndI.h"
#include "uifw/routing/CMsgTarget.h"

class CRKMFCWndPlugIn : public CMsgTarget {
public:
    CRKMFCWndPlugIn() = default;
    CRKMFCWndPlugIn(const CRKMFCWndPlugIn&) = delete;
    CRKMFCWndPlugIn& operator=(const CRKMFCWndPlugIn&) = delete;
    ~CRKMFCWndPlugIn() override;

    // Called by a handler while its message is dispatched: the dispatch then answers
    // handled (TRUE) or not (FALSE, the next controller and the host see the message too).
    virtual void SetMsgHandled(BYTE handled);
    // Requires an unplugged plug-in that holds no host (VQVerify).
    virtual void PlugIn(CHostWndI* host);
    virtual void Unplug();
    virtual bool IsPlugged() const { return m_plugged; }

    CHostWndI* GetHost() const { return m_host; }

    // FALSE when unplugged; else this object's message map decides, unless a handler called
    // SetMsgHandled. A handler that throws: logged, and the message counts as handled.
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

private:
    CHostWndI* m_host = nullptr;
    bool m_plugged = false;
    bool m_overrideSet = false;
    BYTE m_overrideValue = 0;
};
