/*
 * Matches an origin against the list and adds a drive-root copy when none fits.
 */
#include "model/origins/CInfOriginsCol.h"

#include "model/origins/InfOriginHelpers.h"

#include "core/errors/VQError.h"

bool CInfOriginsCol::FindOrAdd(const CVQInfOriginPtr& origin, CVQInfOriginPtr* entry)
{
    VQVerifyNotNull(origin);
    for (const CVQInfOriginPtr& existing : m_origins) {
        // The same object matches without a comparison.
        if (existing == origin || CompareInfOrigins(*existing, *origin, m_flags)) {
            if (entry)
                *entry = existing;
            return false;
        }
    }
    CVQInfOriginPtr clone;
    VQVerify(origin->CloneAtDriveRoot(clone) && clone);
    // Added to the list first, since the move below empties clone.
    m_origins.push_back(clone);
    if (entry)
        *entry = std::move(clone);
    return true;
}

// The reference points into the vector, so a later FindOrAdd that adds an entry can invalidate it.
const CVQInfOriginPtr& CInfOriginsCol::GetAt(std::size_t index) const
{
    VQVerify(index < m_origins.size());
    return m_origins[index];
}
