#pragma once
// The categories of catalogue items as tests set and read them.

#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQISCtgColWeak.h"

#include <initializer_list>
#include <string>

namespace qbtest {

// The item's categories become exactly these.
inline void GiveCategories(const CVQISPtr& item, std::initializer_list<CVQISCategoryPtr> categories)
{
    CVQISCtgColWeak collection;
    for (const auto& category : categories)
        collection.Add(category);
    CISCtgIconHelper(item).SetCategories(collection);
}

inline bool HasCategory(const CVQISPtr& item, const CVQISCategoryPtr& category)
{
    return CISCtgIconHelper(item).GetCategories()->Contains(category);
}

// The child of the module's root with the name; null when none has it.
inline CVQISCategoryPtr RootCategoryNamed(CVQCatModuleISCtgI& module, const std::wstring& name)
{
    auto children = module.GetRoot()->GetChildren();
    children->Reset();
    CVQISCategoryPtr child;
    while (children->Next(child)) {
        if (child && child->GetText() == name)
            return child;
    }
    return nullptr;
}

} // namespace qbtest
