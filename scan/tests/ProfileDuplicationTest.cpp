/*
 * Checks the name, GUID and options that a duplicated scan profile gets. The fixture loads a
 * manager from a temporary directory; the tests add profiles to occupy names, then ask
 * MakeCopyProfileName or DuplicateProfile for a copy. Expected names are built on the prefix that
 * SetUp loads from the string resources, so no wording of it is fixed here.
 */
#include "scan/profiles/ProfileDuplication.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/scan/ProfileTestObjects.h"

#include <gtest/gtest.h>

using namespace VQScan;

namespace {

class ProfileDuplication : public proftest::ProfileTest {
protected:
    void SetUp() override
    {
        prefix = LoadResStringOrThrow(10037);
        ASSERT_EQ(manager.Load(std::make_shared<CVQStorageFSImpl>(dir.WPath())), S_OK);
    }

    void Add(const std::wstring& name)
    {
        auto profile = std::make_shared<CProfile>();
        profile->SetName(name);
        profile->SetGUID(qbwin::CreateGuid());
        ASSERT_EQ(manager.AddNewProfile(profile), S_OK);
    }

    // Hands out one static profile and renames it on each call, so a returned reference must be
    // used before the next call: two of them held together would show the same name.
    static const CProfile& Named(const std::wstring& name)
    {
        static CProfile profile;
        profile.SetName(name);
        return profile;
    }

    dbtest::TempDir dir;
    CProfilesManager manager;
    std::wstring prefix;
};

TEST_F(ProfileDuplication, CopyNamesTakeThePrefixOnceAndTheFirstFreeNumber)
{
    Add(L"Photos");
    EXPECT_EQ(MakeCopyProfileName(manager, Named(L"Photos")), prefix + L"Photos");
    Add(prefix + L"photos"); // taken without regard to case
    // The source already carries the prefix, which is not added a second time. The bare copy name
    // is taken in another letter case, so numbering starts at 2.
    EXPECT_EQ(MakeCopyProfileName(manager, Named(prefix + L"Photos")), prefix + L"Photos (2)");
    Add(prefix + L"Photos (2)");
    EXPECT_EQ(MakeCopyProfileName(manager, Named(L"Photos")), prefix + L"Photos (3)");
    // The angle brackets are dropped from the name and the rest is kept, space included.
    EXPECT_EQ(MakeCopyProfileName(manager, Named(L"<Raw> files")), prefix + L"Raw files");

    // The default profile's name is taken too.
    const std::wstring defaultName = manager.GetDefaultProfile()->GetName();
    EXPECT_TRUE(ProfileNameExists(manager, defaultName));
    const std::wstring copyOfDefault = MakeCopyProfileName(manager, *manager.GetDefaultProfile());
    EXPECT_EQ(copyOfDefault, prefix + defaultName);
}

TEST_F(ProfileDuplication, WhenEveryNumberUpTo99IsTakenThereIsNoCopy)
{
    Add(prefix + L"Music");
    // With the unnumbered name above, this leaves 99 as the last number to hand out.
    for (int n = 2; n <= 98; ++n)
        Add(prefix + L"Music (" + std::to_wstring(n) + L")");
    EXPECT_EQ(MakeCopyProfileName(manager, Named(L"Music")), prefix + L"Music (99)");
    Add(prefix + L"Music (99)");
    // An empty string reports that no name is left; DuplicateProfile turns the same case into a
    // thrown CVQError.
    EXPECT_EQ(MakeCopyProfileName(manager, Named(L"Music")), L"");
    try {
        DuplicateProfile(manager, Named(L"Music"));
        FAIL() << "no error";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetDescription(), kInternalErrorText);
    }
}

TEST_F(ProfileDuplication, EditingADuplicateLeavesItsSourceAndTheDefaultsAlone)
{
    const CProfile& source = *manager.GetDefaultProfile();
    auto copy = DuplicateProfile(manager, source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetGUID(), GUID_NULL);
    EXPECT_EQ(copy->GetName(), prefix + source.GetName());
    EXPECT_EQ(copy->GetDescription(), L"");
    ASSERT_EQ(copy->GetServiceCount(), source.GetServiceCount());
    EXPECT_NE(DuplicateProfile(manager, source)->GetGUID(), copy->GetGUID());

    SServiceEntry inCopy;
    ASSERT_TRUE(copy->FindServiceEntry(L"SS_DescRtrv", inCopy));
    // Options are held through a pointer, so a copy that shared the source's set would let this
    // write show up in the source or in the defaults read below.
    inCopy.options->SetValue(1, PropValue(LONG{1234}));
    SServiceEntry inSource;
    ASSERT_TRUE(source.FindServiceEntry(L"SS_DescRtrv", inSource));
    LONG value = 0;
    EXPECT_TRUE(inSource.options->GetValueInt(1, value));
    EXPECT_EQ(value, 10);
    EXPECT_EQ(proftest::DefaultOption(L"SS_DescRtrv"), 10);
    EXPECT_EQ(proftest::CurrentOption(L"SS_DescRtrv"), 10);
}

} // namespace
