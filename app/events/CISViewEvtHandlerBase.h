#pragma once
// Handlers of the item-view selection-changed and current-collection-changed events, joined
// in that order when the object is made and left when it is destroyed. Both answer true
// unless overridden.

#include "app/events/CEvtForwarder.h"
#include "app/events/VQAppCoreEvents.h"

namespace VQAppCore {

class CISViewEvtHandlerBase {
public:
    CISViewEvtHandlerBase(const CISViewEvtHandlerBase&) = delete;
    CISViewEvtHandlerBase& operator=(const CISViewEvtHandlerBase&) = delete;
    virtual ~CISViewEvtHandlerBase();

    virtual bool OnSelectionChanged(const CEvtISViewSelChanged& event, CVQCmdCallbackI* callback);
    virtual bool OnCurrentISColChanged(const CEvtISViewCurrentISColChanged& event, CVQCmdCallbackI* callback);

protected:
    CISViewEvtHandlerBase();

private:
    CEvtForwarder<CEvtISViewSelChanged, CISViewEvtHandlerBase> m_selection;
    CEvtForwarder<CEvtISViewCurrentISColChanged, CISViewEvtHandlerBase> m_collection;
};

} // namespace VQAppCore
