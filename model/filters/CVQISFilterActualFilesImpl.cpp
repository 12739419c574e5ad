/*
 * Decides from the item's accessor chain alone, keeping no state between calls.
 */
#include "model/filters/CVQISFilterActualFilesImpl.h"

#include "model/access/ISAccessHelpers.h"

bool CVQISFilterActualFilesImpl::Accept(const CVQISPtr& item)
{
    return HasDirectAccessorUpChain(item, true);
}
