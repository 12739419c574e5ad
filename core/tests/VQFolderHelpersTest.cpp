/*
 * Checks deletion of folder trees and the temporary folder object on real files. The cases cover
 * missing write permission, symbolic links and the object's ownership: it removes its folder when
 * a new one is created or when it is destroyed.
 */
#include "core/storage/CVQTempFolder.h"
#include "core/storage/VQFolderHelpers.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(DeleteFolderTree, DeletesNestedAndReadOnlyContent)
{
    ScopedTempDir dir;
    dir.Write("t/a/b/c.txt", "1");
    dir.Write("t/a/d.txt", "2");
    dir.Write("t/e", "3");
    // Without write permission on b its entry c.txt cannot normally be removed, so deletion has to
    // cope with the folder's mode as well as the file's.
    fs::permissions(dir.Path() / "t/a/b", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(dir.Path() / "t/e", fs::perms::owner_read);
    EXPECT_TRUE(DeleteFolderTree(dir.WPath("t")));
    EXPECT_FALSE(fs::exists(dir.Path() / "t"));
    EXPECT_FALSE(DeleteFolderTree(dir.WPath("t")));
}

TEST(DeleteFolderTree, NeverFollowsSymbolicLinks)
{
    ScopedTempDir dir, outside;
    outside.Write("sub/precious", "keep");
    dir.Write("t/f", "");
    // Links to a folder and to a file inside the tree: both must be removed as links, leaving what
    // they point to.
    fs::create_directory_symlink(outside.Path(), dir.Path() / "t/dirlink");
    fs::create_symlink(outside.Path() / "sub/precious", dir.Path() / "t/filelink");
    fs::create_directory_symlink(outside.Path() / "sub", dir.Path() / "toplink");

    EXPECT_TRUE(DeleteFolderTree(dir.WPath("t")));
    EXPECT_FALSE(fs::exists(dir.Path() / "t"));
    // A link given as the folder itself goes, its target stays.
    EXPECT_TRUE(DeleteFolderTree(dir.WPath("toplink")));
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "toplink"));
    EXPECT_EQ("keep", ScopedTempDir::Read(outside.Path() / "sub/precious"));
}

TEST(CVQTempFolder, CreatesPrivateFolderAndDeletesItWhenReplacedOrDestroyed)
{
    ScopedTempDir base;
    std::wstring first, second;
    {
        CVQTempFolder temp;
        EXPECT_TRUE(temp.GetPath().empty());
        ASSERT_TRUE(temp.Create(base.WPath(), L"RK7ZDrvTemp"));
        first = temp.GetPath();
        const fs::path p(qbwin::WideToUtf8(first));
        ASSERT_TRUE(fs::is_directory(p));
        EXPECT_EQ(0, p.filename().string().rfind("RK7ZDrvTemp", 0));
        struct stat st {};
        ASSERT_EQ(0, ::stat(p.c_str(), &st));
        // Access for the owner alone, with no bits for group or others.
        EXPECT_EQ(0700u, st.st_mode & 0777);
        // Puts content into the folder, so the second Create has to remove a whole tree.
        base.Write(p.filename().string() + "/x/y", "extracted");

        ASSERT_TRUE(temp.Create(base.WPath(), L"RK7ZDrvTemp"));
        second = temp.GetPath();
        EXPECT_NE(first, second);
        EXPECT_FALSE(fs::exists(qbwin::WideToUtf8(first)));
        EXPECT_TRUE(temp.IsOwned());
    }
    EXPECT_FALSE(fs::exists(qbwin::WideToUtf8(second)));
    CVQTempFolder bad;
    // Create does not build missing parents; it reports failure.
    EXPECT_FALSE(bad.Create(base.WPath("missing/deeper"), L"x"));
}

} // namespace
