#include "model/drivers/CVQISPDBaseImpl.h"

#include "model/attributes/ISAttrFactory.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"

#include "core/errors/VQError.h"

#include <utility>

CVQISPDBaseImpl::CVQISPDBaseImpl(std::wstring name, std::uint32_t code, WORD version)
    : CVQCoreObjectBaseImpl<CVQISPDI>(std::move(name), version), m_code(code)
{
    m_map.reserve(17);
}

HRESULT CVQISPDBaseImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    (void)group;
    return S_FALSE;
}

bool CVQISPDBaseImpl::GetCode(std::uint32_t* code) const
{
    if (code)
        *code = m_code;
    return true;
}

void CVQISPDBaseImpl::SetAttrTable(const SISPDAttrDecl* table, std::size_t count)
{
    m_list.clear();
    m_map.clear();
    const CVQAttrInfoRegistry& registry = GetAttrInfoRegistry();
    for (std::size_t i = 0; i < count; ++i) {
        SAttrInfo registered;
        VQVerify(table[i].key && registry.GetAttrInfo(table[i].key, &registered));
        SProvAttrInfo info;
        info.type = registered.dwType;
        info.fixedSize = GetISAttrTypeSize(registered.dwType);
        info.name = table[i].key;
        info.caption = registered.pszDisplayName ? registered.pszDisplayName : L"";
        info.description = registered.pszDescription ? registered.pszDescription : L"";
        info.flags = table[i].flags;
        info.index = static_cast<std::uint32_t>(i);
        m_list.push_back(info);
        m_map.emplace(info.name, info);
    }
}

std::shared_ptr<CVQAttrGroupI> CVQISPDBaseImpl::CreateBlockGroup()
{
    return CVQAttrGroupBlockImpl::CreateEmpty(*this);
}
