/*
 * Checks a read-only storage that presents the audio tracks of a CD as files named TrackNN.cda. A
 * fake source supplies the disc's table of contents, and it must be given a disc before the
 * storage is opened on that drive. The tests cover the listing and the lookup by name, the drives
 * that cannot be opened, and the refusal of every attempt to create, change or read something.
 */
#include "scan/cdaudio/CVQStorageCDAImpl.h"

#include "testsupport/scan/CCDTocSourceFake.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

namespace {

struct StorageCDAFixture : ::testing::Test {
    std::shared_ptr<CCDTocSourceFake> source = std::make_shared<CCDTocSourceFake>();
    // Declared after source because members are initialised in that order and this one takes the
    // pointer.
    ScopedCDTocSource scoped{source};
};

// Collects the names in the order of the listing and checks on the way that each element is a
// file, never a folder.
std::vector<std::wstring> StorageNames(CVQStorageI& storage)
{
    SElementInfoExList list;
    storage.GetElementsInfo(VQSTG_INFO_SIZE, list);
    std::vector<std::wstring> names;
    for (const auto& info : list) {
        EXPECT_EQ(info.kind, VQSTG_ELEM_FILE);
        names.push_back(info.name);
    }
    return names;
}

} // namespace

TEST_F(StorageCDAFixture, ListsTheAudioTracksAsTrackFiles)
{
    qbdrv::SCDToc toc;
    toc.tracks.push_back({1, false, 150}); // the data track of a mixed-mode disc is no track file
    // Eleven audio tracks with the disc numbers 2 to 12. The names count audio tracks from 1, so
    // disc track 2 is Track01, disc track 8 is Track07, and Track12 does not exist.
    for (UINT n = 2; n <= 12; ++n)
        toc.tracks.push_back({n, true, n * 1000});
    toc.leadOutFrame = 20000;
    source->SetDisc(L"/dev/sr0", toc);

    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(CVQStorageCDAImpl::Open(L"/dev/sr0", storage), S_OK);
    const auto names = StorageNames(*storage);
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front(), L"Track01.cda");
    EXPECT_EQ(names[6], L"Track07.cda");
    EXPECT_EQ(names.back(), L"Track11.cda");

    struct {
        const wchar_t* name;
        bool found;
    } cases[] = {{L"Track07.cda", true}, {L"TRACK07.CDA", true}, {L"Track11.cda", true}, {L"Track12.cda", false},
                 {L"Track00.cda", false}, {L"Track7.cda", false},  {L"Track07.cdax", false}, {L"Track0x.cda", false},
                 {L"", false}};
    for (const auto& c : cases) {
        SElementInfoEx info;
        EXPECT_EQ(storage->GetElementInfo(c.name, 0, &info), c.found) << qbwin::WideToUtf8(c.name);
        if (c.found) {
            // The name comes back in its standard form: asking for TRACK07.CDA gives Track07.cda.
            EXPECT_EQ(info.name, CVQStorageCDAImpl::TrackName(CVQStorageCDAImpl::TrackNumber(c.name)));
        }
    }
    std::shared_ptr<void> self;
    EXPECT_TRUE(storage->QueryInterface(IID_CVQStorageI, self));
}

TEST_F(StorageCDAFixture, OpensOnlyAnAudioDiscThatIsThere)
{
    qbdrv::SCDToc data;
    data.tracks.push_back({1, false, 150});
    data.leadOutFrame = 9000;
    source->SetDisc(L"/dev/sr1", data);
    struct {
        const wchar_t* drive;
        HRESULT hr;
    } cases[] = {{L"/dev/sr1", static_cast<HRESULT>(0x8007006E)}, {L"/dev/sr9", E_FAIL}};
    // A disc without audio tracks and a drive without a disc give different errors, and neither
    // leaves a storage behind.
    for (const auto& c : cases) {
        std::shared_ptr<CVQStorageI> storage;
        EXPECT_EQ(CVQStorageCDAImpl::Open(c.drive, storage), c.hr);
        EXPECT_EQ(storage, nullptr);
    }
}

TEST_F(StorageCDAFixture, NothingIsCreatedChangedOrOpenedAsAFile)
{
    // Two tracks, starting at frames 150 and 9000, so Track01 and Track02 exist and Track03 does
    // not.
    source->SetDisc(L"/dev/sr0", CCDTocSourceFake::AudioDisc({150, 9000}, 20000));
    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(CVQStorageCDAImpl::Open(L"/dev/sr0", storage), S_OK);

    std::shared_ptr<CVQFileI> file;
    // 0x80070032 is ERROR_NOT_SUPPORTED as an HRESULT: the track is there but cannot be opened as
    // a file. A missing track is reported as not found instead.
    EXPECT_EQ(storage->CreateFile(L"Track01.cda", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file),
              static_cast<HRESULT>(0x80070032));
    EXPECT_EQ(storage->CreateFile(L"Track03.cda", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file),
              VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_EQ(storage->CreateFile(L"new.txt", VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file), E_ACCESSDENIED);
    std::shared_ptr<CVQStorageI> folder;
    EXPECT_EQ(storage->CreateStorage(L"sub", VQSTG_OPEN_EXISTING, folder), VQ_E_STG_ELEMENT_NOT_FOUND);
    // OPEN_ALWAYS would have to create the missing folder, hence the denial; OPEN_EXISTING above
    // only fails to find it.
    EXPECT_EQ(storage->CreateStorage(L"sub", VQSTG_OPEN_ALWAYS, folder), E_ACCESSDENIED);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(folder, nullptr);
    EXPECT_EQ(storage->DeleteElement(L"Track01.cda"), E_ACCESSDENIED);
    EXPECT_EQ(storage->RenameElement(L"Track01.cda", L"Track09.cda"), E_ACCESSDENIED);
    // The refused deletion and renaming must leave the listing as it was.
    EXPECT_EQ(StorageNames(*storage), (std::vector<std::wstring>{L"Track01.cda", L"Track02.cda"}));
}
