/*
 * Tests the walk that reads files below a catalogued item again and reports each to a callback.
 * The fixture writes a small tree to a temporary drive and scans it with zip contents and
 * checksums enabled, so the walk has stored items to start from. Most tests call ReadMediaFiles
 * directly with a recording callback and look at the records and the session info. The last one
 * goes through the catalog module and checks that a changed file ends up as a session entry.
 */
#include "catalog/sessions/ReadMediaFiles.h"

#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/scan/ScannerFixture.h"

#include "scan/drivers/archives/CISPD7ZImpl.h"
#include "scan/profiles/CActiveProfile.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/sessions/CCatModuleI.h"

#include "model/access/ISPhysicalPath.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

constexpr std::uint32_t kCrcHello = 0x3610A686; // CRC-32 of "hello"

// Keeps every file read; answers false after `limit` files (-1: never).
class CReadRecorder : public CVQISMediaReaderCallbackI {
public:
    bool OnItemRead(const CVQISPtr& item, const SISReadingRecord& record) override
    {
        items.push_back(item->GetID());
        records.push_back(record);
        // Compared after the file is stored, so a limit of 1 keeps one record and then asks the
        // walk to stop.
        return limit < 0 || static_cast<int>(records.size()) < limit;
    }
    HRESULT AddEntries(const std::vector<VQReadISMedia::SSessionEntry>&) override { return E_NOTIMPL; }
    HRESULT EndSession(const VQReadISMedia::CSessionInfo&) override { return S_OK; }
    HRESULT CancelSession() override { return S_OK; }

    int limit = -1;
    std::vector<std::uint64_t> items;
    std::vector<SISReadingRecord> records;
};

class ReadMediaFilesTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        // Must come first: the profiles, params and drive used below belong to the base fixture.
        CScannerFixture::SetUp();
        // Zips become item trees, and files keep their checksums.
        auto profile = std::make_shared<VQScan::CProfile>();
        // Works on a copy, so the changes below are made to this profile and not to the manager's
        // default one.
        profile->CopyFrom(*profiles.GetDefaultProfile());
        VQScan::SServiceEntry entry;
        ASSERT_TRUE(profile->FindServiceEntry(L"7Z", entry));
        // A new set replaces the entry's options instead of writing through the pointer the entry
        // came with.
        auto options = std::make_shared<CVQPropSetImpl>();
        options->SetValue(VQScan::CISPD7ZImpl::kOptTypes, PropValue(std::wstring(L"zip")));
        entry.options = options;
        profile->AddServiceEntry(L"", entry);
        profile->AddServiceEntry(L"", VQScan::SServiceEntry{L"SS_CRC", 0x0100, true, nullptr});
        params.profile = std::make_shared<VQScan::CActiveProfile>(profile);

        // The tree has a file in the root folder, an empty file one level down and an archive with
        // a folder and a file of its own. The tests rely on this shape for their counts and order.
        drive.Write("disc/hello.txt", "hello");
        drive.Write("disc/sub/empty.txt", "");
        drive.Write("disc/pack.zip",
                    qbtest::BuildArchive(qbtest::EArchiveFormat::Zip, {{"in/", "", true}, {"in/x.txt", "x"}}));
        ASSERT_EQ(Scan({At("disc")}, entryId), S_OK);
        // Scan yields the ID of the new entry; walking down from its item gives the folder that
        // the tests use as root.
        disc = Walk(Item(entryId), {L"disc"});
        ASSERT_NE(disc, nullptr);
    }

    HRESULT Read(const CVQISPtr& root, VQReadISMedia::CSessionInfo& info)
    {
        return ReadMediaFiles(ui, root, reader, info);
    }

    std::uint64_t entryId = 0;
    CVQISPtr disc;
    std::shared_ptr<CVQUICntxBaseImpl> ui = std::make_shared<CVQUICntxBaseImpl>();
    CReadRecorder reader;
};

