#pragma once
// A model as its observers see it.

#include <memory>

namespace RKMVC {

class CObserverI;
class CMessageI;

class CSubjectI {
public:
    virtual ~CSubjectI() = default;
    virtual void Attach(CObserverI* observer) = 0;
    virtual void Detach(CObserverI* observer) = 0;
    virtual void Notify(int hint, CMessageI* message) = 0;
    virtual bool IsModified() = 0;
    virtual void ClearModified() = 0;
};

using CSubjectPtr = std::shared_ptr<CSubjectI>;

} // namespace RKMVC
