#pragma once
// Moving between the forms in which items travel through the user interface: item objects,
// item keys (SISKey) and 64-bit item ids. Conversions report failure by their result and
// never throw (std::bad_alloc aside).

#include "model/collections/CVQISCol.h"
#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"

#include <vector>

// key = {id, 0}; always true. Id 0 gives the empty key.
bool MakeISKey(ULONGLONG id, SISKey& key);
// key = {the item's id, 0}: 1, or 0 when the item has no id.
int GetISRef(const CVQISI& item, SISKey& key);
// The keys of the ids, in order; the out array is resized to their count.
bool GetISRefArray(const std::vector<ULONGLONG>& ids, SISKeyArray& keys);
// The keys of the collection's items, in order; false (keys emptied) when an item has no id.
bool ISColToKeys(const CVQISCol& items, SISKeyArray& keys);
