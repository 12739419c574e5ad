/*
 * Checks how the active profile applies a profile's service lists to the registered objects.
 * Selecting a space hands the options of that space's entries to the objects' current sets, and
 * the selected list then decides whether an object takes part. The profile is shared between the
 * test and the active profile, so entries can be changed directly and the next answer has to
 * reflect them. Options live in objects outside the fixture, which is why they are reset both
 * before and after each test.
 */
#include "scan/profiles/CActiveProfile.h"

#include "core/archive/CVQPropSetImpl.h"
#include "testsupport/model/CScanSvcTestDouble.h"
#include "testsupport/scan/ProfileTestObjects.h"

#include <gtest/gtest.h>

using namespace VQScan;

namespace {

SServiceEntry Entry(const std::wstring& name, bool enabled, LONG option)
{
    auto options = std::make_shared<CVQPropSetImpl>();
    // The option goes under id 1, and each entry in SetUp uses a different value, so a value read
    // back tells which entry it came from.
    options->SetValue(1, PropValue(option));
    return SServiceEntry{name, 0x0100, enabled, options};
}

class ActiveProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        proftest::RegisterProfileTestObjects();
        proftest::ResetOptions();
        profile->AddServiceEntry({}, Entry(L"SS_CDA", true, 1));
        profile->AddServiceEntry({}, Entry(L"SS_DescRtrv", true, 2));
        profile->AddServiceEntry({}, Entry(L"SS_NotRegistered", true, 3));
        // This space repeats two names of the default list with other options and switches, so a
        // mix-up of the lists shows in the results.
        profile->AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_CDA", false, 4));
        profile->AddServiceEntry(L"ISPDSpaceCDA", Entry(L"DrvFSFile", false, 5));
        profile->AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_DescRtrv", true, 6));
    }
    void TearDown() override { proftest::ResetOptions(); }

    // Has to stay above the active profile, whose initialiser uses this pointer.
    std::shared_ptr<CProfile> profile = std::make_shared<CProfile>();
    CActiveProfile active{profile};
};

TEST_F(ActiveProfile, SelectingASpaceHandsItsOptionsToEnabledAndUnswitchableObjects)
{
    active.SelectSpace({});
    EXPECT_TRUE(active.IsSpaceSelected());
    EXPECT_EQ(proftest::CurrentOption(L"SS_CDA"), 1);
    EXPECT_EQ(proftest::CurrentOption(L"SS_DescRtrv"), 2);

    active.SelectSpace(L"ISPDSpaceCDA");
    EXPECT_EQ(active.GetSpaceName(), L"ISPDSpaceCDA");
    EXPECT_EQ(profile->GetSelectedSpace(), L"ISPDSpaceCDA");
    EXPECT_EQ(proftest::CurrentOption(L"SS_CDA"), 1);    // disabled: keeps what it had
    EXPECT_EQ(proftest::CurrentOption(L"DrvFSFile"), 5); // cannot be switched off: takes them
    EXPECT_EQ(proftest::CurrentOption(L"SS_DescRtrv"), 6);
    // Options reach the current sets only, never the defaults.
    EXPECT_EQ(proftest::DefaultOption(L"SS_DescRtrv"), 10);
    // The entry handed over 5 above, yet the default still reads 10.
    EXPECT_EQ(proftest::DefaultOption(L"DrvFSFile"), 10);
}

TEST_F(ActiveProfile, WhetherAnObjectTakesPartDependsOnTheSelectedList)
{
    struct Case {
        const wchar_t* space;
        const wchar_t* object;
        bool enabled;
    } cases[] = {
        {L"", L"SS_CDA", true},
        {L"ISPDSpaceCDA", L"SS_CDA", false},
        {L"ISPDSpaceFS", L"SS_CDA", true},        // no list of its own: the default list
        {L"ISPDSpaceCDA", L"DrvFSFile", true},    // not switchable, whatever the entry says
        {L"ISPDSpaceCDA", L"SS_CRC", true},       // no entry
        {L"ISPDSpaceCDA", L"SS_DescRtrv", true},
    };
    for (const Case& c : cases) {
        // The names are plain ASCII, so narrowing them character by character loses nothing in the
        // trace.
        SCOPED_TRACE(std::string(c.space, c.space + wcslen(c.space)) + " " +
                     std::string(c.object, c.object + wcslen(c.object)));
        active.SelectSpace(c.space);
        EXPECT_EQ(active.IsCoreObjectEnabled(*proftest::Object(c.object)), c.enabled);
    }
    // An object without the switchable property at all.
    CPlainScanSvcTestDouble plain(L"SS_CDA", 0x0100);
    plain.GetProps(); // its sets exist, with 60002 false
    active.SelectSpace(L"ISPDSpaceCDA");
    // The selected list has a disabled entry under this very name, but an object that cannot be
    // switched takes part regardless.
    EXPECT_TRUE(active.IsCoreObjectEnabled(plain));
}

TEST_F(ActiveProfile, AnAnswerFollowsChangesOfTheProfileMadeAfterIt)
{
    active.SelectSpace(L"ISPDSpaceCDA");
    const auto cda = proftest::Object(L"SS_CDA");
    EXPECT_FALSE(active.IsCoreObjectEnabled(*cda));
    EXPECT_FALSE(active.IsCoreObjectEnabled(*cda)); // asked again: the same
    // Adding an entry under an existing space and name replaces the old one: a single removal
    // further down leaves no entry.
    profile->AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_CDA", true, 7));
    EXPECT_TRUE(active.IsCoreObjectEnabled(*cda));
    profile->AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_CDA", false, 8));
    EXPECT_FALSE(active.IsCoreObjectEnabled(*cda));
    profile->RemoveServiceEntry(L"ISPDSpaceCDA", L"SS_CDA");
    EXPECT_TRUE(active.IsCoreObjectEnabled(*cda)); // no entry left
    profile->AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_CDA", false, 9));
    profile->SelectSpace({}); // selected behind the active profile's back
    // The default list enables this object while the list selected before disables it, so an
    // answer kept from the earlier space would be false here.
    EXPECT_TRUE(active.IsCoreObjectEnabled(*cda));
}

} // namespace
