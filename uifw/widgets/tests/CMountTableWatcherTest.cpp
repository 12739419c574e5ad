// The mount watcher over a mount table of the test's own: a rewritten table signals the
// mounts that came and went, once.

#include "uifw/widgets/drives/CMountTableWatcher.h"

#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(MountTableWatcher, SignalsTheMountsThatCameAndWentOnce)
{
    ScopedTempDir dir;
    const std::string table = (dir.Path() / "mountinfo").string();
    const std::string root = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
    const std::string disc = "2 1 11:0 / /media/disc ro - iso9660 /dev/sr0 ro\n";
    // The temporary stream is closed at the end of the statement, so the table is complete on disk
    // before the watcher reads it.
    std::ofstream(table) << root << disc;
    // Created once the table exists: the mounts already in it are the starting point, and the
    // first Check reports nothing.
    RKUIMFC::CMountTableWatcher watcher(nullptr, table);
    std::vector<qbdrv::SMountChanges> signalled;
    QObject::connect(&watcher, &RKUIMFC::CMountTableWatcher::MountsChanged,
                     [&](const qbdrv::SMountChanges& changes) { signalled.push_back(changes); });

    watcher.Check();
    EXPECT_TRUE(signalled.empty());

    // Opening the stream truncates the file, so the disc's line goes as the stick's comes.
    std::ofstream(table) << root << "3 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n";
    watcher.Check();
    // The table is unchanged since the last Check, so no second signal may follow.
    watcher.Check();
    ASSERT_EQ(signalled.size(), 1u);
    ASSERT_EQ(signalled[0].arrived.size(), 1u);
    EXPECT_EQ(signalled[0].arrived[0].mountPoint, "/media/stick");
    ASSERT_EQ(signalled[0].removed.size(), 1u);
    EXPECT_EQ(signalled[0].removed[0].mountPoint, "/media/disc");
}

} // namespace
