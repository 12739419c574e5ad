/*
 * Hands out the command as a shared pointer, so a shared_ptr must already own the object.
 */
#include "services/exchange/xml/CCmdCatalogImpExpXMLBaseImpl.h"

bool CCmdCatalogImpExpXMLBaseImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQCommandI)
        return false;
    // The cast comes before the type is erased to void, so that the pointer held is the one to the
    // CVQCommandI part.
    out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    return true;
}
