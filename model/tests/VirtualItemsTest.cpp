/*
 * Checks what the two user-item drivers report about themselves and which attribute group each
 * creates. Both come from the driver pool by name, so they must be registered before the test body
 * runs. The link is also looked up by its code among the attribute providers.
 */
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "model/vfolders/CVQISPDVFImpl.h"

#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/formatters/AttrFormatterRegistration.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/model/VirtualItemsFixture.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class VirtualItemsTest : public qbtest::VirtualItemsFixture {};

TEST_F(VirtualItemsTest, TheTwoDriversDescribeThemselves)
{
    CVQISPDPtr folder = GetISPDPool().GetByName(L"DrvVD");
    CVQISPDPtr link = GetISPDPool().GetByName(L"DrvWLnk");
    // Ends the test here on a missing driver, because all later checks dereference both pointers.
    ASSERT_TRUE(folder && link);

    std::uint32_t code = 0;
    ASSERT_TRUE(folder->GetCode(&code));
    // Compares the code's four bytes in memory order, so the letters are checked as they are laid
    // out, not as the value of an integer.
    EXPECT_EQ(std::memcmp(&code, "VDIR", 4), 0);
    ASSERT_TRUE(link->GetCode(&code));
    EXPECT_EQ(std::memcmp(&code, "WLNK", 4), 0);
    EXPECT_EQ(folder->GetVersion(), 0x0100);
    EXPECT_EQ(link->GetVersion(), 0x0100);
    EXPECT_TRUE(folder->IsContainer());
    EXPECT_FALSE(link->IsContainer());
    EXPECT_EQ(folder->GetLevel(), kISPDLevelContent);
    EXPECT_EQ(link->GetLevel(), kISPDLevelContent);
    EXPECT_EQ(folder->GetTypeText(root), LoadResStringOrThrow(5001));
    EXPECT_EQ(link->GetTypeText(root), LoadResStringOrThrow(5004));
    for (const CVQISPDPtr& driver : {folder, link}) {
        EXPECT_FALSE(driver->AcceptsFile(L"index.html"));
        EXPECT_FALSE(driver->HasSecondFileTest());
    }

    // The virtual folder owns nothing and keeps a null group; the link owns "WLnkURL".
    EXPECT_TRUE(folder->GetAttrInfoList().empty());
    // One pointer serves both drivers: the link's CreateAttrGroup further down replaces the
    // folder's group.
    std::shared_ptr<CVQAttrGroupI> group;
    ASSERT_EQ(folder->CreateAttrGroup(group), S_OK);
    SBufInfo info;
    group->GetBufInfo(info);
    EXPECT_EQ(info.code, CVQAttrGroupI::kKindNull);
    EXPECT_EQ(info.length, 0u);

    ASSERT_EQ(link->GetAttrInfoList().size(), 1u);
    const SProvAttrInfo& url = link->GetAttrInfoList()[0];
    EXPECT_EQ(url.name, L"WLnkURL");
    EXPECT_EQ(url.type, static_cast<std::uint32_t>(ISATTR_STRING));
    EXPECT_EQ(url.flags, 2u);
    EXPECT_FALSE(url.caption.empty());
    ASSERT_EQ(link->CreateAttrGroup(group), S_OK);
    EXPECT_EQ(group->GetProviderName(), L"DrvWLnk");
    CVQISAttributePtr value;
    // The slot must be found although nothing was stored in it: a new group knows its attribute
    // but holds a null value.
    ASSERT_TRUE(group->GetAttribute(L"WLnkURL", value));
    EXPECT_TRUE(value->IsNull());
    // Its blocks can be read back: the link is known by its code.
    ASSERT_TRUE(link->GetCode(&code));
    // Compares addresses, so another provider with the same code would not pass; the cast selects
    // the driver's provider base to match the map's pointer type.
    EXPECT_EQ(GetAttrInfoProvidersMap().FindByCode(code), static_cast<CVQAttrInfoProviderI*>(link.get()));
}

} // namespace
