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
