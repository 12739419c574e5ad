/*
 * Works in two steps, finding the item that holds the origin and then reading that origin; a
 * failed step and a CVQError both end as false.
 */
#include "model/displayfields/ISOriginTexts.h"

#include "model/helpers/ISNameHelpers.h"
#include "model/origins/ISInfoOrigin.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"

bool GetISOriginTexts(const CVQISPtr& item, SISOriginTexts& texts)
{
    try {
        CVQISPtr owner;
        CVQInfOriginPtr origin;
        if (!FindISInfoOriginOwner(item, owner) || !GetISInfoOrigin(owner, origin))
            return false;
        // Filled aside and moved out last, so an exception halfway cannot leave texts partly
        // overwritten.
        SISOriginTexts found;
        found.ownerName = GetISDisplayName(owner);
        found.serial = origin->GetSerialText();
        found.label = origin->GetLabel();
        found.driveKind = GetDriveKindName(origin->GetDriveKind());
        texts = std::move(found);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}
