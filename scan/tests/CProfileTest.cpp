/*
 * Exercises an in-memory profile: a default service list plus optional lists per space, where the
 * selected space decides which list the reading calls see. Tests build entries with Entry, put
 * them in a list by space name (an empty name means the default list) and read them back through
 * Names and OptionOf, so a check depends on the last SelectSpace. The last two tests cover
 * GetProfileServiceEntry, which looks in the profile first and falls back to the defaults of
 * registered objects.
 */
#include "scan/profiles/CProfile.h"
#include "scan/profiles/ProfileServiceEntry.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/errors/VQError.h"
#include "testsupport/scan/ProfileTestObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace VQScan;

namespace {

// Each call allocates its own option set, so two entries never share one by accident. The number
// goes under id 1, where OptionOf looks for it.
SServiceEntry Entry(const std::wstring& name, LONG option = 1, bool enabled = true)
{
    auto options = std::make_shared<CVQPropSetImpl>();
    options->SetValue(1, PropValue(option));
    return SServiceEntry{name, 0x0100, enabled, options};
}

std::vector<std::wstring> Names(const CProfile& profile)
{
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < profile.GetServiceCount(); ++i)
        names.push_back(profile.GetServiceAt(i).name);
    return names;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed lookup
// therefore continues, the null check on options prevents a crash, and the result stays -1.
LONG OptionOf(const CProfile& profile, const std::wstring& name)
{
    SServiceEntry entry;
    LONG value = -1;
    EXPECT_TRUE(profile.FindServiceEntry(name, entry));
    EXPECT_TRUE(entry.options && entry.options->GetValueInt(1, value));
    return value;
}

TEST(CProfile, ListsStaySortedByUtf16CodeUnitsWithOneEntryPerName)
{
    CProfile profile;
    // U+FF21 (fullwidth A) is one unit above every surrogate: it sorts after U+1F600,
    // although its code point is lower.
    for (const wchar_t* name : {L"SS_CRC", L"b", L"SS_CDA", L"\U0001F600", L"\uFF21", L"Z", L"7Z", L"SS_CRC"})
        profile.AddServiceEntry({}, Entry(name));
    // Eight names went in, but SS_CRC came twice, so seven remain. U+1F600 is the pair D83D DE00,
    // and D83D is below FF21; uppercase Z (5A) likewise precedes lowercase b (62).
    EXPECT_EQ(Names(profile),
              (std::vector<std::wstring>{L"7Z", L"SS_CDA", L"SS_CRC", L"Z", L"b", L"\U0001F600", L"\uFF21"}));

    // Adding an existing name replaces the stored options instead of being ignored: the count
    // stays at 7 while the option goes from 1 to 7.
    profile.AddServiceEntry({}, Entry(L"SS_CRC", 7));
    EXPECT_EQ(profile.GetServiceCount(), 7u);
    EXPECT_EQ(OptionOf(profile, L"SS_CRC"), 7);
    SServiceEntry entry;
    EXPECT_FALSE(profile.FindServiceEntry(L"ss_crc", entry));
    EXPECT_THROW(profile.GetServiceAt(7), std::out_of_range);
}

TEST(CProfile, SpaceListsReplaceTheDefaultListOnlyWhileSelected)
{
    CProfile profile;
    profile.AddServiceEntry({}, Entry(L"SS_CDA", 1));
    profile.AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_CDA", 2));
    profile.AddServiceEntry(L"ISPDSpaceCDA", Entry(L"SS_CRC", 3));
    ASSERT_EQ(profile.GetSpaceCount(), 1u);
    EXPECT_THROW(profile.GetSpaceAt(1), std::out_of_range);

    // Nothing is selected yet, so the default list answers although a space list already exists.
    EXPECT_EQ(Names(profile), std::vector<std::wstring>{L"SS_CDA"});
    profile.SelectSpace(L"ISPDSpaceCDA");
    EXPECT_EQ(OptionOf(profile, L"SS_CDA"), 2);
    EXPECT_EQ(profile.GetServiceCount(), 2u);
    // A selection that matches no list falls back to the default list, hence option 1 and not 2.
    profile.SelectSpace(L"ispdspacecda"); // block names are exact
    EXPECT_EQ(OptionOf(profile, L"SS_CDA"), 1);
    profile.SelectSpace({});
    EXPECT_EQ(OptionOf(profile, L"SS_CDA"), 1);

    // Removing from an unknown space must not create an empty list for it, because such a list
    // would then hide the default one when selected.
    profile.RemoveServiceEntry(L"NoSuchSpace", L"SS_CDA");
    EXPECT_FALSE(profile.HasSpace(L"NoSuchSpace"));
    profile.RemoveServiceEntry(L"ISPDSpaceCDA", L"SS_CDA");
    profile.SelectSpace(L"ISPDSpaceCDA");
    EXPECT_EQ(Names(profile), std::vector<std::wstring>{L"SS_CRC"});
}

TEST(CProfile, ModifiedFlagFollowsEditsButNotSelectionRemovalOrSpaceCopies)
{
    CProfile profile;
    EXPECT_FALSE(profile.IsModified());
    // None of these three calls changes the content of the default list, which is empty here, so
    // the flag must stay down.
    profile.SelectSpace(L"X");
    profile.CopyDefaultToSpace(L"X");
    profile.RemoveServiceEntry({}, L"none");
    EXPECT_FALSE(profile.IsModified());
    profile.AddServiceEntry({}, Entry(L"A"));
    EXPECT_TRUE(profile.IsModified());
    profile.ClearModified();
    profile.SetName(L"n");
    EXPECT_TRUE(profile.IsModified());
    profile.ClearModified();
    // Clear counts as an edit and empties the services, but the profile keeps its name.
    profile.Clear();
    EXPECT_TRUE(profile.IsModified());
    EXPECT_EQ(profile.GetServiceCount(), 0u);
    EXPECT_EQ(profile.GetName(), L"n");
}

// A profile owns its option sets: what it was given, what it was copied from and the space
// lists made from its default list are all independent.
TEST(CProfile, StoredEntriesCopiesAndDuplicatesOwnTheirOptionSets)
{
    SServiceEntry given = Entry(L"SS_CDA", 1);
    CProfile source;
    source.AddServiceEntry({}, given);
    source.AddServiceEntry(L"ISPDSpaceFS", Entry(L"SS_CRC", 5));
    // Changes the caller's set after the add. The profile still reads 1, so it stored a clone and
    // not the shared pointer.
    given.options->SetValue(1, PropValue(LONG{99}));
    EXPECT_EQ(OptionOf(source, L"SS_CDA"), 1);

    // Must come before CopyFrom: together with ISPDSpaceFS it makes the two spaces expected in the
    // copy.
    source.CopyDefaultToSpace(L"ISPDSpaceCDA");
    CProfile copy;
    copy.SetName(L"kept");
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), L"kept");
    ASSERT_EQ(copy.GetSpaceCount(), 2u);

    SServiceEntry inCopy;
    // Unlike adding, finding hands out the stored option set itself, so a write through the result
    // changes the profile.
    ASSERT_TRUE(copy.FindServiceEntry(L"SS_CDA", inCopy));
    inCopy.options->SetValue(1, PropValue(LONG{42})); // edits the copy itself
    EXPECT_EQ(OptionOf(copy, L"SS_CDA"), 42);
    EXPECT_EQ(OptionOf(source, L"SS_CDA"), 1);
    source.SelectSpace(L"ISPDSpaceCDA");
    EXPECT_EQ(OptionOf(source, L"SS_CDA"), 1);
    copy.SelectSpace(L"ISPDSpaceFS");
    EXPECT_EQ(OptionOf(copy, L"SS_CRC"), 5);
}

