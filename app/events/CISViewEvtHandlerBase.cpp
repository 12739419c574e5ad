/*
 * Routes two item-view events to virtual methods through member forwarders that live as long as
 * the object, so a derived class only overrides what it needs.
 */
#include "app/events/CISViewEvtHandlerBase.h"

namespace VQAppCore {

CISViewEvtHandlerBase::CISViewEvtHandlerBase()
    : m_selection(*this, &CISViewEvtHandlerBase::OnSelectionChanged),
      m_collection(*this, &CISViewEvtHandlerBase::OnCurrentISColChanged)
{
    m_selection.Join();
    m_collection.Join();
}

CISViewEvtHandlerBase::~CISViewEvtHandlerBase()
{
    // Overrides can no longer be reached at this point, because the derived destructor has already
    // run.
    m_selection.Leave();
    m_collection.Leave();
}

bool CISViewEvtHandlerBase::OnSelectionChanged(const CEvtISViewSelChanged&, CVQCmdCallbackI*) { return true; }
bool CISViewEvtHandlerBase::OnCurrentISColChanged(const CEvtISViewCurrentISColChanged&, CVQCmdCallbackI*)
{
    return true;
}

} // namespace VQAppCore
