/*
 * Tests the manager that lists, loads, writes and deletes profiles kept as streams of a storage.
 * The fixture puts the manager over a real temporary folder, so tests can plant or inspect raw
 * files, and its storage can be told to fail writes. Most tests follow one path: NewProfile builds
 * a modified profile, AddNewProfile hands it over, SaveModified writes it, and GetProfile or a
 * second manager reads it back. The last test runs the same path inside a catalogue's application
 * storage.
 */
#include "scan/profiles/CProfilesManager.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/archive/CVQPropSetImpl.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ScopedModuleFactories.h"
#include "testsupport/scan/ProfileTestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace VQScan;

namespace {

// A file whose writes fail while its storage says so.
class CFailingFile : public CVQFileI {
public:
    // Keeps a reference to the flag, not its value, so switching it also affects files that are
    // already open. The owner of the flag must outlive this file.
    CFailingFile(std::shared_ptr<CVQFileI> file, const bool& fail) : m_file(std::move(file)), m_fail(fail) {}
    using CVQFileI::Read;
    using CVQFileI::Write;
    HRESULT Read(void* b, DWORD c, DWORD* r) override { return m_file->Read(b, c, r); }
    // Only writing fails. Opening, seeking and resizing still go through to the real file, so a
    // failed save gets as far as its first write before it sees the error.
    HRESULT Write(const void* b, DWORD c, DWORD* w) override
    {
        return m_fail ? HRESULT_FROM_WIN32(ERROR_DISK_FULL) : m_file->Write(b, c, w);
    }
    HRESULT Seek(LONGLONG o, DWORD m) override { return m_file->Seek(o, m); }
    HRESULT GetPosition(LONGLONG& p) override { return m_file->GetPosition(p); }
    HRESULT GetSize(LONGLONG& s) override { return m_file->GetSize(s); }
    HRESULT SetSize(LONGLONG s) override { return m_file->SetSize(s); }
    // Locks are not forwarded, so a caller that insists on one gets an error from this wrapper.
    HRESULT LockRange(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT UnlockRange(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT Flush() override { return m_file->Flush(); }
    HRESULT Close() override { return m_file->Close(); }
    bool IsOpen() override { return m_file->IsOpen(); }

private:
    std::shared_ptr<CVQFileI> m_file;
    const bool& m_fail;
};

// A folder storage whose files fail to write while failWrites is set (tests run as root,
// so a read-only folder would not stop them).
class CFailingStorage : public CVQStorageFSImpl {
public:
    using CVQStorageFSImpl::CVQStorageFSImpl;
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override
    {
        const HRESULT hr = CVQStorageFSImpl::CreateFile(name, access, disposition, file);
        // Wraps only a file that was really opened; on failure the caller gets the base class's
        // result unchanged.
        if (SUCCEEDED(hr))
            file = std::make_shared<CFailingFile>(file, failWrites);
        return hr;
    }
    bool failWrites = false;
};

// Option 1 of the entry NewProfile puts in the list of ISPDSpaceFS; -1 when there is none.
LONG SpaceOption(CProfile& profile)
{
    // The selection stays on the profile afterwards. If the space has no list, the default list is
    // read instead; NewProfile leaves that one empty, so the count is 0 and the result is -1.
    profile.SelectSpace(L"ISPDSpaceFS");
    LONG option = -1;
    if (profile.GetServiceCount() == 1)
        profile.GetServiceAt(0).options->GetValueInt(1, option);
    return option;
}

class ProfilesManager : public proftest::ProfileTest {
protected:
    void SetUp() override
    {
        // Each test starts from an empty folder, so the manager begins with no profiles. A failed
        // ASSERT here keeps the test body from running.
        std::filesystem::create_directories(dir.Path() / "profiles");
        storage = std::make_shared<CFailingStorage>(dir.WPath("profiles"));
        ASSERT_EQ(manager.Load(storage), S_OK);
    }

    // A new GUID per profile lets tests tell apart profiles with equal or similar names. Filling
    // in the fields also raises the modified flag, without which SaveModified would have no reason
    // to write the profile.
    std::shared_ptr<CProfile> NewProfile(const std::wstring& name, LONG option = 1)
    {
        auto profile = std::make_shared<CProfile>();
        profile->SetName(name);
        profile->SetGUID(qbwin::CreateGuid());
        auto options = std::make_shared<CVQPropSetImpl>();
        options->SetValue(1, PropValue(option));
        profile->AddServiceEntry(L"ISPDSpaceFS", SServiceEntry{L"SS_CDA", 0x0100, false, options});
        return profile;
    }

    std::vector<std::wstring> StreamNames() const
    {
        std::vector<std::wstring> names;
        SProfileInfo info;
        for (std::size_t i = 0; i < manager.GetProfileCount(); ++i) {
            manager.GetProfileInfoAt(i, info);
            names.push_back(info.streamName);
        }
        // Sorted so that expectations don't depend on the order in which the manager lists its
        // records. Uppercase names come before lowercase ones.
        std::sort(names.begin(), names.end());
        return names;
    }

    void WriteRaw(const std::string& name, const std::string& bytes)
    {
        // Goes around the manager, which learns of the file only through a later Load or by asking
        // the storage. The temporary stream closes at the end of the statement, so the bytes are
        // on disk for the next call.
        std::ofstream(dir.Path() / "profiles" / name, std::ios::binary) << bytes;
    }

    std::string ReadRaw(const std::string& name)
    {
        // A missing file reads as an empty string, not as an error.
        std::ifstream in(dir.Path() / "profiles" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared first and so destroyed last, after the manager and the storage that work inside the
    // folder.
    dbtest::TempDir dir;
    std::shared_ptr<CFailingStorage> storage;
    CProfilesManager manager;
};

TEST_F(ProfilesManager, AStorageWithoutStreamsGivesTheDefaultProfileOverTheRegisteredObjects)
{
    // The default profile is not part of the list: the count is 0, yet GetDefaultProfile still
    // returns an object.
    EXPECT_EQ(manager.GetProfileCount(), 0u);
    const auto& profile = manager.GetDefaultProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetName(), LoadResStringOrThrow(10036));
    EXPECT_EQ(profile->GetDescription(), LoadResStringOrThrow(10038));
    // Filling the profile from the registered objects must not leave it marked as edited. Its null
    // GUID sets it apart from stored profiles, which NewProfile gives a real one.
    EXPECT_FALSE(profile->IsModified());
    EXPECT_EQ(profile->GetGUID(), GUID_NULL);

    std::vector<std::wstring> names;
    std::vector<std::wstring> disabled;
    for (std::size_t i = 0; i < profile->GetServiceCount(); ++i) {
        names.push_back(profile->GetServiceAt(i).name);
        if (!profile->GetServiceAt(i).enabled)
            disabled.push_back(names.back());
    }
    // The names come out in the profile's own sort order, whatever order the objects were
    // registered in. SS_CRC is listed too, but switched off.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"7Z", L"DrvDSVid", L"DrvImg", L"DrvMp3", L"SS_CDA", L"SS_CRC",
                                                L"SS_DescRtrv", L"SS_ISFTIndex", L"SS_ISPreviewRtrv"}));
    EXPECT_EQ(disabled, std::vector<std::wstring>{L"SS_CRC"});

