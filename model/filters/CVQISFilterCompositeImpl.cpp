/*
 * Runs its filters in one loop that serves both modes.
 */
#include "model/filters/CVQISFilterCompositeImpl.h"

#include "core/errors/VQError.h"

bool CVQISFilterCompositeImpl::Accept(const CVQISPtr& item)
{
    const bool all = m_mode == kModeAll;
    for (const CVQISFilterPtr& filter : m_filters) {
        VQVerifyNotNull(filter);
        // In all mode a false answer decides, in any mode a true one.
        if (filter->Accept(item) != all)
            return !all;
    }
    return all;
}
