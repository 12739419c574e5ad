#pragma once
// Handlers of the item-deleted, item-changed and item-view-changed events, in that order. The
// first two are fired on whatever thread changes the catalogue (scan and operation workers),
// so a derived class that reacts to them is made with JoinLater and calls JoinEvents() as the
// last step of its constructor and LeaveEvents() as the first step of its destructor: no
// worker then reaches a half-made or half-destroyed object. All three answer true unless
// overridden.

#include "app/events/CEvtForwarder.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CEvtISViewISChanged2.h"

namespace VQAppCore {

class CEngineEvtISHandlerBase {
public:
    CEngineEvtISHandlerBase(const CEngineEvtISHandlerBase&) = delete;
    CEngineEvtISHandlerBase& operator=(const CEngineEvtISHandlerBase&) = delete;
    virtual ~CEngineEvtISHandlerBase();

    virtual bool OnISDeleted(const CISDeletedEvt& event, CVQCmdCallbackI* callback);
    virtual bool OnISChanged(const CISChangedEvt& event, CVQCmdCallbackI* callback);
    virtual bool OnISViewISChanged(const CEvtISViewISChanged2& event, CVQCmdCallbackI* callback);

protected:
    enum EJoinLater { JoinLater };
    // Joins the three lists at once.
    CEngineEvtISHandlerBase();
    explicit CEngineEvtISHandlerBase(EJoinLater);

    void JoinEvents();
    // Leaves the three lists and waits until no other thread runs one of the handlers.
    void LeaveEvents() noexcept;

private:
    CEvtForwarder<CISDeletedEvt, CEngineEvtISHandlerBase> m_deleted;
    CEvtForwarder<CISChangedEvt, CEngineEvtISHandlerBase> m_changed;
    CEvtForwarder<CEvtISViewISChanged2, CEngineEvtISHandlerBase> m_viewChanged;
};

} // namespace VQAppCore
