/*
 * Gives CLucene a lock that is just a flag in the object: obtain fails while it is set.
 */
#include "fulltext/store/internal/CCLLockImpl.h"

namespace RKIdx {

bool CCLLockImpl::obtain()
{
    if (m_locked)
        return false;
    m_locked = true;
    return true;
}

} // namespace RKIdx
