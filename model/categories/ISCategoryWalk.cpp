/*
 * Drives the depth-first walker over a module's tree and hands each category to a callback that
 * can end the walk.
 */
#include "model/categories/ISCategoryWalk.h"

#include "model/categories/CVQTreeWlkDirectImpl.h"

void VisitCategories(CVQCatModuleISCtgI& module, const CategoryVisitor& visit)
{
    CVQTreeWlkDirectImpl walker(module.GetRoot());
    // First uses up the root, so the loop's first Next already gives the root's first child.
    if (!walker.First())
        return;
    while (CVQISCategoryPtr category = walker.Next())
        if (!visit(static_cast<std::uint64_t>(category->GetID()), category->GetText()))
            return;
}

CategoryWalk MakeCategoryWalk(CVQCatModuleISCtgPtr module)
{
    return [module = std::move(module)](const CategoryVisitor& visit) {
        if (module)
            VisitCategories(*module, visit);
    };
}
