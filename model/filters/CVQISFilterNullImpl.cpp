/*
 * Never looks at the item, so even a null one is accepted.
 */
#include "model/filters/CVQISFilterNullImpl.h"

bool CVQISFilterNullImpl::Accept(const CVQISPtr& item)
{
    (void)item;
    return true;
}
