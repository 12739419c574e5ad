#include "uifw/commands/CVQCommandSimpleBase.h"

bool CVQCommandSimpleBase::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (!(iid == IID_CVQCommandI))
        return false;
    // Through the interface pointer, so that the typed query casts the right address.
    std::shared_ptr<CVQCommandI> self = shared_from_this();
    out = self;
    return true;
}
