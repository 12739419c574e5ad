/*
 * Answers an interface query for the item view itself and leaves every other id to
 * CVQAppViewBaseImpl.
 */
#include "views/nav/views/CAppViewTestImpl.h"

namespace QBUI {

bool CAppViewTestImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CAppViewISI::GetIID())
        return Answer<CAppViewISI>(out);
    return CVQAppViewBaseImpl::QueryInterface(iid, out);
}

} // namespace QBUI
