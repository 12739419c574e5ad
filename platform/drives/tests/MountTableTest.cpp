/*
 * Checks the parsing of mountinfo text, the search for the mount that holds a path, and the
 * comparison of two tables. The input is text written in the tests, so no real mount is read. The
 * search and comparison tests build their tables with ParseMountInfo too, so a parser fault can
 * make them fail as well.
 */
#include "platform/drives/MountChanges.h"
#include "platform/drives/MountTable.h"

#include <gtest/gtest.h>

using qbdrv::ParseMountInfo;

// Between the mount options and the "-" stand any number of optional fields: one in the first
// line, two in the second, none in the third. The file system type and source must therefore be
// found from the "-", not from a fixed column.
TEST(MountTable, ParsesFieldsEscapesAndOptionalFields)
{
    const std::string text =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "40 22 11:0 / /media/user/MY\\040DISC ro,nosuid master:7 shared:9 - iso9660 /dev/sr0 ro\n"
        "41 22 0:50 / /mnt/nas rw - nfs4 server:/export rw,vers=4.2\n"
        "42 22 8:17 /sub/dir /srv/bind rw - vfat /dev/sdb1 rw\n"
        "43 22 0:51 / /home/user/tab\\011and\\134slash/ rw - tmpfs tmpfs rw\n";
    const auto t = ParseMountInfo(text);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].mountPoint, "/");
    EXPECT_EQ(t[0].fsType, "ext4");
    EXPECT_EQ(t[0].source, "/dev/sda2");
    // The text holds \040, the octal code of a blank (4 * 8 = 32).
    EXPECT_EQ(t[1].mountPoint, "/media/user/MY DISC");
    EXPECT_EQ(t[1].fsType, "iso9660");
    EXPECT_EQ(t[1].source, "/dev/sr0");
    EXPECT_EQ(t[2].source, "server:/export");
    // The root field is the folder of the file system that is mounted; other than "/" it marks a
    // mount of a part.
    EXPECT_EQ(t[3].root, "/sub/dir");
    // \011 is a tab and \134 a backslash. The closing slash of the mount point is dropped.
    EXPECT_EQ(t[4].mountPoint, "/home/user/tab\tand\\slash");
}

// A bad line is skipped by itself and does not end the parse: the good line comes after three bad
// ones, and the last one kept follows four more. The zero bytes at the end are built with a length
// because a plain literal would stop at the first of them.
TEST(MountTable, SkipsMalformedLinesAndCapsTheTable)
{
    const std::string text = std::string("garbage\n\n") + "1 2 3 4\n" +
                             "10 1 8:1 / /ok rw - ext4 /dev/sda1 rw\n" +
                             "11 1 8:1 / /nosep rw ext4 /dev/sda1 rw x y z\n" +     // no "-"
                             "12 1 81 / /badmajor rw - ext4 /dev/sda1 rw\n" +      // no major:minor
                             "13 1 8:1 / relative rw - ext4 /dev/sda1 rw\n" +      // not absolute
                             "14 1 8:1 / /short rw - ext4\n" +                     // no source
                             "15 1 8:1 / /bad\\9escape rw - ext4 /dev/x\\ rw\n" + // broken escapes kept
                             std::string(3, '\0') + "\n";
    const auto t = ParseMountInfo(text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].mountPoint, "/ok");
    // 9 is no octal digit, so \9 stays as written, and so does the lone backslash at the end of
    // the source.
    EXPECT_EQ(t[1].mountPoint, "/bad\\9escape");
    EXPECT_EQ(t[1].source, "/dev/x\\");

    std::string many;
    for (int i = 0; i < 50; ++i)
        many += "1 1 8:1 / /m" + std::to_string(i) + " rw - ext4 /dev/sda1 rw\n";
    // 50 valid lines against a limit of 10: the table stops at the limit instead of failing.
    EXPECT_EQ(ParseMountInfo(many, 10).size(), 10u);
}

