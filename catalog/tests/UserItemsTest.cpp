#include "catalog/vfolders/UserItems.h"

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
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>


namespace {

class UserItemsTest : public qbtest::VirtualItemsFixture {
protected:
    // Items the module made that are still in it, the tree's root aside.
    std::size_t MadeItems() const { return tree.module->items.size() - 1; }
};

std::wstring Text(const CVQISPtr& item, const wchar_t* name)
{
    std::wstring text;
    EXPECT_TRUE(FindISStringAttr(item, name, text)) << qbwin::WideToUtf8(name);
    return text;
}

bool IsNullAttr(const CVQISPtr& item, const wchar_t* name)
{
    CVQISAttributePtr attr;
    return item->GetAttribute(name, attr) && attr && attr->IsNull();
}

WORD Icon(const CVQISPtr& item)
{
    CVQISAttributePtr attr;
    std::shared_ptr<CVQISAttrWord> word;
    EXPECT_TRUE(item->GetAttribute(L"SDAIcon", attr) && AsISAttrWord(attr, word));
    return word ? word->GetValue() : WORD{0};
}

TEST_F(UserItemsTest, AVirtualFolderIsAddedBelowItsParent)
{
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Holidays 2009", root, &folder), S_OK);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->GetParentID(), root->GetID());
    EXPECT_EQ(root->GetChildIDs(), ISIDArray{folder->GetID()});
    EXPECT_STREQ(folder->GetAccCode(), L"AccVirt");
    EXPECT_EQ(folder->GetFlags() & 6u, 6u);
    EXPECT_EQ(Text(folder, L"SDAAls"), L"Holidays 2009");
    EXPECT_EQ(Text(folder, L"SDARPart"), L"Holidays 2009");
    EXPECT_EQ(Icon(folder), 103);
    EXPECT_TRUE(IsVirtualFolderIS(folder));
    EXPECT_FALSE(IsWebLinkIS(folder));

    // The module's root entries come unattached, with their own icon.
    CVQISPtr entry;
    ASSERT_EQ(CreateVirtualFolderIS(L"My Catalog", 128, tree.module, entry), S_OK);
    EXPECT_EQ(entry->GetParentID(), 0u);
    EXPECT_EQ(Icon(entry), 128);
    EXPECT_TRUE(tree.module->deleted.empty());
}

TEST_F(UserItemsTest, NamesThatCannotNameAnObjectAreRefusedBeforeAnythingIsMade)
{
    for (const wchar_t* name : {L"a:b", L"", L"   ", L"a\\b", L"x/y", L"CON", L"what?"}) {
        CVQISPtr folder;
        EXPECT_EQ(AddVirtualFolder(name, root, &folder), E_FAIL) << qbwin::WideToUtf8(name);
        EXPECT_EQ(CreateVirtualFolderIS(name, 103, tree.module, folder), E_FAIL);
        EXPECT_FALSE(folder);
    }
    EXPECT_EQ(MadeItems(), 0u);
    EXPECT_TRUE(root->GetChildIDs().empty());
}

TEST_F(UserItemsTest, AWebLinkIsNamedAfterItsHostElseItsPath)
{
    struct Case {
        const wchar_t* url;
        const wchar_t* alias;
        const wchar_t* stored;
    } cases[] = {
        {L"www.example.com/docs/", L"www.example.com", L"http://www.example.com/docs/"},
        {L"http://example.com:80/a", L"example.com", L"http://example.com/a"},
        {L"https://example.com:8443/a?b=1", L"example.com", L"https://example.com:8443/a?b=1"},
        {L"file:///home/ann/notes.txt", L"/home/ann/notes.txt", L"file:///home/ann/notes.txt"},
        {L"http://", L"Web link", L"http://"},
        {L"mailto:ann@example.org", L"example.org", L"mailto:ann@example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.url));
        CVQISPtr link;
        ASSERT_EQ(CreateWebLinkIS(c.url, std::nullopt, root, &link), S_OK);
        EXPECT_EQ(Text(link, L"SDAAls"), c.alias);
        EXPECT_EQ(Text(link, L"WLnkURL"), c.stored);
        EXPECT_EQ(Text(link, L"SDARPart"), L"WLnk");
        EXPECT_EQ(Icon(link), 124);
        EXPECT_TRUE(IsNullAttr(link, L"SDADesc"));
        EXPECT_STREQ(link->GetAccCode(), L"AccVirt");
        EXPECT_TRUE(IsWebLinkIS(link));
        EXPECT_FALSE(IsVirtualFolderIS(link));
        EXPECT_EQ(link->GetParentID(), root->GetID());
    }
    CVQISPtr described;
    ASSERT_EQ(CreateWebLinkIS(L"example.org", std::wstring(L"The example"), root, &described), S_OK);
    EXPECT_EQ(Text(described, L"SDADesc"), L"The example");
}

TEST_F(UserItemsTest, AWebLinksPasswordIsKeptButNeverShown)
{
    CVQISPtr link;
    ASSERT_EQ(CreateWebLinkIS(L"ftp://ann:s3cret@files.example.org/pub", std::nullopt, root, &link), S_OK);
    EXPECT_EQ(Text(link, L"WLnkURL"), L"ftp://ann:s3cret@files.example.org/pub");
    EXPECT_EQ(GetISAttrText(link, L"WLnkURL"), L"ftp://ann:***@files.example.org/pub");
    EXPECT_EQ(Text(link, L"SDAAls"), L"files.example.org");
}

TEST_F(UserItemsTest, AURLThatCannotBeStoredMakesNoItem)
{
    const std::wstring tooLong = L"http://example.org/" + std::wstring(2100, L'a');
    for (const std::wstring& url : {std::wstring(), std::wstring(L"http://host:99999/"),
                                    std::wstring(L"http://host:x/"), tooLong}) {
        CVQISPtr link;
        EXPECT_EQ(CreateWebLinkIS(url, std::nullopt, root, &link), E_FAIL);
        EXPECT_FALSE(link);
    }
    EXPECT_EQ(MadeItems(), 0u);
    // The longest URL that fits is kept whole.
    const std::wstring longest = L"http://example.org/" + std::wstring(kMaxWebLinkURL - 19, L'a');
    CVQISPtr link;
    ASSERT_EQ(CreateWebLinkIS(longest, std::nullopt, root, &link), S_OK);
    EXPECT_EQ(Text(link, L"WLnkURL"), longest);
}

TEST_F(UserItemsTest, AnItemThatCannotBeAddedIsDeletedAgain)
{
    CVQISPtr made;
    ASSERT_EQ(AddVirtualFolder(L"Kept", root, &made), S_OK);
    ASSERT_EQ(CreateWebLinkIS(L"example.org", std::nullopt, root, &made), S_OK);

    tree.module->attachResult = E_ACCESSDENIED;
    CVQISPtr refused;
    EXPECT_EQ(AddVirtualFolder(L"Refused", root, &refused), E_ACCESSDENIED);
    EXPECT_EQ(CreateWebLinkIS(L"example.net", std::nullopt, root, &refused), E_ACCESSDENIED);
    EXPECT_FALSE(refused);
    EXPECT_EQ(tree.module->deleted, (std::vector<ULONGLONG>{4, 5}));
    EXPECT_EQ(MadeItems(), 2u);
    EXPECT_EQ(root->GetChildIDs().size(), 2u);
}

} // namespace
