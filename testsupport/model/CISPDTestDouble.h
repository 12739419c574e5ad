#pragma once
// An item-kind driver for item tests: a name, a described list of attributes and a
// chosen answer of CreateAttrGroup (S_OK gives a real, empty block group).

#include "model/item/CVQISPDI.h"

#include <string>
#include <utility>
#include <vector>

class CISPDTestDouble : public CVQISPDI {
public:
    // attrs: {name, type code} in the provider's order.
    CISPDTestDouble(std::wstring name, const std::vector<std::pair<std::wstring, std::uint32_t>>& attrs,
                    HRESULT createResult = S_OK);

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    const wchar_t* GetName() const override { return m_name.c_str(); }
    bool GetCode(std::uint32_t*) const override { return false; }
    WORD GetVersion() const override { return 0x0100; }

private:
    std::wstring m_name;
    HRESULT m_createResult;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};