// The longest mount point wins, but only if it matches whole folder names. /media/disc20/x begins
// with the text /media/disc2, yet the next character is 0 and not a slash, so it falls back to
// "/". Of two mounts at the same place the later line wins, as it covers the earlier one.
TEST(MountTable, FindsTheMountPointHoldingAPath)
{
    const auto t = ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                  "2 1 8:2 / /media/disc rw - iso9660 /dev/sr0 ro\n"
                                  "3 1 8:3 / /media/disc2 rw - vfat /dev/sdb1 rw\n"
                                  "4 1 8:4 / /media/disc rw - udf /dev/sr1 ro\n");
    struct Case {
        const char* path;
        const char* source;
    } cases[] = {
        {"/media/disc/a/b.txt", "/dev/sr1"}, // the later of two stacked mounts
        {"/media/disc/", "/dev/sr1"},
        {"/media/disc2", "/dev/sdb1"},
        {"/media/disc20/x", "/dev/sda1"}, // a name that only starts like a mount point
        {"/", "/dev/sda1"},
    };
    for (const auto& c : cases) {
        const auto* e = qbdrv::FindMountFor(t, c.path);
        ASSERT_NE(e, nullptr) << c.path;
        EXPECT_EQ(e->source, c.source) << c.path;
    }
    EXPECT_EQ(qbdrv::FindMountFor({}, "/x"), nullptr);
}

TEST(MountTable, ComparingTwoTablesGivesTheMountsThatCameAndWent)
{
    // The two /tmp lines differ only in their mount id, so the comparison must count equal mounts
    // and not just note that one is there.
    const auto before = ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                       "2 1 11:0 / /media/disc ro - iso9660 /dev/sr0 ro\n"
                                       "3 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
                                       "4 1 0:40 / /tmp rw - tmpfs tmpfs rw\n"
                                       "5 1 0:40 / /tmp rw - tmpfs tmpfs rw\n");
    // Ids take no part in the comparison, as the first case shows. A mount point whose device
    // changed counts as both removed and arrived. When one of the two /tmp mounts goes, exactly
    // one removal is reported, which a comparison of plain sets would miss.
    struct Case {
        const char* name;
        std::string after;
        std::vector<std::string> arrived;
        std::vector<std::string> removed;
    } cases[] = {
        {"the same mounts, other ids",
         "9 0 8:1 / / rw - ext4 /dev/sda1 rw\n7 9 11:0 / /media/disc ro - iso9660 /dev/sr0 ro\n"
         "8 9 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n6 9 0:40 / /tmp rw - tmpfs tmpfs rw\n"
         "5 9 0:40 / /tmp rw - tmpfs tmpfs rw\n",
         {},
         {}},
        {"a disc taken out, another stick in",
         "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n3 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
         "4 1 0:40 / /tmp rw - tmpfs tmpfs rw\n5 1 0:40 / /tmp rw - tmpfs tmpfs rw\n"
         "6 1 8:33 / /media/other rw - exfat /dev/sdc1 rw\n",
         {"/media/other"},
         {"/media/disc"}},
        {"the stick at the same place from another device",
         "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 11:0 / /media/disc ro - iso9660 /dev/sr0 ro\n"
         "3 1 8:33 / /media/stick rw - vfat /dev/sdc1 rw\n4 1 0:40 / /tmp rw - tmpfs tmpfs rw\n"
         "5 1 0:40 / /tmp rw - tmpfs tmpfs rw\n",
         {"/media/stick"},
         {"/media/stick"}},
        {"one of two stacked mounts gone",
         "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 11:0 / /media/disc ro - iso9660 /dev/sr0 ro\n"
         "3 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n4 1 0:40 / /tmp rw - tmpfs tmpfs rw\n",
         {},
         {"/tmp"}},
    };
    // Reduces the entries to their mount points, keeping order and repeats.
    const auto points = [](const std::vector<qbdrv::SMountEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.mountPoint);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qbdrv::SMountChanges changes = qbdrv::CompareMountTables(before, ParseMountInfo(c.after));
        EXPECT_EQ(points(changes.arrived), c.arrived);
        EXPECT_EQ(points(changes.removed), c.removed);
        EXPECT_EQ(changes.Empty(), c.arrived.empty() && c.removed.empty());
    }
}
