#pragma once
// A category's check value in the category dialogs, and the selection that the dialogs
// show: for each category, whether all, none or some of the items concerned carry it.

#include "model/categories/CVQISCategoryI.h"

#include <map>
#include <memory>

enum ESelectionValue {
    svNone = 0,       // no check box
    svSelected = 1,   // every item has the category
    svUnselected = 2, // no item has it
    svPartial = 3,    // some items have it
};

using CtgSelectionMap = std::map<std::weak_ptr<CVQISCategoryI>, ESelectionValue, std::owner_less<>>;
