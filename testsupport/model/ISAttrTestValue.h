#pragma once
// The typed value of an item's attribute for tests: empty when the item lacks the
// attribute, it is null, or it is of another type.

#include "model/item/CVQISI.h"

#include <memory>
#include <optional>
#include <utility>

template <typename TAttr>
auto ISAttrTestValue(const CVQISPtr& item, const wchar_t* name)
    -> std::optional<decltype(std::declval<TAttr>().GetValue())>
{
    CVQISAttributePtr attr;
    if (!item->GetAttribute(name, attr) || !attr || attr->IsNull())
        return std::nullopt;
    auto typed = std::dynamic_pointer_cast<TAttr>(attr);
    if (!typed)
        return std::nullopt;
    return typed->GetValue();
}
