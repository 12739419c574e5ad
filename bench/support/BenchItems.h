#pragma once
// Items for the benchmarks of the item model: a driver that owns the attributes it is
// given (so that attaching it gives an item their group). The items module is
// BenchItemsModule.h.

#include "model/attributes/ISAttributes.h"
#include "model/drivers/CVQISPDBaseImpl.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/item/CVQISPDI.h"

#include <utility>
#include <vector>

namespace qbbench {

class CBenchDriver : public CVQISPDBaseImpl {
public:
    CBenchDriver(const wchar_t* name, bool container, const std::vector<std::pair<std::wstring, std::uint32_t>>& attrs)
        : CVQISPDBaseImpl(name, kNoISPDCode, 0x0100), m_container(container)
    {
        for (const auto& [attrName, type] : attrs) {
            SProvAttrInfo info;
            info.type = type;
            info.fixedSize = GetISAttrTypeSize(type);
            info.name = attrName;
            info.index = static_cast<std::uint32_t>(m_list.size());
            m_list.push_back(info);
            m_map.emplace(info.name, info);
        }
    }
    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override
    {
        group = CVQAttrGroupBlockImpl::CreateEmpty(*this);
        return S_OK;
    }
    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return S_OK; }
    bool IsContainer() const override { return m_container; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>&) override { return std::wstring(); }

private:
    bool m_container;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};

} // namespace qbbench
