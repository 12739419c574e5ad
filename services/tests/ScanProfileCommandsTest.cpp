/*
 * Copies scan profiles from a catalogue to a folder and back with the export and import commands,
 * and compares the streams byte for byte. The fixture saves two profiles to the catalogue's
 * storage and loads them again as a separate collection, which is the source of most exports. An
 * import runs the other way, from a collection opened over a folder into the catalogue. A command
 * needs its profile set and ids before it is executed, and an export its folder as well. Profiles
 * are chosen by GUID but stored under a stream name, so the checks translate one into the other.
 */
#include "services/commands/profiles/CVQCommandScanProfileExportImpl.h"
#include "services/commands/profiles/CVQCommandScanProfileImportImpl.h"

#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/scan/ScannerFixture.h"

#include "scan/profiles/ProfileDuplication.h"

#include "core/storage/CVQStorageFSImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are, which the comparison of bytes needs. A file that is
// missing reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadAll(CVQStorageI& storage, const std::wstring& name)
{
    std::shared_ptr<CVQFileI> file;
    // The marker lets a test tell a stream that cannot be opened from one that is empty.
    if (FAILED(storage.CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)))
        return "<none>";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // Ends at the first read that fails or brings no bytes. After a failure the bytes read so far
    // are returned.
    while (SUCCEEDED(file->Read(buffer, sizeof buffer, &read)) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

std::vector<std::wstring> FileNames(CVQStorageI& storage)
{
    SElementInfoExList list;
    storage.GetElementsInfo(0, list);
    std::vector<std::wstring> names;
    for (const auto& element : list)
        names.push_back(element.name);
    // Sorted, so that two listings can be compared whatever order the storage reports.
    std::sort(names.begin(), names.end());
    return names;
}

// Two profiles of the catalogue, copies of the default one.
class ScanProfileCommandsTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        CScannerFixture::SetUp();
        ASSERT_EQ(cattest::AppStorage(*catalog)->OpenStorage(L"scanprofiles", stored), S_OK);
        for (int i = 0; i < 2; ++i) {
            auto copy = VQScan::DuplicateProfile(profiles, *profiles.GetDefaultProfile());
            ASSERT_EQ(profiles.AddNewProfile(copy), S_OK);
            ids.push_back(copy->GetGUID());
        }
        // Collection reads the storage, not the manager in memory, so the copies have to be saved
        // before it is called.
        ASSERT_EQ(profiles.SaveModified(), S_OK);
        catalogProfiles = Collection(stored);
        // There are two and not three: the default profile they were copied from is not in this
        // storage.
        ASSERT_EQ(catalogProfiles->GetProfileCount(), 2u);
    }

    static std::shared_ptr<VQScan::CProfilesManager> Collection(const std::shared_ptr<CVQStorageI>& storage)
    {
        auto collection = std::make_shared<VQScan::CProfilesManager>();
        EXPECT_EQ(collection->Load(storage), S_OK);
        return collection;
    }
    std::wstring StreamName(const GUID& id)
    {
        // Looks in the collection loaded by SetUp, so the name is the one from before any import
        // in the test.
        VQScan::SProfileInfo info;
        EXPECT_TRUE(catalogProfiles->GetProfileInfo(id, info));
        return info.streamName;
    }
    bool Export(const std::shared_ptr<VQScan::CProfilesManager>& from, const std::vector<GUID>& chosen,
                const std::wstring& folder)
    {
        auto command = std::make_shared<CVQCommandScanProfileExportImpl>();
        command->SetProfileSet(from);
        command->SetProfileIDs(chosen);
        command->SetFolderPath(folder);
        std::shared_ptr<void> self;
        EXPECT_TRUE(command->QueryInterface(IID_CVQCommandI, self));
        return command->Execute(ui);
    }
    bool Import(const std::shared_ptr<VQScan::CProfilesManager>& from, const std::vector<GUID>& chosen)
    {
        // The target is the catalogue given here, so unlike an export there is no folder to set.
        auto command = std::make_shared<CVQCommandScanProfileImportImpl>(catalog);
        command->SetProfileSet(from);
        command->SetProfileIDs(chosen);
        return command->Execute(ui);
    }

    std::shared_ptr<CVQStorageI> stored;
    std::shared_ptr<VQScan::CProfilesManager> catalogProfiles;
    std::vector<GUID> ids;
    CVQUICntxPtr ui = std::make_shared<CVQUICntxBaseImpl>();
};

TEST_F(ScanProfileCommandsTest, ExportMakesTheFolderWithOneFilePerProfile)
{
    // Nothing in the test creates either level, so the export has to make out as well as profiles.
    const fs::path folder = files.Path() / "out" / "profiles";
    ASSERT_TRUE(Export(catalogProfiles, ids, qbwin::Utf8ToWide(folder.string())));
    for (const GUID& id : ids) {
        const std::wstring name = StreamName(id);
        SCOPED_TRACE(qbwin::WideToUtf8(name));
        const std::string bytes = ReadAll(folder / qbwin::WideToUtf8(name));
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, ReadAll(*stored, name)); // byte for byte
    }
    // Counts the files in the folder, so that anything written besides the two profiles would be
    // noticed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    // The exported folder is a collection of the same profiles.
    std::shared_ptr<CVQStorageI> disk;
    ASSERT_EQ(OpenStorageFS(qbwin::Utf8ToWide(folder.string()), VQSTG_OPEN_EXISTING, disk), S_OK);
    EXPECT_EQ(Collection(disk)->GetProfileCount(), 2u);
}

