/*
 * Wraps the catalogue's categories module in a walk and gives it to the modifier that resolves
 * category names.
 */
#include "catalog/search/CatalogTermModifier.h"

#include "catalog/catalog/CVQCatalog.h"
#include "fulltext/items/CVQQueryTermModifierQBImpl.h"
#include "model/categories/ISCategoryWalk.h"

RKIdx::CQueryTermModifierPtr MakeCategoryTermModifier(const CVQCatalog& catalog)
{
    return std::make_shared<CVQQueryTermModifierQBImpl>(MakeCategoryWalk(catalog.GetCategoriesModule()));
}
