/*
 * Converts ids and items to keys, with MakeISKey as the one place where an id becomes a key. The
 * array forms size the output first and fill it by index, so positions match the input.
 */
#include "app/core/VQISRefHelpers.h"

bool MakeISKey(ULONGLONG id, SISKey& key)
{
    key = SISKey(static_cast<LONGLONG>(id), 0);
    return true;
}

int GetISRef(const CVQISI& item, SISKey& key)
{
    const ULONGLONG id = item.GetID();
    if (id == 0)
        return 0;
    return MakeISKey(id, key) ? 1 : 0;
}

bool GetISRefArray(const std::vector<ULONGLONG>& ids, SISKeyArray& keys)
{
    keys.resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        MakeISKey(ids[i], keys[i]);
    return true;
}

bool ISColToKeys(const CVQISCol& items, SISKeyArray& keys)
{
    keys.resize(items.GetCount());
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        const CVQISPtr& item = items.GetAt(i);
        // A null item counts as one without an id. GetISRefArray differs: it lets id 0 through as
        // an empty key.
        if (!item || GetISRef(*item, keys[i]) != 1) {
            keys.clear();
            return false;
        }
    }
    return true;
}