TEST_F(ScanProfileCommandsTest, ImportReplacesTheProfileOfTheSameName)
{
    const std::wstring folder = files.WPath("exported");
    ASSERT_TRUE(Export(catalogProfiles, {ids[0]}, folder));
    std::shared_ptr<CVQStorageI> disk;
    ASSERT_EQ(OpenStorageFS(folder, VQSTG_OPEN_EXISTING, disk), S_OK);
    auto exported = Collection(disk);
    // The exported copy is edited, then imported twice.
    std::shared_ptr<VQScan::CProfile> profile;
    ASSERT_EQ(exported->GetProfile(ids[0], profile), S_OK);
    profile->SetDescription(L"edited outside");
    // Writes the edit back to the exported folder, the storage this collection was loaded from.
    // The catalogue still holds the old bytes.
    ASSERT_EQ(exported->SaveModified(), S_OK);
    const std::wstring name = StreamName(ids[0]);
    const std::string edited = ReadAll(*disk, name);
    // If the edit left the bytes unchanged, the comparisons after the import would pass without
    // anything having been replaced.
    ASSERT_NE(edited, ReadAll(*stored, name));

    const std::vector<std::wstring> before = FileNames(*stored);
    // The second run meets its own result. The same bytes and the same list of names show that an
    // import overwrites the stream and does not add another beside it.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Import(exported, {ids[0]}));
        EXPECT_EQ(ReadAll(*stored, name), edited);
        EXPECT_EQ(FileNames(*stored), before);
    }
    EXPECT_EQ(Collection(stored)->GetProfileCount(), 2u);
}

TEST_F(ScanProfileCommandsTest, NoIdsIsDoneAtOnceAndAFailureStopsTheCopy)
{
    const fs::path empty = files.Path() / "empty";
    EXPECT_TRUE(Export(catalogProfiles, {}, qbwin::Utf8ToWide(empty.string())));
    // The folder is made even when there is nothing to export; is_empty would throw if it did not
    // exist.
    EXPECT_TRUE(fs::is_empty(empty));
    const std::vector<std::wstring> before = FileNames(*stored);
    EXPECT_TRUE(Import(catalogProfiles, {}));
    EXPECT_EQ(FileNames(*stored), before);

    // An unknown profile stops the copy; the ones before it stay copied.
    const fs::path partial = files.Path() / "partial";
    // Profiles are copied in the order given: the first is written, the unknown id fails, and the
    // third is never reached.
    EXPECT_FALSE(Export(catalogProfiles, {ids[0], qbwin::CreateGuid(), ids[1]}, qbwin::Utf8ToWide(partial.string())));
    EXPECT_TRUE(fs::exists(partial / qbwin::WideToUtf8(StreamName(ids[0]))));
    EXPECT_FALSE(fs::exists(partial / qbwin::WideToUtf8(StreamName(ids[1]))));
    // A folder that cannot be made.
    files.Write("blocked", "a file");
    // Here blocked is a file, so no folder can be made below it.
    EXPECT_FALSE(Export(catalogProfiles, ids, files.WPath("blocked/profiles")));
}

TEST_F(ScanProfileCommandsTest, AStreamNameThatIsNoPlainFileNameIsNotExported)
{
    const std::string bytes = ReadAll(*stored, StreamName(ids[0]));
    struct Case {
        std::string name;
        bool inCatalogue; // the catalogue's storage takes the name ('\\' is its separator)
    };
    // The second name is three characters long, with one backslash in the middle. The test needs a
    // file system that takes it as an ordinary character.
    for (const Case& c : {Case{".profile", true}, Case{"a\\b", false}}) {
        const std::string& name = c.name;
        SCOPED_TRACE(name);
        // A collection whose stream has that name (a folder holds it as it stands).
        const fs::path source = files.Path() / "source";
        // Emptied in each round, so that the collection holds only the stream under test.
        fs::remove_all(source);
        fs::create_directories(source);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the storage is opened.
        std::ofstream(source / name, std::ios::binary) << bytes;
        std::shared_ptr<CVQStorageI> disk;
        ASSERT_EQ(OpenStorageFS(qbwin::Utf8ToWide(source.string()), VQSTG_OPEN_EXISTING, disk), S_OK);
        auto collection = Collection(disk);
        ASSERT_EQ(collection->GetProfileCount(), 1u);

        const fs::path target = files.Path() / "target";
        EXPECT_FALSE(Export(collection, {ids[0]}, qbwin::Utf8ToWide(target.string())));
        // The target folder is made before the name is refused, but no file is left in it.
        EXPECT_TRUE(fs::is_empty(target));
        // Inside a catalogue the name is a stream name, as its storage allows it.
        EXPECT_EQ(Import(collection, {ids[0]}), c.inCatalogue);
        EXPECT_EQ(ReadAll(*stored, qbwin::Utf8ToWide(name)), c.inCatalogue ? bytes : "<none>");
    }
}

} // namespace
