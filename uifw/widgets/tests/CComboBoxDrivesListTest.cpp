// The drives combo: one entry per drive root of the device's list, in its order, with the
// entry's index as item data; a refresh keeps the selected drive, and when that drive has
// gone the selection stays at its index, clamped to the new list.

#include "uifw/widgets/combos/CComboBoxDrivesList.h"

#include "platform/drives/CDriveDeviceI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RKUIMFC::CComboBoxDrivesList;

namespace {

// A device that only lists drives.
class CListedDrives : public qbdrv::CDriveDeviceI {
public:
    // Open to the tests, which replace it between two refreshes to imitate drives coming and
    // going.
    std::vector<std::wstring> roots;

    // The interface demands these overrides; they give fixed answers, and only ListDrives()
    // depends on the roots a test has set.
    bool GetRootOf(const std::wstring&, std::wstring&) override { return false; }
    bool GetDeviceClass(const std::wstring&, qbdrv::EDeviceClass&) override { return false; }
    bool GetCurrentProfile(const std::wstring&, WORD&) override { return false; }
    UINT GetSystemDriveType(const std::wstring&) override { return DRIVE_FIXED; }
    qbdrv::EMediumState CheckMedium(const std::wstring&) override { return qbdrv::EMediumState::Present; }
    bool Eject(const std::wstring&) override { return false; }
    std::vector<qbdrv::SDriveRoot> ListDrives() override
    {
        // Built anew from roots on each call and in the same order, which is what lets the tests
        // predict indexes.
        std::vector<qbdrv::SDriveRoot> drives;
        for (const auto& r : roots)
            drives.push_back({r, DRIVE_FIXED});
        return drives;
    }
};

TEST(CComboBoxDrivesListTest, ListsTheDrivesInOrderWithTheirIndexAsData)
{
    CListedDrives device;
    device.roots = {L"/", L"/media/u/DISC/", L"/mnt/data/"};
    // The combo is given a plain pointer to the device. Declaring the device first makes it
    // outlive the combo, since locals are destroyed in reverse order.
    CComboBoxDrivesList combo(nullptr, &device);
    combo.Initialize();
    combo.RefreshDrives();
    ASSERT_EQ(combo.count(), 3);
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemData(i).toInt(), i);
    EXPECT_EQ(combo.itemText(2), "/mnt/data") << "a folder that is no mount point shows its path";
    EXPECT_EQ(combo.GetSelectedDrive(), L"/") << "the first drive at first";
    // Integer division: 100 / 16 gives 6 visible rows.
    EXPECT_EQ(combo.maxVisibleItems(), 100 / 16);

    // The lookup ignores case, but the selected drive is then reported in the device's own
    // spelling, not the caller's.
    EXPECT_TRUE(combo.SelectDrive(L"/MEDIA/U/disc/")) << "ignoring case";
    EXPECT_EQ(combo.GetSelectedDrive(), L"/media/u/DISC/");
    EXPECT_FALSE(combo.SelectDrive(L"/media/other/"));
    EXPECT_EQ(combo.GetSelectedDrive(), L"/media/u/DISC/") << "a failed select changes nothing";

    // Index -1 is Qt's "no current item"; the selected drive is then an empty string, not the last
    // one chosen.
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.GetSelectedDrive(), L"");
}

TEST(CComboBoxDrivesListTest, ExactCaseWinsOverACaseBlindMatch)
{
    // The roots differ only in case, and the wanted one comes second. A single pass ignoring case
    // would stop at index 0, so an exact match has to be looked for across the whole list first.
    // The refresh must restore the selection by the same rule, or it would jump to the other
    // folder.
    CListedDrives device;
    device.roots = {L"/media/u/a/", L"/media/u/A/"};
    CComboBoxDrivesList combo(nullptr, &device);
    combo.RefreshDrives();
    ASSERT_TRUE(combo.SelectDrive(L"/media/u/A/"));
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.RefreshDrives();
    EXPECT_EQ(combo.GetSelectedDrive(), L"/media/u/A/");
}

TEST(CComboBoxDrivesListTest, RefreshKeepsTheDriveOrClampsItsIndex)
{
    struct SCase {
        const char* name;
        std::vector<std::wstring> after;
        std::wstring selected;  // before: /c/ at index 2 of /a/ /b/ /c/ /d/
        int index;
    };
    // Before the second refresh /c/ is at index 2. In the first row it is found again at 1. In the
    // second it is gone and index 2 now holds /d/. In the third only indexes 0 and 1 are left, so
    // 2 is clamped to 1. An empty list leaves -1 and no drive.
    const SCase cases[] = {
        {"still there, moved up", {L"/b/", L"/c/", L"/d/"}, L"/c/", 1},
        {"gone, its index kept", {L"/a/", L"/b/", L"/d/"}, L"/d/", 2},
        {"gone, index clamped to the last", {L"/a/", L"/b/"}, L"/b/", 1},
        {"every drive gone", {}, L"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device and combo for each row, so no selection carries over from the row before.
        CListedDrives device;
        device.roots = {L"/a/", L"/b/", L"/c/", L"/d/"};
        CComboBoxDrivesList combo(nullptr, &device);
        combo.RefreshDrives();
        ASSERT_TRUE(combo.SelectDrive(L"/c/"));
        // The combo learns of the new roots through the second RefreshDrives(), by which time it
        // must have remembered both the old drive and its index.
        device.roots = c.after;
        combo.RefreshDrives();
        EXPECT_EQ(combo.count(), static_cast<int>(c.after.size()));
        EXPECT_EQ(combo.GetSelectedDrive(), c.selected);
        EXPECT_EQ(combo.currentIndex(), c.index);
    }
}

}  // namespace
