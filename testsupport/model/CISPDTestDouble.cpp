#include "testsupport/model/CISPDTestDouble.h"

#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/attributes/ISAttrFactory.h"

CISPDTestDouble::CISPDTestDouble(std::wstring name, const std::vector<std::pair<std::wstring, std::uint32_t>>& attrs,
                                 HRESULT createResult, WORD version)
    : CVQCoreObjectBaseImpl<CVQISPDI>(std::move(name), version), m_createResult(createResult)
{
    for (const auto& [attrName, type] : attrs) {
        SProvAttrInfo info;
        info.type = type;
        info.fixedSize = GetISAttrTypeSize(type);
        info.name = attrName;
        info.caption = attrName + L" caption";
        info.description = attrName + L" description";
        info.index = static_cast<std::uint32_t>(m_list.size());
        m_list.push_back(info);
        m_map.emplace(attrName, info);
    }
}

HRESULT CISPDTestDouble::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    if (m_createResult == S_OK)
        group = CVQAttrGroupBlockImpl::CreateEmpty(*this);
    return m_createResult;
}
