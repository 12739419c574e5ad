#pragma once
// Handlers of the catalogue-opened and catalogue-closed events, joined in that order when
// the object is made and left when it is destroyed. Both answer true unless overridden.

#include "app/events/CEvtForwarder.h"
#include "app/events/VQAppCoreEvents.h"

namespace VQAppCore {

class CEngineEvtCatalogHandlerBase {
public:
    CEngineEvtCatalogHandlerBase(const CEngineEvtCatalogHandlerBase&) = delete;
    CEngineEvtCatalogHandlerBase& operator=(const CEngineEvtCatalogHandlerBase&) = delete;
    virtual ~CEngineEvtCatalogHandlerBase();

    virtual bool OnCatalogOpened(const CEvtCatOpenCatalog& event, CVQCmdCallbackI* callback);
    virtual bool OnCatalogClosed(const CEvtCatCloseCatalog& event, CVQCmdCallbackI* callback);

protected:
    CEngineEvtCatalogHandlerBase();

private:
    CEvtForwarder<CEvtCatOpenCatalog, CEngineEvtCatalogHandlerBase> m_opened;
    CEvtForwarder<CEvtCatCloseCatalog, CEngineEvtCatalogHandlerBase> m_closed;
};

} // namespace VQAppCore
