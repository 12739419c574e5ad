/*
 * Routes three item events to virtual methods through forwarders. Construction only binds them;
 * JoinEvents and LeaveEvents switch delivery on and off, so a derived class can choose the moment
 * for both.
 */
#include "app/events/CEngineEvtISHandlerBase.h"

namespace VQAppCore {

// The delegated constructor has completed before joining starts, so if a join throws, the
// destructor still runs and leaves the lists.
CEngineEvtISHandlerBase::CEngineEvtISHandlerBase() : CEngineEvtISHandlerBase(JoinLater) { JoinEvents(); }

CEngineEvtISHandlerBase::CEngineEvtISHandlerBase(EJoinLater)
    : m_deleted(*this, &CEngineEvtISHandlerBase::OnISDeleted),
      m_changed(*this, &CEngineEvtISHandlerBase::OnISChanged),
      m_viewChanged(*this, &CEngineEvtISHandlerBase::OnISViewISChanged)
{
}

// For a derived class that has already left in its own destructor this is a second call, so
// leaving twice must stay harmless.
CEngineEvtISHandlerBase::~CEngineEvtISHandlerBase() { LeaveEvents(); }

void CEngineEvtISHandlerBase::JoinEvents()
{
    m_deleted.Join();
    m_changed.Join();
    m_viewChanged.Join();
}

void CEngineEvtISHandlerBase::LeaveEvents() noexcept
{
    m_deleted.Leave();
    m_changed.Leave();
    m_viewChanged.Leave();
}

bool CEngineEvtISHandlerBase::OnISDeleted(const CISDeletedEvt&, CVQCmdCallbackI*) { return true; }
bool CEngineEvtISHandlerBase::OnISChanged(const CISChangedEvt&, CVQCmdCallbackI*) { return true; }
bool CEngineEvtISHandlerBase::OnISViewISChanged(const CEvtISViewISChanged2&, CVQCmdCallbackI*) { return true; }

} // namespace VQAppCore
