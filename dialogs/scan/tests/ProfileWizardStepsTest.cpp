// The new-profile wizard's steps without its pages: where Next and Back lead at each level,
// what the first page's answer switches, and the archive and document lists of the others.

#include "dialogs/scan/wizard/ProfileWizardSteps.h"

#include "core/errors/VQError.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "dialogs/scan/tests/WizardTestObjects.h"
#include "testsupport/scan/ProfileTestObjects.h"

#include <gtest/gtest.h>

namespace {

using namespace QBUI::ProfWiz;

// Drives the wizard's logic as free functions over a profile, without creating any page. One level
// from 0 to 2 decides both the page order and which drivers and services are on, while further
// functions turn ticked lists into the extension and mask strings kept as options. The level
// functions write to the default list and to the lists of the separate spaces, so the checks look
// at both. Enabled reads the outcome back from the collection of switchable objects.
class ProfileWizardSteps : public proftest::ProfileTest {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base one of the same name, so the base set-up has to be
        // called explicitly before the wizard's drivers are added.
        proftest::ProfileTest::SetUpTestSuite();
        wiztest::RegisterWizardDrivers();
    }

    // The switchable objects that are on in the default list.
    std::vector<std::wstring> Enabled(LONG kind)
    {
        std::vector<std::wstring> names;
        // The collection spans several kinds of object, so GetAt reports the kind along with the
        // object and the loop filters on it.
        const CCoreObjectsCol objects(CCoreObjectsCol::kSwitchable);
        for (std::size_t i = 0; i < objects.GetCount(); ++i) {
            CVQCoreObjectPtr object;
            LONG objectKind = 0;
            objects.GetAt(i, object, objectKind);
            // The kind is tested first, so the profile is consulted just for objects of the wanted
            // kind. The names keep the collection's order, which the level 0 test compares
            // exactly.
            if (objectKind == kind && IsObjectEnabled(profile, object->GetName(), {}))
                names.push_back(object->GetName());
        }
        return names;
    }

    VQScan::CProfile profile;
};

TEST_F(ProfileWizardSteps, NextAndBackFollowTheLevelOfItemKinds)
{
    // A next or back of 0 means there is no page that way. At level 1 the path is item kinds,
    // formats, review, and Back from review returns to formats; at level 0 review follows item
    // kinds directly, and at level 2 services and full text come in between.
    struct Case {
        UINT page;
        int level;
        UINT next;
        UINT back;
    } cases[] = {
        {kPageItemKinds, 0, kPageReview, 0},      {kPageItemKinds, 1, kPageFormats, 0},
        {kPageItemKinds, 2, kPageFormats, 0},     {kPageFormats, 1, kPageReview, kPageItemKinds},
        {kPageFormats, 2, kPageServices, kPageItemKinds}, {kPageServices, 2, kPageFullText, kPageFormats},
        {kPageFullText, 2, kPageReview, kPageServices},   {kPageReview, 0, 0, kPageItemKinds},
        {kPageReview, 1, 0, kPageFormats},        {kPageReview, 2, 0, kPageFullText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextPage(c.page, c.level), c.next) << c.page << " level " << c.level;
        EXPECT_EQ(BackPage(c.page, c.level), c.back) << c.page << " level " << c.level;
    }
}

// Files and folders only: the two file-system drivers stay on, every other switchable
// object goes off, and no space list keeps an entry of its own for any of them.
TEST_F(ProfileWizardSteps, LevelZeroLeavesOnlyTheFileSystemDrivers)
{
    // Each space gets an entry of its own first, so the zero counts below show removal and not
    // lists that were empty from the start.
    for (const wchar_t* space : kWizardSpaces)
        profile.AddServiceEntry(space, {L"DrvImg", 0x0100, true, nullptr});
    // One space also holds a service entry, since services have to be cleared from the spaces as
    // well as drivers.
    profile.AddServiceEntry(L"ISPDSpace7Z", {L"SS_DescRtrv", 0x0100, true, nullptr});
    ApplyItemKindsLevel(profile, 0);
    EXPECT_EQ(Enabled(CCoreObjectsCol::kDriver), (std::vector<std::wstring>{L"DrvFSGenericFile", L"DrvFSDirectory"}));
    EXPECT_TRUE(Enabled(CCoreObjectsCol::kScanSvc).empty());
    for (const wchar_t* space : kWizardSpaces) {
        // GetServiceCount works on the selected space, so the selection has to change before each
        // count.
        profile.SelectSpace(space);
        EXPECT_EQ(profile.GetServiceCount(), 0u) << space;
    }
    profile.SelectSpace({});
}

