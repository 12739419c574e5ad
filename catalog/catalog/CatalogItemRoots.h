#pragma once
// The root items of a catalogue's item tree: every kind the overview holds.

#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISI.h"

#include <vector>

// The roots in the order the item model looks for them (discs, bookmark folders, then
// kind 2); kinds without a root are left out. A failing look-up throws CVQError.
std::vector<CVQISPtr> GetCatalogRootItems(CVQCatModuleISI& items);
