#include "model/groups/CVQAttrGroupI.h"

#include "model/attributes/ISAttrFactory.h"

bool CVQAttrGroupI::StoreNull(const std::wstring& name)
{
    SAttrInfo info;
    if (!GetAttrInfo(name, info))
        return false;
    const CVQISAttributePtr attr = CreateISAttribute(name, info.dwType);
    return attr && StoreAttribute(attr);
}

bool CVQAttrGroupI::StoreBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size)
{
    SAttrInfo info;
    if (!GetAttrInfo(name, info))
        return false;
    const CVQISAttributePtr attr = CreateISAttribute(name, info.dwType, data, size);
    return attr && StoreAttribute(attr);
}
