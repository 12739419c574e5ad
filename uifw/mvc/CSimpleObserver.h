#pragma once
// An observer of one subject, which it leaves when it is destroyed.

#include "uifw/mvc/CObserverI.h"

namespace RKMVC {

class CSubjectI;

class CSimpleObserver : public CObserverI {
public:
    CSimpleObserver() = default;
    CSimpleObserver(const CSimpleObserver&) = delete;
    CSimpleObserver& operator=(const CSimpleObserver&) = delete;
    ~CSimpleObserver() override;

    // Leaves the subject observed so far, then attaches to subject (none: observes nothing).
    void SetSubject(CSubjectI* subject);
    CSubjectI* GetSubject() const { return m_subject; }

private:
    CSubjectI* m_subject = nullptr;
};

} // namespace RKMVC
