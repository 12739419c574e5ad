/*
 * Default stores that wrap a null or raw bytes in an attribute object and pass it to the derived
 * group's StoreAttribute, which does the actual storing.
 */
#include "model/groups/CVQAttrGroupI.h"

#include "model/attributes/ISAttrFactory.h"

bool CVQAttrGroupI::StoreNull(const std::wstring& name, bool& changed)
{
    changed = false;
    SAttrInfo info;
    if (!GetAttrInfo(name, info))
        return false;
    // No object from the factory ends as false with changed unset, just like a refused store.
    const CVQISAttributePtr attr = CreateISAttribute(name, info.dwType);
    changed = attr && StoreAttribute(attr);
    return changed;
}

bool CVQAttrGroupI::StoreBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size)
{
    SAttrInfo info;
    if (!GetAttrInfo(name, info))
        return false;
    const CVQISAttributePtr attr = CreateISAttribute(name, info.dwType, data, size);
    return attr && StoreAttribute(attr);
}

bool CVQAttrGroupI::StoreTypedBytes(const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                                    std::uint32_t size)
{
    // The given type goes on unchecked; comparing it with the registered one is left to
    // StoreAttribute.
    const CVQISAttributePtr attr = CreateISAttribute(name, type, data, size);
    return attr && StoreAttribute(attr);
}
