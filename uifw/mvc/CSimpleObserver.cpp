#include "uifw/mvc/CSimpleObserver.h"

#include "uifw/mvc/CSubjectI.h"

namespace RKMVC {

CSimpleObserver::~CSimpleObserver()
{
    if (m_subject)
        m_subject->Detach(this);
}

void CSimpleObserver::SetSubject(CSubjectI* subject)
{
    // The old subject would otherwise keep a pointer to this observer after it is gone.
    if (m_subject)
        m_subject->Detach(this);
    m_subject = subject;
    if (m_subject)
        m_subject->Attach(this);
}

} // namespace RKMVC
