/*
 * Answers interface queries with a shared pointer to the model itself, so the caller shares its
 * ownership.
 */
#include "app/models/CVQAppModelBaseImpl.h"


bool CVQAppModelBaseImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == IID_CVQAppModelI) {
        // The cast to the interface comes before the cast to void because the caller casts back
        // from void to that same type, and the addresses could differ.
        out = std::static_pointer_cast<void>(
            std::static_pointer_cast<CVQAppModelI>(shared_from_this()));
        return true;
    }
    if (iid == GetTypeGUID()) {
        out = GetTypedSelf();
        return true;
    }
    out.reset();
    return false;
}
