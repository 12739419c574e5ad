#pragma once
// The origin of an item: stored as "SDAInfOr" on the item at the top of its scan and
// shared by every item below it.

#include "model/item/CVQISI.h"
#include "model/origins/CVQInfOriginI.h"

// The item itself or its nearest ancestor whose "SDAInfOr" is present and not null;
// false when the chain ends without one or is damaged (a cycle).
bool FindISInfoOriginOwner(const CVQISPtr& item, CVQISPtr& owner);
// The item's own "SDAInfOr" is present and not null.
bool HasISInfoOrigin(const CVQISPtr& item);
// The origin built from the owner's record; false when there is no owner or the record
// is refused.
bool GetISInfoOrigin(const CVQISPtr& item, CVQInfOriginPtr& origin);