TEST_F(ProfileWizardSteps, LevelOneTurnsTheDriversButArchivesOnAndTheServicesOff)
{
    // Level 0 first switches the drivers off, so finding DrvImg on afterwards proves that level 1
    // turns drivers back on.
    ApplyItemKindsLevel(profile, 0);
    ApplyItemKindsLevel(profile, 1);
    const std::vector<std::wstring> drivers = Enabled(CCoreObjectsCol::kDriver);
    // 7Z is the archive driver. It is missing from the list at level 1, while DrvImg appears
    // exactly once.
    EXPECT_EQ(std::count(drivers.begin(), drivers.end(), L"7Z"), 0);
    EXPECT_EQ(std::count(drivers.begin(), drivers.end(), L"DrvImg"), 1);
    EXPECT_TRUE(Enabled(CCoreObjectsCol::kScanSvc).empty());
    ApplyItemKindsLevel(profile, 2);
    // The count is that of the switchable services registered for this suite, so registering
    // another one changes it.
    EXPECT_EQ(Enabled(CCoreObjectsCol::kScanSvc).size(), 5u);
}

TEST_F(ProfileWizardSteps, AnObjectThatCannotBeSwitchedIsAlwaysOnAndAnUnknownOneIsAnError)
{
    // The entry's flag says off, but this object is not switchable and the flag is therefore
    // ignored.
    profile.AddServiceEntry({}, {L"DrvFSFile", 0x0100, false, nullptr});
    EXPECT_TRUE(IsObjectEnabled(profile, L"DrvFSFile", {}));
    EXPECT_THROW(IsObjectEnabled(profile, L"NoSuchDriver", {}), CVQError);
    // Asking about an unknown name throws, while switching one is silently ignored.
    SetObjectEnabled(profile, L"NoSuchDriver", {}, false); // swallowed
    SetObjectEnabled(profile, L"DrvImg", L"ISPDSpace7Z", false);
    // The switch in one space does not spread: the same driver is still on in the default list.
    EXPECT_FALSE(IsObjectEnabled(profile, L"DrvImg", L"ISPDSpace7Z"));
    EXPECT_TRUE(IsObjectEnabled(profile, L"DrvImg", {}));
}

TEST_F(ProfileWizardSteps, ArchiveTypesFollowTheArchiveDriversExtensionList)
{
    // Positions in the tick vector match positions in ArchiveTypes, so names come out in that
    // table's order and not in the order of the list: .zip,.rar gives WinRar, then Zip.
    auto ticked = [](const std::wstring* list) {
        std::vector<std::wstring> names;
        const std::vector<bool> checked = CheckedArchiveTypes(list);
        for (std::size_t i = 0; i < checked.size(); ++i)
            if (checked[i])
                names.push_back(ArchiveTypes()[i].format);
        return names;
    };
    const std::wstring comma = L".zip,.rar";
    const std::wstring semicolon = L".zip;.rar";
    const std::wstring stars = L"*.7z *.ZIP";
    EXPECT_EQ(ticked(&comma), (std::vector<std::wstring>{L"WinRar", L"Zip"}));
    EXPECT_EQ(ticked(&semicolon), std::vector<std::wstring>{L"WinRar"}); // "zip;" is no extension
    EXPECT_EQ(ticked(&stars), std::vector<std::wstring>{L"7-Zip"});      // case counts
    // No list at all ticks every type, which is different from a list that matches nothing.
    EXPECT_EQ(ticked(nullptr).size(), ArchiveTypes().size());

    std::vector<bool> checked(ArchiveTypes().size(), false);
    EXPECT_EQ(ArchiveExtensionList(checked), L"");
    // Ticking the first and last types gives .7z,.zip: table order, joined by a comma without a
    // blank.
    checked.front() = checked.back() = true;
    EXPECT_EQ(ArchiveExtensionList(checked), L".7z,.zip");
    // Each mask is its extension with a star in front; the unticked .htm in the middle leaves no
    // gap or doubled comma.
    EXPECT_EQ(DocumentMasks({L".doc", L".htm", L".rtf"}, {true, false, true}), L"*.doc,*.rtf");

    // The driver had no entry in this profile before, so storing the option has to create one as
    // well as mark the profile modified.
    SetObjectOption(profile, L"7Z", {}, 1, ArchiveExtensionList(checked));
    EXPECT_TRUE(profile.IsModified());
    VQScan::SServiceEntry entry;
    ASSERT_TRUE(profile.FindServiceEntry(L"7Z", entry));
    std::wstring stored;
    ASSERT_TRUE(entry.options->GetValueString(1, stored));
    EXPECT_EQ(stored, L".7z,.zip");
}

} // namespace