class ProfileServiceEntry : public ::testing::Test {
protected:
    // GetProfileServiceEntry needs the objects registered before it can supply their defaults.
    void SetUp() override { proftest::RegisterProfileTestObjects(); }
};

TEST_F(ProfileServiceEntry, AMissingEntryComesFromTheObjectsDefaultsWithoutEditingThem)
{
    CProfile profile;
    SServiceEntry entry;
    entry.enabled = false;
    // With the add flag false the profile gains no space list, and the options returned are a
    // clone: writing 77 to them leaves the object's default at 10.
    GetProfileServiceEntry(profile, L"ISPDSpaceCDA", L"SS_CDA", false, entry);
    EXPECT_EQ(entry.name, L"SS_CDA");
    EXPECT_FALSE(entry.enabled);
    EXPECT_FALSE(profile.HasSpace(L"ISPDSpaceCDA"));
    entry.options->SetValue(1, PropValue(LONG{77}));
    EXPECT_EQ(proftest::DefaultOption(L"SS_CDA"), 10);

    SServiceEntry added;
    // With the add flag true the entry is stored in the space's list, the profile becomes modified
    // and that space becomes the selected one.
    GetProfileServiceEntry(profile, L"ISPDSpaceCDA", L"SS_CDA", true, added);
    EXPECT_TRUE(profile.HasSpace(L"ISPDSpaceCDA"));
    EXPECT_TRUE(profile.IsModified());
    EXPECT_EQ(profile.GetSelectedSpace(), L"ISPDSpaceCDA");
    EXPECT_EQ(profile.GetServiceCount(), 1u);
    // The record speaks for the profile's entry, not for the object's defaults.
    added.options->SetValue(1, PropValue(LONG{55}));
    EXPECT_EQ(OptionOf(profile, L"SS_CDA"), 55);
    EXPECT_EQ(proftest::DefaultOption(L"SS_CDA"), 10);

    SServiceEntry again;
    GetProfileServiceEntry(profile, L"ISPDSpaceCDA", L"SS_CDA", true, again);
    // Compares pointers: the second call finds the stored entry and returns the same option set,
    // without adding another.
    EXPECT_EQ(again.options, added.options);
    EXPECT_EQ(profile.GetServiceCount(), 1u);
}

TEST_F(ProfileServiceEntry, AnUnregisteredObjectIsAnInternalError)
{
    CProfile profile;
    SServiceEntry entry;
    try {
        GetProfileServiceEntry(profile, {}, L"SS_Nothing", true, entry);
        FAIL() << "no error";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetDescription(), kInternalErrorText);
    }
    // The call asked for an add, yet the error must leave the profile without a half-made entry.
    EXPECT_EQ(profile.GetServiceCount(), 0u);
}

} // namespace
