/*
 * Checks what the scan accessors answer, which paths count as drive roots, and which folder is
 * opened when a disc has moved. The suite registers the origin and accessor factories before its
 * first test, because the accessor factory is shared and refuses a code entered twice. Each test
 * then starts with its own volume double and item tree. Accessors come from the factory by code,
 * except where a test has to choose the path processor and so builds CAccessorFSImpl itself.
 */
#include "scan/accessors/CAccessorFSImpl.h"
#include "scan/accessors/ScanAccessors.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/CStrProcSubstDiscPathImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/storage/CVQStorageFSImpl.h"

#include <gtest/gtest.h>

namespace {

class ScanAccessorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static runs the registration once per process, even if the suite is set up again in
        // a repeated run; a second RegisterScanAccessors would throw CVQError.
        static const bool once = [] {
            RegisterInfOriginFactories();
            VQAcc::RegisterScanAccessors();
            return true;
        }();
        (void)once;
    }

    // Uses EXPECT because an ASSERT macro cannot be used in a function that returns a value. After
    // a failure the result may be null.
    VQAcc::CAccessorPtr Make(const wchar_t* code, const CVQISPtr& item)
    {
        VQAcc::CAccessorPtr accessor;
        EXPECT_TRUE(VQAcc::CAccessorFactory::Instance().CreateAccessor(code, item, accessor)) << code;
        return accessor;
    }

    std::shared_ptr<CVolumeServiceTestDouble> volumes = std::make_shared<CVolumeServiceTestDouble>();
    CISTreeTestBuilder tree;
};

TEST_F(ScanAccessorsTest, WhatEachAccessorAnswers)
{
    const struct {
        const wchar_t* code;
        bool hasSeparator;
        bool direct;
    } cases[] = {{VQAcc::kAccFS, true, true}, {VQAcc::kAccVirt, false, false}};
    auto item = tree.Add(0, L"x");
    for (const auto& c : cases) {
        VQAcc::CAccessorPtr accessor = Make(c.code, item);
        ASSERT_NE(accessor, nullptr);
        EXPECT_EQ(std::wstring(accessor->GetName()), c.code);
        EXPECT_EQ(accessor->GetVersion(), 0x0100);
        std::wstring separator;
        EXPECT_EQ(accessor->GetSeparator(separator), c.hasSeparator) << c.code;
        if (c.hasSeparator) {
            EXPECT_EQ(separator, L"/");
        }
        EXPECT_EQ(accessor->IsDirectMedium(), c.direct) << c.code;
    }
    std::shared_ptr<CVQStorageI> storage;
    EXPECT_EQ(Make(VQAcc::kAccVirt, item)->OpenParentStorage(storage), E_UNEXPECTED);
    // Each code is entered once.
    EXPECT_THROW(VQAcc::RegisterScanAccessors(), CVQError);
}

TEST_F(ScanAccessorsTest, DriveRootsAreSlashAndMountPoints)
{
    ScopedTempDir mount;
    volumes->SetDrive({mount.WPath(), L"DISC", 1});
    // A mount point counts with or without its closing slash; a folder below it, an empty path and
    // a relative path do not.
    const std::pair<std::wstring, bool> cases[] = {
        {L"/", true},
        {mount.WPath(), true},
        {mount.WPath() + L"/", true},
        {mount.WPath("sub"), false},
        {L"", false},
        {L"relative", false},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(VQAcc::IsDriveRootPath(path), root) << qbwin::WideToUtf8(path);
}

TEST_F(ScanAccessorsTest, TheSubstitutionMovesTheOpenedFolderToTheDiscsPresentPlace)
{
    ScopedTempDir then, now;
    volumes->SetDrive({then.WPath(), L"DISC", 1});
    volumes->SetDrive({now.WPath(), L"DISC", 1});
    now.Write("a/b.txt", "x");
    auto disc = tree.Add(0, L"", VQAcc::kAccFS);
    tree.SetOrigin(disc, CVQInfOriginFSImpl(1, 3, then.WPath() + L"/", L"DISC"));
    auto file = tree.Add(tree.Add(disc->GetID(), L"a")->GetID(), L"b.txt");

    // The stored parent path is then/a. It starts with the prefix then/, so it becomes now/a, the
    // only place where the folder exists.
    VQAcc::CAccessorFSImpl accessor(VQAcc::kAccFS, file,
                                    std::make_shared<VQAcc::CStrProcSubstDiscPathImpl>(then.WPath() + L"/", now.WPath() + L"/"));
    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(accessor.OpenParentStorage(storage), S_OK);
    std::wstring path;
    ASSERT_EQ(VQQueryInterface<CVQFSBindableStorageI>(storage, IID_CVQFSBindableStorageI)->GetFSPath(path), S_OK);
    EXPECT_EQ(path, now.WPath("a"));
    // Without it the stored place is asked, where "a" is not: not found, and not made.
    VQAcc::CAccessorFSImpl stored(VQAcc::kAccFS, file, nullptr);
    // The variable still holds the folder opened above, so the result code alone shows that this
    // call failed.
    EXPECT_EQ(stored.OpenParentStorage(storage), VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(then.Path() / "a"));
}

} // namespace
