#pragma once
// The catalogue's categories module as the item model sees it: the look-up of a category
// by id. The catalogue's module implements it beside its module interface.

#include "model/categories/CVQISCategoryI.h"

class CVQCatModuleISCtgI {
public:
    virtual ~CVQCatModuleISCtgI() = default;
    // True and the category when one of the tree has the id; false, category emptied,
    // otherwise.
    virtual bool FindCategoryByID(LONGLONG id, CVQISCategoryPtr& category) = 0;
};

using CVQCatModuleISCtgPtr = std::shared_ptr<CVQCatModuleISCtgI>;
