#pragma once
// The scan-data attribute provider ("SDAProvider", 1.0, code "ADSA"): the eight attributes
// every catalogue item carries whatever its drivers (alias, description, categories, icon,
// relative part, information origin, scan date, checksum). One per process, made at
// start-up, when it announces itself to the providers map. Its groups are not made through
// CreateAttrGroup (E_FAIL) but by CreateSDAGroup, as the item module makes them for every
// new item. As a core object it has no options and is neither configurable nor switchable.

#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/groups/CVQAttrGroupI.h"

#include <cstdint>
#include <string>
#include <vector>

class CVQSDAProv : public CVQAttrInfoProviderI, public CVQCoreObjectBaseImpl<CVQCoreObjectI> {
public:
    static constexpr const wchar_t* kName = L"SDAProvider";
    static constexpr std::uint32_t kCode = 0x41534441; // "ADSA" in memory order
    static constexpr std::size_t kAttrCount = 8;

    // Every attribute of the table must be registered in the attribute registry.
    CVQSDAProv();
    ~CVQSDAProv() override;
    CVQSDAProv(const CVQSDAProv&) = delete;
    CVQSDAProv& operator=(const CVQSDAProv&) = delete;

    // One name and version for both interfaces.
    const wchar_t* GetName() const override { return CVQCoreObjectBaseImpl<CVQCoreObjectI>::GetName(); }
    WORD GetVersion() const override { return CVQCoreObjectBaseImpl<CVQCoreObjectI>::GetVersion(); }

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    // E_FAIL: see CreateSDAGroup.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    bool GetCode(std::uint32_t* code) const override;

private:
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};

// The process's scan-data provider, made on the first call (the start-up sequence makes
// it after the attribute keys are registered and the providers map exists).
CVQSDAProv& GetSDAProvider();

// Appends an empty scan-data group (eight null slots) owned by the provider to groups.
void CreateSDAGroup(CVQAttrInfoProviderI& provider, std::vector<CVQAttrGroupPtr>& groups);

// The ids of the categories named name (whole name, ignoring case), in the order of the
// category walk; only the first when firstOnly. ids is emptied first.
void FindCategoryIdsByName(CVQCatModuleISCtgI& categories, const std::wstring& name, bool firstOnly,
                           std::vector<std::uint64_t>& ids);
