#pragma once
// A real catalogue (ItemCatalogFixture) whose items are read by drivers under the real
// drivers' names that describe attributes of the program's registered keys:
//   "DrvFSDirectory"   CrtDate, ModDate, AHidden (hidden: flag bit 0)
//   "DrvFSGenericFile" FileSize, ModDate, SDAInfOr (a BLOB)
//   "DrvMp3"           MpTitle, MpArt, MpLen
//   "DrvCDARoot"       MpAlb
// The keys are registered with their texts from the shipped string table. The drivers are
// registered before the item fixture's own, so that theirs of the same name give way.
// Header-only: included by one test file each.

#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "model/item/SISKey.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/model/CISPDTestDouble.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace drivenitems {

// A driver whose descriptors carry flags.
class CFlaggedDriver : public CISPDTestDouble {
public:
    struct SAttr {
        std::wstring name;
        std::uint32_t type;
        std::uint32_t flags;
    };
    CFlaggedDriver(const std::wstring& name, const std::vector<SAttr>& attrs)
        : CISPDTestDouble(name, Plain(attrs), S_OK), m_flagged(CISPDTestDouble::GetAttrInfoList())
    {
        for (std::size_t i = 0; i < attrs.size(); ++i)
            m_flagged[i].flags = attrs[i].flags;
    }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_flagged; }

private:
    static std::vector<std::pair<std::wstring, std::uint32_t>> Plain(const std::vector<SAttr>& attrs)
    {
        std::vector<std::pair<std::wstring, std::uint32_t>> plain;
        for (const SAttr& a : attrs)
            plain.emplace_back(a.name, a.type);
        return plain;
    }
    ProvAttrInfoList m_flagged;
};

inline std::map<std::wstring, CVQISPDPtr>& Drivers()
{
    static std::map<std::wstring, CVQISPDPtr> drivers;
    return drivers;
}

// Once per process, with the shipped string table current.
inline void RegisterDrivenItemObjects()
{
    static const bool registered = [] {
        RegisterISAttributes();
        const std::vector<std::pair<std::wstring, std::vector<CFlaggedDriver::SAttr>>> drivers = {
            {L"DrvFSDirectory", {{L"CrtDate", ISATTR_DATE, 0}, {L"ModDate", ISATTR_DATE, 0}, {L"AHidden", ISATTR_BOOLEAN, 1}}},
            {L"DrvFSGenericFile", {{L"FileSize", ISATTR_UINT64, 0}, {L"ModDate", ISATTR_DATE, 0}, {L"SDAInfOr", ISATTR_BLOB, 0}}},
            {L"DrvMp3", {{L"MpTitle", ISATTR_STRING, 0}, {L"MpArt", ISATTR_STRING, 0}, {L"MpLen", ISATTR_DWORD, 0}}},
            {L"DrvCDARoot", {{L"MpAlb", ISATTR_STRING, 0}}},
        };
        for (const auto& [name, attrs] : drivers) {
            auto driver = std::make_shared<CFlaggedDriver>(name, attrs);
            GetISPDPool().Register(driver);
            Drivers()[name] = driver;
        }
        RegisterItemTestObjects();
        return true;
    }();
    (void)registered;
}

// A new item below the parent read by the drivers in that order, with its name on the
// medium and no alias.
inline CVQISPtr MakeDrivenItem(ItemCatalogFixture& fixture, const CVQISPtr& parent, const std::wstring& name,
                               const std::vector<std::wstring>& drivers)
{
    CVQISPtr item;
    EXPECT_EQ(fixture.Module()->CreateIS(item), S_OK);
    CVQISImplExPtr impl;
    EXPECT_TRUE(AsISImplEx(item, impl));
    for (const std::wstring& driver : drivers)
        EXPECT_EQ(AttachISPD(*impl, Drivers().at(driver)), S_OK);
    PutISStringAttr(*impl, L"SDARPart", name);
    EXPECT_EQ(fixture.Module()->AttachIS(parent, item), S_OK);
    return item;
}

// The key of an item.
inline SISKey KeyOf(const CVQISPtr& item) { return SISKey(static_cast<LONGLONG>(item->GetID()), 0); }

#ifdef QB_DATA_DIR // defined for test programs
// A suite over a new catalogue of such items, with the shipped string table current.
class DrivenItemsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterDrivenItemObjects();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override { catalog.Create(); }
    CVQISPtr Make(const CVQISPtr& parent, const std::wstring& name, const std::vector<std::wstring>& drivers)
    {
        return MakeDrivenItem(catalog, parent, name, drivers);
    }
    // Reads items of the catalogue as the open catalogue's reads do.
    HRESULT Load(const SISKey& key, CVQISPtr& item) { return catalog.Module()->GetIS(static_cast<ULONGLONG>(key.id), item); }

    ItemCatalogFixture catalog;
};
#endif

} // namespace drivenitems
