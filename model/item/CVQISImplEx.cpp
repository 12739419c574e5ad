/*
 * Narrows a general item pointer to the items module's own class, and writes out only on success.
 */
#include "model/item/CVQISImplEx.h"

CVQISImplEx::~CVQISImplEx() = default;

bool AsISImplEx(const CVQISPtr& item, CVQISImplExPtr& out)
{
    if (!item || item->GetClassKind() != CVQISI::kClassKindImplEx)
        return false;
    auto impl = std::dynamic_pointer_cast<CVQISImplEx>(item);
    if (!impl)
        return false;
    out = std::move(impl);
    return true;
}