TEST_F(ReadMediaFilesTest, EveryFileBelowTheRootIsReadBreadthFirst)
{
    VQReadISMedia::CSessionInfo info(7);
    ASSERT_EQ(Read(disc, info), S_OK);
    // Folders get no callback; the zip is a file on the disc, its members are not.
    ASSERT_EQ(reader.records.size(), 3u);
    // Keyed by path because the order of the two files in the root folder is left open.
    std::map<std::wstring, std::uint32_t> crcs;
    for (const SISReadingRecord& record : reader.records) {
        crcs[record.path] = record.crc;
        EXPECT_EQ(record.hr, S_OK);
        EXPECT_EQ(record.coreObject, nullptr);
    }
    EXPECT_EQ(crcs[At("disc/hello.txt")], kCrcHello);
    // Asks for the count because indexing would quietly add a missing path with a checksum of 0.
    EXPECT_EQ(crcs.count(At("disc/pack.zip")), 1u);
    // The level below comes after the files of the root's own level.
    EXPECT_EQ(reader.records.back().path, At("disc/sub/empty.txt"));
    // The CRC-32 of no bytes is 0, so this is a proper result; the S_OK checked above tells it
    // from a read that failed.
    EXPECT_EQ(reader.records.back().crc, 0u);

    std::uint32_t files = 0;
    std::uint64_t root = 0;
    std::wstring path;
    // Starts at a value that is not the expected type, so the check below needs the walk to have
    // set it.
    std::int32_t type = -1;
    ASSERT_TRUE(info.GetFilesScanned(files) && info.GetRootIS(root) && info.GetScanPath(path) && info.GetType(type));
    EXPECT_EQ(files, 3u);
    EXPECT_EQ(root, disc->GetID());
    EXPECT_EQ(path, At("disc"));
    EXPECT_EQ(type, VQReadISMedia::kSessionVerify);
}

TEST_F(ReadMediaFilesTest, TheRootAloneTheArchiveSubtreeAndAStop)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> root;
        int limit;
        std::uint32_t files;
    };
    // An empty path in the last case makes disc itself the root. Neither a root with nothing to
    // read nor a stop by the callback is an error: each case must return S_OK and fill in the
    // session info.
    const Case cases[] = {
        {"a file root: one callback", {L"hello.txt"}, -1, 1},
        {"inside an archive: none", {L"pack.zip", L"in"}, -1, 0},
        {"the callback stops after the first", {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is set after the reset, which puts it back to -1.
        reader = CReadRecorder();
        reader.limit = c.limit;
        const CVQISPtr root = Walk(disc, c.root);
        ASSERT_NE(root, nullptr);
        VQReadISMedia::CSessionInfo info(1);
        ASSERT_EQ(Read(root, info), S_OK);
        EXPECT_EQ(reader.records.size(), c.files);
        // Starts at 99 so that a count of 0 has to be written by the walk and cannot be left over.
        std::uint32_t files = 99;
        std::uint64_t rootId = 0;
        ASSERT_TRUE(info.GetFilesScanned(files) && info.GetRootIS(rootId));
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(rootId, root->GetID());
    }
}

TEST_F(ReadMediaFilesTest, AMissingFileEndsTheWalkAndABreakerStopsTheRead)
{
    std::filesystem::remove(drive.Path() / "disc/sub/empty.txt");
    VQReadISMedia::CSessionInfo info(1);
    // The missing file lies one level down, so the two files of the root folder are reported
    // before the walk fails. It gets no record itself, and the session info is not filled in.
    EXPECT_EQ(Read(disc, info), E_FAIL);
    std::uint32_t files = 0;
    EXPECT_FALSE(info.GetFilesScanned(files)); // left as it was
    EXPECT_EQ(reader.records.size(), 2u);      // read before the missing one

    class CBroken : public CVQBreakerI {
    public:
        bool IsBroken() override { return true; }
    };
    ui->SetBreaker(std::make_shared<CBroken>());
    reader = CReadRecorder();
    // A break is not a failure of the walk. The file still gets its callback, with S_FALSE and a
    // checksum of 0 in the record, so a callback must look at hr before it compares checksums.
    ASSERT_EQ(Read(Walk(disc, {L"hello.txt"}), info), S_OK);
    ASSERT_EQ(reader.records.size(), 1u);
    EXPECT_EQ(reader.records[0].hr, S_FALSE);
    EXPECT_EQ(reader.records[0].crc, 0u);
}

TEST_F(ReadMediaFilesTest, TheMediaReadingModuleVerifiesThroughTheWalk)
{
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISMediaReader), S_OK);
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISMediaReader, &module));
    const auto sessions = VQQueryInterface<VQReadISMedia::CCatModuleI>(module, IID_VQReadISMediaCatModuleI);
    ASSERT_NE(sessions, nullptr);

    // A file changed since the scan is a checksum mismatch of the verification.
    drive.Write("disc/hello.txt", "HELLO");
    std::uint64_t sessionId = 0;
    ASSERT_EQ(sessions->VerifyMedia(disc, std::make_shared<VQReadISMedia::CISReadingUICallbackNullImpl>(ui), sessionId),
              S_OK);
    VQReadISMedia::CSession session;
    ASSERT_TRUE(sessions->GetSessionEntries(sessionId, session));
    // Three files are read but one entry is kept: files that match leave none in the session.
    ASSERT_EQ(session.GetCount(), 1u);
    VQReadISMedia::SSessionEntry entry;
    ASSERT_TRUE(session.GetEntry(0, entry));
    EXPECT_EQ(entry.itemId, Walk(disc, {L"hello.txt"})->GetID());
    EXPECT_EQ(entry.result, VQReadISMedia::kResultCRCMismatch);
}

} // namespace
