#pragma once
// Sorting item collections. Every sort orders the items in three groups, in this order
// whatever the direction: virtual folders (driver "DrvVD"), then items whose storage-level
// driver is a container, then the rest; the key orders the items inside each group
// (equal keys in no defined order). The input is never changed.

#include "model/collections/CVQISColEx.h"
#include "model/sorting/CVQISFieldCompareI.h"

#include <string>
#include <vector>

// By a registered attribute: Strings as SortISColByText without case; Date, Word and
// UInt64 by value (a missing, null or mistyped attribute counts as 0); any other type
// keeps the input order (each item object once). False only for an unregistered name of
// a non-empty collection (result untouched).
bool SortISColByAttr(const CVQISCol& collection, const std::wstring& attrName, bool ascending,
                     CVQISColExPtr& result);
// By text: the display name for "SDAAls", else the String attribute (empty when absent,
// null or of another type); lowered unless caseSensitive; ordinal comparison.
CVQISColExPtr& SortISColByText(CVQISColExPtr& result, const CVQISCol& collection, const std::wstring& attrName,
                               bool caseSensitive, bool ascending);
// The order of rows by a display field's comparer: order[i] is the input index of the
// i-th row. A comparer with sort keys has each item read once. Always true.
bool GetISSortOrderByField(const std::vector<CVQISPtr>& rows, CVQISFieldCompareI& comparer, bool ascending,
                           std::vector<int>& order);
