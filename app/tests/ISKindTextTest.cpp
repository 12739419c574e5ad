// The kind text of items below the disc collection and the bookmark folders of a real
// catalogue.

#include "app/core/VQISKindText.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/vfolders/UserItems.h"
#include "core/archive/VQArchive.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/attributes/CVQISAttrBLOB.h"
#include "model/item/CVQISImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

class ISKindTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>())); }

    void SetUp() override
    {
        ASSERT_EQ(CVQCatalog::CreateNew(dir.WPath("kinds.vqdb"), catalog), S_OK);
        ASSERT_EQ(catalog->LoadModule(GUID_CM_ISBkmFolders), S_OK);
    }
    void TearDown() override
    {
        if (catalog)
            catalog->Close();
    }

    CVQISPtr Root(UINT kind)
    {
        CVQISPtr root;
        EXPECT_EQ(catalog->GetISModule()->GetRootIS(kind, root), S_OK);
        return root;
    }
    static CVQISPtr Folder(const CVQISPtr& parent, const wchar_t* name)
    {
        CVQISPtr folder;
        EXPECT_EQ(AddVirtualFolderIS(name, parent, &folder), S_OK);
        return folder;
    }
    // The item becomes the top of a scan of a medium of that drive kind.
    static void GiveOrigin(const CVQISPtr& item, DWORD driveKind)
    {
        std::vector<BYTE> buffer;
        std::size_t size = 0;
        SaveBufSerializable(CVQInfOriginFSImpl(0x1234ABCD, driveKind, L"/media/disc/", L"DISC"), buffer, size);
        auto record = std::make_shared<CVQISAttrBLOB>(L"SDAInfOr");
        record->SetData(buffer.data(), static_cast<std::uint32_t>(size));
        auto impl = std::dynamic_pointer_cast<CVQISImpl>(item);
        ASSERT_TRUE(impl);
        ASSERT_TRUE(impl->PutAttribute(record));
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQCatalog> catalog;
};

TEST_F(ISKindTextTest, ByTheRootAboveAndTheItemsOwnOrigin)
{
    const CVQISPtr medium = Folder(Root(CVQCatalog::kRootKindDiscs), L"medium");
    GiveOrigin(medium, 5);
    const CVQISPtr inside = Folder(medium, L"inside");
    const CVQISPtr bookmark = Folder(Folder(Root(VQBkmFolders::kRootKindBookmarks), L"saved"), L"deeper");
    CVQISPtr detached;
    ASSERT_EQ(catalog->GetISModule()->CreateIS(detached), S_OK);

    const std::pair<CVQISPtr, std::wstring> cases[] = {
        {medium, L"Compact disc"},   // the drive kind of its own origin
        {inside, L"Virtual folder"}, // the origin of an ancestor does not count: the type name
        {bookmark, L"Bookmark"},     // anywhere below the bookmark folders
        {detached, L""},             // below no root
        {nullptr, L""},
    };
    for (const auto& [item, text] : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(text));
        EXPECT_EQ(GetISKindText(item), text);
    }
}

} // namespace
