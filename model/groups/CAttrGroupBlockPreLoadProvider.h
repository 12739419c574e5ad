#pragma once
// The owner of a block group between its creation by kind and its load: it knows no
// attribute, so the group answers nothing until the stored block names its provider.
// Never entered in the providers map.

#include "model/attrinfo/CVQAttrInfoProviderI.h"

class CAttrGroupBlockPreLoadProvider : public CVQAttrInfoProviderI {
public:
    // The one instance, made on first use, destroyed at exit.
    static CAttrGroupBlockPreLoadProvider& Instance();

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>&) override { return E_FAIL; }
    const wchar_t* GetName() const override { return L""; }
    bool GetCode(std::uint32_t*) const override { return false; }
    WORD GetVersion() const override { return 0; }

private:
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};
