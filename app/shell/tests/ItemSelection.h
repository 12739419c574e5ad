#pragma once
// Items selected in the item-view model the way a view selects them, for the tests of the
// commands that act on the selection.

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace qbtest {

inline SISKey ItemKey(const CVQISPtr& item)
{
    SISKey key;
    EXPECT_EQ(GetISRef(*item, key), 1);
    return key;
}

// The items in their order, the first one focused; no items clear the selection.
inline void SelectItems(CVQAppModelISViewImpl& view, const std::vector<CVQISPtr>& items)
{
    SISKeyArray keys;
    for (const CVQISPtr& item : items)
        keys.push_back(ItemKey(item));
    view.SetSelection(keys.empty() ? SISKey{} : keys.front(), keys, 0);
}

} // namespace qbtest
