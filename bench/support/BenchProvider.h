#pragma once
// An attribute provider described by hand for benchmarks (no resource strings needed),
// announced into the providers map like the real ones, so that its blocks load again.

#include "model/attributes/ISAttributes.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"

#include <initializer_list>
#include <string>

namespace qbbench {

// The start-up registration's part: the map, the pool and the group kinds come before
// any provider, or the providers' announcements would find no map. Once per process.
inline bool RegisterAttrGroupModel()
{
    static const bool done = [] {
        GetAttrInfoProvidersMap();
        GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20);
        GetAttrGroupFactory();
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({1, &CreateAttrGroupNull});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({3, &CreateAttrGroupNone});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({2, &CreateAttrGroupBlockForLoad});
        return true;
    }();
    return done;
}

struct SDecl {
    const wchar_t* name;
    std::uint32_t type;
};

// A provider described by hand (no resource strings needed), announced like the real ones.
class CBenchProvider : public CVQAttrInfoProviderI {
public:
    CBenchProvider(std::wstring name, std::uint32_t code, std::initializer_list<SDecl> decls)
        : m_name(std::move(name)), m_code(code)
    {
        for (const SDecl& d : decls) {
            SProvAttrInfo info;
            info.type = d.type;
            info.fixedSize = GetISAttrTypeSize(d.type);
            info.name = d.name;
            info.index = static_cast<std::uint32_t>(m_list.size());
            m_list.push_back(info);
            m_map.emplace(info.name, info);
        }
        CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{this});
    }
    ~CBenchProvider() override
    {
        CVQEvent<CAttrInfoProviderDestroyedEvt>::Fire(CAttrInfoProviderDestroyedEvt{this});
    }
    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override
    {
        group = CVQAttrGroupBlockImpl::CreateEmpty(*this);
        return S_OK;
    }
    const wchar_t* GetName() const override { return m_name.c_str(); }
    bool GetCode(std::uint32_t* code) const override
    {
        if (code)
            *code = m_code;
        return true;
    }
    WORD GetVersion() const override { return 0x0100; }

private:
    std::wstring m_name;
    std::uint32_t m_code;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};

} // namespace qbbench
