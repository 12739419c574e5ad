#pragma once
// Collections, key arrays and id arrays of items.

#include "model/collections/CVQISColEx.h"
#include "model/item/SISKey.h"

#include <set>
#include <vector>

using ISIDSet = std::set<ULONGLONG>;

CVQISColExPtr CreateISColEx(const CVQISPtr& item);
// The items in order; an item object that stands in the source more than once is taken
// at its first place only.
CVQISColExPtr CreateISColExFromCol(const CVQISCol& collection);
// The items loaded by id in order, each item object once; a failing load throws CVQError.
CVQISColExPtr CreateISColExFromIDs(CVQCatModuleISI& module, const ISIDArray& ids);
void ISColToIDArray(const CVQISCol& collection, ISIDArray& ids);
void KeyArrayToIDArray(const SISKeyArray& keys, ISIDArray& ids);
bool KeyArrayContains(const SISKeyArray& keys, const SISKey& key);
void IDSetToArray(const ISIDSet& set, ISIDArray& ids);
void IDArrayToSet(const ISIDArray& ids, ISIDSet& set);