    // The default profile's options are its own: editing them leaves the object's defaults.
    SServiceEntry entry;
    ASSERT_TRUE(profile->FindServiceEntry(L"DrvImg", entry));
    entry.options->SetValue(1, PropValue(LONG{3}));
    EXPECT_EQ(proftest::DefaultOption(L"DrvImg"), 10);
    EXPECT_EQ(proftest::CurrentOption(L"DrvImg"), 10);
}

TEST_F(ProfilesManager, OnlyStreamsWithTheSignatureAndVersionAreListed)
{
    ASSERT_EQ(manager.SaveProfile(*NewProfile(L"Good"), L"good"), S_OK);
    // The bad streams are derived from a valid one, so each is rejected for its single difference
    // and not for some other flaw.
    const std::string good = ReadRaw("good");
    std::string otherSignature = good;
    otherSignature[3] = 'G';
    std::string otherVersion = good;
    // The version follows the four signature bytes, low byte first: 0x0100 is stored as 00 01, and
    // changing the first of them to 01 gives 0x0101.
    otherVersion[4] = 0x01; // 0x0101
    WriteRaw("signature", otherSignature);
    WriteRaw("version", otherVersion);
    // Twelve bytes keep the signature and version intact but cut off what follows, so a matching
    // start alone is not enough to be listed.
    WriteRaw("short", good.substr(0, 12));
    WriteRaw("empty", "");
    std::filesystem::create_directories(dir.Path() / "profiles" / "folder");

    // The files were written behind the manager's back, so it has to scan the storage again.
    ASSERT_EQ(manager.Load(storage), S_OK);
    EXPECT_EQ(StreamNames(), std::vector<std::wstring>{L"good"});
    SProfileInfo info;
    manager.GetProfileInfoAt(0, info);
    EXPECT_EQ(info.name, L"Good");
    EXPECT_EQ(info.version, 0x0100u);
    // Listing fills in the name and version without creating a profile object; that waits until
    // the profile is asked for.
    EXPECT_EQ(info.profile, nullptr);
    EXPECT_THROW(manager.GetProfileInfoAt(1, info), std::out_of_range);
}

TEST_F(ProfilesManager, NewProfilesAreWrittenUnderFreeStreamNamesAndReadBackAsNewObjects)
{
    // This file takes the name but is no profile, so the manager's own list can't reveal the
    // clash. The name search has to ask the storage, or saving Music would overwrite it.
    WriteRaw("Music.qbsp", "not a profile");
    auto photos = NewProfile(L"Photos", 4);
    for (const auto& profile : {photos, NewProfile(L"photos"), NewProfile(L"Music"), NewProfile(L"v1.5")})
        ASSERT_EQ(manager.AddNewProfile(profile), S_OK);
    ASSERT_EQ(manager.SaveModified(), S_OK);

    // Photos and photos differ only in case and count as a clash, so the second becomes "photos
    // (2)". The name v1.5 already contains a dot and gets no extension added.
    EXPECT_EQ(StreamNames(),
              (std::vector<std::wstring>{L"Music (2).qbsp", L"Photos.qbsp", L"photos (2).qbsp", L"v1.5"}));
    EXPECT_EQ(ReadRaw("Music.qbsp"), "not a profile");
    EXPECT_FALSE(photos->IsModified());

    std::shared_ptr<CProfile> again;
    ASSERT_EQ(manager.GetProfile(photos->GetGUID(), again), S_OK);
    // After a successful save the manager lets go of the object it was given and reads the stream
    // on the next request. That object is then kept, so the following call returns the same
    // pointer.
    EXPECT_NE(again, photos);
    EXPECT_EQ(again->GetName(), L"Photos");
    EXPECT_EQ(SpaceOption(*again), 4);
    std::shared_ptr<CProfile> same;
    ASSERT_EQ(manager.GetProfile(photos->GetGUID(), same), S_OK);
    EXPECT_EQ(same, again);
    EXPECT_EQ(manager.GetProfile(GUID_NULL, same), E_FAIL);
}

TEST_F(ProfilesManager, NamesThatCouldLeaveTheStorageOrAreNoObjectNamesAreRefused)
{
    struct Case {
        const wchar_t* name;
        bool valid;
    } cases[] = {
        {L"Photos", true}, {L" leading", true}, {L"in ner", true}, {L"\t", true},  {L"", false},
        {L"   ", false},   {L"a:b", false},     {L"con", false},   {L"CON.txt", false},
        {L"..", false},    {L".", false},       {L"a\\b", false},  {L"a/b", false}, {L"..\\..\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.name));
        EXPECT_EQ(manager.IsValidProfileName(c.name), c.valid);
        // Adding must apply the same rule as IsValidProfileName; otherwise a caller that skips the
        // check could store a name that can't become a stream.
        EXPECT_EQ(manager.AddNewProfile(NewProfile(c.name)), c.valid ? S_OK : E_INVALIDARG);
    }
    // Four of the names were accepted, and each must also be writable as a stream.
    ASSERT_EQ(manager.SaveModified(), S_OK);

    // A name changed after the profile was added is checked when its stream is named.
    auto renamed = NewProfile(L"Fine");
    ASSERT_EQ(manager.AddNewProfile(renamed), S_OK);
    renamed->SetName(L"..");
    EXPECT_EQ(manager.SaveModified(), E_INVALIDARG);
    // A refused profile stays modified, so its changes are still pending and not taken for saved.
    EXPECT_TRUE(renamed->IsModified());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // only "profiles"
    EXPECT_EQ(manager.SaveProfile(*renamed, L".."), E_INVALIDARG);
}

TEST_F(ProfilesManager, AFailedWriteIsReportedAndKeepsTheEditedProfile)
{
    auto fresh = NewProfile(L"Fresh");
    ASSERT_EQ(manager.AddNewProfile(fresh), S_OK);
    ASSERT_EQ(manager.SaveModified(), S_OK);
    std::shared_ptr<CProfile> edited;
    // Saving dropped the first object, so this is a new one read from the stream. Editing it and
    // adding another covers both kinds of write: an existing stream and a first one.
    ASSERT_EQ(manager.GetProfileAt(0, edited), S_OK);
    edited->SetDescription(L"edited");
    auto added = NewProfile(L"Added");
    ASSERT_EQ(manager.AddNewProfile(added), S_OK);

    storage->failWrites = true;
    EXPECT_TRUE(FAILED(manager.SaveModified()));
    EXPECT_TRUE(edited->IsModified());
    EXPECT_TRUE(added->IsModified());
    ASSERT_EQ(manager.GetProfileCount(), 2u);
    std::shared_ptr<CProfile> kept;
    ASSERT_EQ(manager.GetProfile(fresh->GetGUID(), kept), S_OK);
    // The same pointer must come back. Reading the stream again after the failure would bring back
    // the old description and lose the edit.
    EXPECT_EQ(kept, edited);
    ASSERT_EQ(manager.GetProfile(added->GetGUID(), kept), S_OK);
    EXPECT_EQ(kept, added);

    storage->failWrites = false;
    // The same manager succeeds on a second try, so the failure left nothing behind that blocks a
    // later save.
    ASSERT_EQ(manager.SaveModified(), S_OK);
    // A separate manager can only know what is in the storage, so this proves that the edit was
    // written and isn't merely held in memory.
    CProfilesManager reloaded;
    ASSERT_EQ(reloaded.Load(storage), S_OK);
    EXPECT_EQ(reloaded.GetProfileCount(), 2u);
    SProfileInfo info;
    ASSERT_TRUE(reloaded.GetProfileInfo(fresh->GetGUID(), info));
    EXPECT_EQ(info.description, L"edited");
    // The retry uses the plain names. Had the failed attempt left Added.qbsp behind as taken, the
    // profile could have ended up as "Added (2).qbsp".
    EXPECT_EQ(StreamNames(), (std::vector<std::wstring>{L"Added.qbsp", L"Fresh.qbsp"}));
}

TEST_F(ProfilesManager, DeletingRemovesTheStreamAndANeverWrittenProfileOnlyLosesItsRecord)
{
    auto written = NewProfile(L"Written");
    auto unwritten = NewProfile(L"Unwritten");
    ASSERT_EQ(manager.AddNewProfile(written), S_OK);
    ASSERT_EQ(manager.SaveModified(), S_OK);
    // Added after the save, so this profile has a record but no stream yet.
    ASSERT_EQ(manager.AddNewProfile(unwritten), S_OK);

    EXPECT_FALSE(manager.DeleteProfile(GUID_NULL));
    EXPECT_TRUE(manager.DeleteProfile(unwritten->GetGUID()));
    // Deleting a record without a stream must not touch the stream of another profile.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "profiles" / "Written.qbsp"));
    EXPECT_TRUE(manager.DeleteProfile(written->GetGUID()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "profiles" / "Written.qbsp"));
    // The storage folder itself has to survive both deletions, including the one with no stream to
    // name.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "profiles"));
    EXPECT_EQ(manager.GetProfileCount(), 0u);
}

TEST_F(ProfilesManager, ProfilesInACataloguesApplicationStorageSurviveSaveCloseAndOpen)
{
    // Set up before any catalogue is created or opened, and destroyed after the catalogues
    // declared below it.
    ScopedModuleFactories factories;
    const std::wstring path = dir.File("cat.vqdb");
    // An ASSERT inside the lambda leaves only the lambda. A failure is recorded, but the test
    // carries on with its next line.
    auto loadProfiles = [](CVQCatalog& catalog, CProfilesManager& inCatalog) {
        std::shared_ptr<CVQStorageI> profiles;
        ASSERT_EQ(cattest::AppStorage(catalog)->OpenStorage(L"scanprofiles", profiles), S_OK);
        ASSERT_EQ(inCatalog.Load(profiles), S_OK);
    };
    auto written = NewProfile(L"Discs", 8);
    {
        std::shared_ptr<CVQCatalog> catalog;
        ASSERT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        CProfilesManager inCatalog;
        loadProfiles(*catalog, inCatalog);
        ASSERT_EQ(inCatalog.AddNewProfile(written), S_OK);
        // Order matters: the profiles must be in the application storage before the catalogue is
        // saved, and the catalogue is closed before the same path is opened again.
        ASSERT_EQ(inCatalog.SaveModified(), S_OK);
        ASSERT_EQ(catalog->Save(), S_OK);
        ASSERT_EQ(catalog->Close(), S_OK);
    }
    std::shared_ptr<CVQCatalog> catalog;
    ASSERT_EQ(CVQCatalog::Open(path, catalog), S_OK);
    // Both the catalogue and the manager are new here, since the first pair ended with the block
    // above. The GUID, the name and option 8 can therefore come only from the catalogue file.
    CProfilesManager inCatalog;
    loadProfiles(*catalog, inCatalog);
    ASSERT_EQ(inCatalog.GetProfileCount(), 1u);
    std::shared_ptr<CProfile> profile;
    ASSERT_EQ(inCatalog.GetProfile(written->GetGUID(), profile), S_OK);
    EXPECT_EQ(profile->GetName(), L"Discs");
    EXPECT_EQ(SpaceOption(*profile), 8);
    EXPECT_EQ(catalog->Close(), S_OK);
}

} // namespace
