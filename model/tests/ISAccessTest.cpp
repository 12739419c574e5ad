#include "model/access/CAccessorFactory.h"
#include "model/access/ISAccessHelpers.h"
#include "model/access/ISCatalogPaths.h"
#include "model/access/ISPhysicalPath.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include <gtest/gtest.h>

namespace {

class ISAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInfOriginFactories();
        RegisterTestAccessors();
    }

    // root > disc (origin, "AccFS") > A > B > file.txt
    void SetUp() override
    {
        disc = tree.Add(root->GetID(), L"", VQAcc::kAccFS);
        tree.SetOrigin(disc, CVQInfOriginFSImpl(0xABCD, 5, L"/media/user/DISC/", L"DISC"));
        tree.SetAlias(disc, L"My disc");
        a = tree.Add(disc->GetID(), L"A");
        b = tree.Add(a->GetID(), L"B");
        file = tree.Add(b->GetID(), L"file.txt");
    }

    static std::wstring PathOf(const CVQISPtr& item, HRESULT expected = S_OK)
    {
        std::wstring path = L"<untouched>";
        EXPECT_EQ(GetISPhysicalPath(item, nullptr, path), expected);
        return path;
    }

    CISTreeTestBuilder tree;
    CVQISImplExPtr root = tree.Add(0, L"Catalog", VQAcc::kAccVirt);
    CVQISImplExPtr disc, a, b, file;
};

TEST_F(ISAccessTest, PhysicalPathJoinsTheOriginRootAndThePathParts)
{
    EXPECT_EQ(PathOf(file), L"/media/user/DISC/A/B/file.txt");
    EXPECT_EQ(PathOf(b), L"/media/user/DISC/A/B");
    EXPECT_EQ(PathOf(disc), L"/media/user/DISC/");

    // A catalogue made on Windows keeps its drive root.
    tree.SetOrigin(disc, CVQInfOriginFSImpl(0xABCD, 5, L"E:\\", L"DISC"));
    EXPECT_EQ(PathOf(file), L"E:\\A/B/file.txt");
    tree.SetOrigin(disc, CVQInfOriginFSImpl(0xABCD, 5, L"/media/user/DISC", L"DISC"));
    EXPECT_EQ(PathOf(a), L"/media/user/DISC/A");

    // An item whose path part is empty adds neither a part nor a separator.
    auto unnamed = tree.Add(a->GetID(), L"");
    EXPECT_EQ(PathOf(tree.Add(unnamed->GetID(), L"c.txt")), L"/media/user/DISC/A/c.txt");

    VQAcc::CAccessorPtr accessor;
    std::wstring path;
    ASSERT_EQ(GetISPhysicalPathChecked(file, &accessor, path), S_OK);
    EXPECT_EQ(std::wstring(accessor->GetName()), VQAcc::kAccFS);
}

TEST_F(ISAccessTest, PathPartsThatLeaveTheOriginRootAreRefused)
{
    for (const wchar_t* part : {L"..", L".", L"x/../../etc", L"/etc"}) {
        auto bad = tree.Add(a->GetID(), part);
        auto below = tree.Add(bad->GetID(), L"passwd");
        EXPECT_EQ(PathOf(below, E_FAIL), L"<untouched>") << part;
    }
    // A Linux name holding a backslash is just a name.
    auto odd = tree.Add(a->GetID(), L"back\\slash");
    EXPECT_EQ(PathOf(odd), L"/media/user/DISC/A/back\\slash");
}

TEST_F(ISAccessTest, VirtualItemsAndArchiveMembers)
{
    EXPECT_EQ(PathOf(root, E_FAIL), L"<untouched>");

    auto archive = tree.Add(b->GetID(), L"pack.7z");
    auto member = tree.Add(archive->GetID(), L"inner.txt", VQAcc::kAcc7Z);
    // The disk's separator up to the archive file, the archive's below it; a folder name
    // with a backslash is a disk name, not two parts.
    EXPECT_EQ(PathOf(member), L"/media/user/DISC/A/B/pack.7z\\inner.txt");
    auto folder = tree.Add(member->GetID(), L"sub");
    auto nested = tree.Add(folder->GetID(), L"inner.zip");
    auto deep = tree.Add(tree.Add(nested->GetID(), L"d", VQAcc::kAcc7Z)->GetID(), L"x.txt");
    EXPECT_EQ(PathOf(deep), L"/media/user/DISC/A/B/pack.7z\\inner.txt\\sub\\inner.zip\\d\\x.txt");
    auto odd = tree.Add(a->GetID(), L"back\\slash");
    auto oddArchive = tree.Add(odd->GetID(), L"p.7z");
    EXPECT_EQ(PathOf(tree.Add(oddArchive->GetID(), L"m.txt", VQAcc::kAcc7Z)),
              L"/media/user/DISC/A/back\\slash/p.7z\\m.txt");
    std::wstring path;
    VQAcc::CAccessorPtr accessor;
    EXPECT_EQ(GetISPhysicalPathChecked(member, &accessor, path), E_FAIL);
    EXPECT_EQ(accessor, nullptr);

    EXPECT_FALSE(HasDirectAccessorUpChain(member, false));
    EXPECT_TRUE(HasDirectAccessorUpChain(member, true));
    EXPECT_TRUE(HasDirectAccessorUpChain(file, false));
    EXPECT_FALSE(HasDirectAccessorUpChain(root, true));
}

