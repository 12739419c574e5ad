#include "model/origins/CVQVolumeServiceSystemImpl.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The machine's own drives: whatever this machine has, a path lies below one of its
// drive roots and that root is among the listed drives.
TEST(CVQVolumeServiceSystemImpl, APathLiesBelowOneOfTheListedDriveRoots)
{
    ScopedTempDir dir;
    CVQVolumeServiceSystemImpl service;
    const std::wstring path = dir.WPath();
    std::wstring root;
    ASSERT_TRUE(service.GetRootOf(path, root));
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.back(), L'/');
    EXPECT_EQ(path.compare(0, root.size() - 1, root, 0, root.size() - 1), 0) << root;

    std::vector<std::wstring> drives;
    service.GetLogicalDriveList(false, 0, drives);
    EXPECT_NE(std::find(drives.begin(), drives.end(), root), drives.end());
    EXPECT_FALSE(service.GetRootOf(L"relative/path", root) && root == L"relative/");
}

} // namespace
