#pragma once
// What the question before a delete names: each item to be deleted by its display name and,
// for an item with items below it, how many go with it ("'Docs' and the 6 items in it").

#include "model/collections/CVQISCol.h"

#include <cstddef>
#include <string>

// The number of items below the item (its children, theirs, ...), read from the items'
// child lists. At most limit items are loaded to find it: when more would be needed,
// exact is false and the count is the number found so far (a lower bound).
std::size_t CountISBelow(const CVQISPtr& item, std::size_t limit, bool& exact);

// One line per item, in collection order, for at most maxNamed items; one more line says
// how many further items are selected. Items below an item are counted with at most
// countLimit loads per item.
std::wstring DescribeISForDelete(const CVQISCol& items, std::size_t maxNamed = 10, std::size_t countLimit = 5000);
