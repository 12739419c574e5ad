/*
 * Routes two catalogue events to virtual methods through member forwarders, so a derived class
 * overrides a method and never joins a list itself.
 */
#include "app/events/CEngineEvtCatalogHandlerBase.h"

namespace VQAppCore {

CEngineEvtCatalogHandlerBase::CEngineEvtCatalogHandlerBase()
    : m_opened(*this, &CEngineEvtCatalogHandlerBase::OnCatalogOpened),
      m_closed(*this, &CEngineEvtCatalogHandlerBase::OnCatalogClosed)
{
    m_opened.Join();
    m_closed.Join();
}

CEngineEvtCatalogHandlerBase::~CEngineEvtCatalogHandlerBase()
{
    // The derived part is already destroyed here, so an event arriving now would reach the base
    // handlers.
    m_opened.Leave();
    m_closed.Leave();
}

bool CEngineEvtCatalogHandlerBase::OnCatalogOpened(const CEvtCatOpenCatalog&, CVQCmdCallbackI*) { return true; }
bool CEngineEvtCatalogHandlerBase::OnCatalogClosed(const CEvtCatCloseCatalog&, CVQCmdCallbackI*) { return true; }

} // namespace VQAppCore
