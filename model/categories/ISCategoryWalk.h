#pragma once
// Walks over the categories of a categories module for those who look categories up by
// name (the full-text search turns "ctg:Music" into the id of the first category named
// Music).

#include "model/categories/CVQCatModuleISCtgI.h"

#include <cstdint>
#include <functional>
#include <string>

// Answers false to end the walk.
using CategoryVisitor = std::function<bool(std::uint64_t id, const std::wstring& name)>;
using CategoryWalk = std::function<void(const CategoryVisitor& visit)>;

// Visits every category below the module's root (the root itself is no category a user
// names) in the depth-first order of CVQTreeWlkDirectImpl, until visit answers false.
void VisitCategories(CVQCatModuleISCtgI& module, const CategoryVisitor& visit);
// The same walk as a function over the module, which it keeps; an empty module gives a
// walk that visits nothing.
CategoryWalk MakeCategoryWalk(CVQCatModuleISCtgPtr module);
