#pragma once
// An observer of a model. Registered by raw pointer: it leaves its subject before it dies.

namespace RKMVC {

class CSubjectI;
class CMessageI;

class CObserverI {
public:
    virtual ~CObserverI() = default;
    virtual void Update(CSubjectI* subject, int hint, CMessageI* message) = 0;
};

} // namespace RKMVC