TEST_F(ISAccessTest, AccessorCodesComeFromTheNearestCarrier)
{
    std::wstring code;
    ASSERT_TRUE(FindISAccessorCode(file, code));
    EXPECT_EQ(code, VQAcc::kAccFS);
    CVQISPtr owner;
    ASSERT_TRUE(FindISAccessorOwner(file, owner));
    EXPECT_EQ(owner, disc);
    auto stray = tree.Add(0, L"x");
    EXPECT_FALSE(FindISAccessorCode(stray, code));

    VQAcc::CAccessorPtr accessor;
    EXPECT_FALSE(VQAcc::CAccessorFactory::Instance().CreateAccessor(L"AccNone", file, accessor));
    EXPECT_FALSE(VQAcc::CAccessorFactory::Instance().CreateAccessor(L"accfs", file, accessor));

    auto storage = std::make_shared<CISPDTestDouble>(L"DrvFSFile", std::vector<std::pair<std::wstring, std::uint32_t>>{});
    storage->level = kISPDLevelStorage;
    file->AddISPD(storage);
    EXPECT_TRUE(IsISDirectFile(file));
    EXPECT_FALSE(IsISDirectFile(b));
}

TEST_F(ISAccessTest, CatalogPathsNameTheAncestorsBelowTheRoot)
{
    EXPECT_EQ(GetISCatalogLocation(file), L"\\My disc\\A\\B\\");
    EXPECT_EQ(GetISCatalogPath(file), L"\\My disc\\A\\B\\file.txt");
    EXPECT_EQ(GetISCatalogLocation(disc), L"\\");
    EXPECT_EQ(GetISCatalogPath(disc), L"\\My disc");
    EXPECT_EQ(GetISCatalogLocation(root), L"");
    EXPECT_EQ(GetISCatalogPath(root), L"");
    // Shown to the user with "/"; a name holding a backslash keeps it.
    auto odd = tree.Add(b->GetID(), L"x\\y");
    EXPECT_EQ(GetISCatalogLocation(file, kShownCatalogSeparator), L"/My disc/A/B/");
    EXPECT_EQ(GetISCatalogPath(odd, kShownCatalogSeparator), L"/My disc/A/B/x\\y");
    EXPECT_EQ(GetISCatalogLocation(disc, kShownCatalogSeparator), L"/");
    EXPECT_EQ(GetISCatalogPath(root, kShownCatalogSeparator), L"");

    std::wstring relative;
    ASSERT_TRUE(GetISRelativePath(a, file, relative));
    EXPECT_EQ(relative, L"B\\file.txt");
    ASSERT_TRUE(GetISRelativePath(file, file, relative));
    EXPECT_EQ(relative, L"");
    EXPECT_FALSE(GetISRelativePath(file, a, relative));

    CVQISPtr found;
    for (const wchar_t* path : {L"A\\\\B\\FILE.TXT", L"\\A\\B\\file.txt", L" A \\B\\file.txt "}) {
        found.reset();
        ASSERT_TRUE(FindISByCatalogPath(*tree.module, disc->GetID(), path, &found)) << path;
        EXPECT_EQ(found, file);
    }
    ASSERT_TRUE(FindISByCatalogPath(*tree.module, disc->GetID(), L"", &found));
    EXPECT_EQ(found, disc);
    EXPECT_FALSE(FindISByCatalogPath(*tree.module, disc->GetID(), L"A\\C", &found));
    EXPECT_FALSE(FindISByCatalogPath(*tree.module, 999, L"A", &found));
}

TEST_F(ISAccessTest, WalksStopOnACycle)
{
    auto loopA = tree.Add(0, L"x", nullptr);
    auto loopB = tree.Add(loopA->GetID(), L"y");
    loopA->SetParentID(loopB->GetID());
    std::wstring code;
    EXPECT_FALSE(FindISAccessorCode(loopB, code));
    EXPECT_EQ(PathOf(loopB, E_FAIL), L"<untouched>");
    GetISCatalogLocation(loopB); // ends, whatever it built
    std::wstring relative;
    EXPECT_FALSE(GetISRelativePath(root, loopB, relative));
}

} // namespace
