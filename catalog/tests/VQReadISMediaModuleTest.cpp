#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/sessions/CCatModuleImpl.h"
#include "catalog/sessions/CCmdCallbackScanImpl.h"
#include "catalog/sessions/OperationResultText.h"
#include "core/archive/VQArchive.h"
#include "core/resources/VQResources.h"
#include "model/access/ISPhysicalPath.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/model/CAccessorTestDouble.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using namespace VQReadISMedia;

std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct SEntryRow {
    std::uint64_t item;
    std::uint32_t result;
    std::uint32_t crc;
    friend bool operator==(const SEntryRow&, const SEntryRow&) = default;
    friend std::ostream& operator<<(std::ostream& os, const SEntryRow& r)
    {
        return os << "{" << r.item << ", " << std::hex << r.result << ", " << r.crc << std::dec << "}";
    }
};
using Rows = std::vector<SEntryRow>;

class MediaSessions : public ::testing::Test, public ItemCatalogFixture {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterInfOriginFactories();
        RegisterTestAccessors();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    std::shared_ptr<VQReadISMedia::CCatModuleImpl> Sessions() { return LoadedModule<VQReadISMedia::CCatModuleImpl>(GUID_CM_ISMediaReader); }
    // A disc scanned from a folder of the test (its path part below the origin's root).
    CVQISPtr MakeDisc(const std::string& folder)
    {
        std::filesystem::create_directories(m_media.Path() / folder);
        auto disc = MakeFolder(Root(), qbwin::Utf8ToWide(folder));
        CVQISImplExPtr impl;
        EXPECT_TRUE(AsISImplEx(disc, impl));
        impl->SetAccCode(L"AccFS");
        CVQInfOriginFSImpl origin(1, 3, m_media.WPath() + L"/", L"DISC");
        std::vector<BYTE> buffer;
        std::size_t size = 0;
        SaveBufSerializable(origin, buffer, size);
        buffer.resize(size);
        EXPECT_TRUE(impl->PutAttribute(attrtest::MakeBlob(L"SDAInfOr", buffer)));
        return disc;
    }
    // A file on the disc with that content and (when given) a stored checksum.
    CVQISPtr MakeFile(const CVQISPtr& disc, const std::string& name, const std::string& content,
                      std::optional<std::uint32_t> storedCrc)
    {
        m_media.Write(qbwin::WideToUtf8(GetISStringAttr(disc, L"SDARPart")) + "/" + name, content);
        auto file = MakeChild(disc, qbwin::Utf8ToWide(name));
        CVQISImplExPtr impl;
        EXPECT_TRUE(AsISImplEx(file, impl));
        impl->SetAccCode(L"AccFS");
        if (storedCrc)
            PutISDwordAttr(*impl, L"SDACRC", *storedCrc);
        return file;
    }
    Rows Entries(std::uint64_t session)
    {
        CSession read;
        EXPECT_TRUE(Sessions()->GetSessionEntries(session, read));
        Rows rows;
        SSessionEntry entry;
        for (std::size_t i = 0; read.GetEntry(i, entry); ++i)
            rows.push_back({entry.itemId, static_cast<std::uint32_t>(entry.result), entry.crc});
        return rows;
    }
    std::size_t SessionCount()
    {
        std::size_t count = 999;
        EXPECT_TRUE(Sessions()->GetSessionCount(count));
        return count;
    }

    ScopedTempDir m_media;
};

TEST_F(MediaSessions, AScanSessionKeepsOnlyTheFieldsItWasGivenAcrossSaveAndOpen)
{
    Create();
    CVQISMediaReaderCallbackPtr callback;
    std::uint64_t id = 0;
    ASSERT_EQ(Sessions()->BeginSession(nullptr, callback, id), S_OK);
    ASSERT_TRUE(callback);
    CSessionInfo info(id);
    info.SetFilesScanned(0xFFFFFFFFu);
    info.SetScanPath(L"/media/user/DISC/");
    ASSERT_EQ(callback->EndSession(info), S_OK);
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISMediaReader_Sessions"), 1);
    EXPECT_EQ(QueryFileScalar("select NUM_SessionType from tblCM_ISMediaReader_Sessions"), 0);
    EXPECT_EQ(QueryFileScalar("select NUM_FilesScanned from tblCM_ISMediaReader_Sessions"), 4294967295);
    EXPECT_EQ(QueryFileScalar("select ID_RootIS from tblCM_ISMediaReader_Sessions"), kNullValue) << "never set";
    EXPECT_EQ(QueryFileScalar("select count(*) from tblDSInfo where STR_GUID='{45C1CA05-EE2A-4250-9284-93352A95B8A6}' and "
                     "NUM_Version=256 and STR_Vendor='Morvanta'"),
              1);
    Open();
    ASSERT_EQ(SessionCount(), 1u);
    CSessionInfoPtr loaded;
    ASSERT_TRUE(Sessions()->GetSession(0, loaded));
    EXPECT_EQ(loaded->GetID(), id);
    std::int32_t type = -1;
    EXPECT_TRUE(loaded->GetType(type));
    EXPECT_EQ(type, kSessionScan);
    std::uint32_t files = 0;
    EXPECT_TRUE(loaded->GetFilesScanned(files));
    EXPECT_EQ(files, 0xFFFFFFFFu);
    std::wstring path;
    EXPECT_TRUE(loaded->GetScanPath(path));
    EXPECT_EQ(path, L"/media/user/DISC/");
    std::uint64_t root = 0;
    EXPECT_FALSE(loaded->GetRootIS(root));
    std::int64_t start = 0;
    ASSERT_TRUE(loaded->GetStart(start));
    EXPECT_LE(std::abs(start - static_cast<std::int64_t>(std::time(nullptr))), 120) << "started now, local time";
    EXPECT_FALSE(Sessions()->GetSession(1, loaded));
}

TEST_F(MediaSessions, EntriesKeepFullUnsignedValuesAndCancelDeletesThem)
{
    Create();
    auto disc = MakeDisc("disc");
    auto file = MakeFile(disc, "a.bin", "abc", 1u);
    CVQISMediaReaderCallbackPtr callback;
    std::uint64_t id = 0;
    ASSERT_EQ(Sessions()->BeginSession(nullptr, callback, id), S_OK);
    EXPECT_TRUE(callback->OnItemRead(file, {L"/x", S_OK, 0xFFFFFFFFu, nullptr}));
    EXPECT_TRUE(callback->OnItemRead(file, {L"/x", static_cast<HRESULT>(0x80070005), 0, nullptr}));
    EXPECT_TRUE(callback->OnItemRead(file, {L"/x", S_OK, 1u, nullptr})) << "matches: no entry";
    EXPECT_EQ(Entries(id), (Rows{{file->GetID(), 0x808D0065u, 0xFFFFFFFFu}, {file->GetID(), 0x80070005u, 0}}));

    ASSERT_EQ(callback->CancelSession(), S_OK);
    EXPECT_EQ(SessionCount(), 0u);
    CSession none;
    EXPECT_FALSE(Sessions()->GetSessionEntries(id, none));
    EXPECT_FALSE(Sessions()->DeleteSession(id));
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISMediaReader_Data"), 0);
}

// A session made in a savepoint taken back (a cancelled scan) is gone: it is not listed, its
// entries are not answered, and one deleted there is back with its entries.
TEST_F(MediaSessions, ASavepointTakenBackLeavesTheSessionsAsTheyWere)
{
    Create();
    auto disc = MakeDisc("disc");
    auto file = MakeFile(disc, "a.bin", "abc", 1u);
    CVQISMediaReaderCallbackPtr callback;
    std::uint64_t kept = 0, last = 0;
    ASSERT_EQ(Sessions()->BeginSession(nullptr, callback, kept), S_OK);
    EXPECT_TRUE(callback->OnItemRead(file, {L"/x", static_cast<HRESULT>(0x80070005), 0, nullptr}));
    ASSERT_EQ(Sessions()->BeginSession(nullptr, callback, last), S_OK);
    Save();
    const Rows keptEntries{{file->GetID(), 0x80070005u, 0}};
    ASSERT_EQ(Entries(kept), keptEntries);

    std::shared_ptr<CVQCatalogTransactionContext> scan;
    ASSERT_EQ(Catalog()->BeginTransaction(L"CNTX_ScanCommand", scan), S_OK);
    EXPECT_TRUE(Sessions()->DeleteSession(kept));
    std::uint64_t made = 0;
    ASSERT_EQ(Sessions()->BeginSession(nullptr, callback, made), S_OK);
    EXPECT_TRUE(callback->OnItemRead(file, {L"/x", static_cast<HRESULT>(0x80070005), 0, nullptr}));
    ASSERT_NE(made, kept);
    EXPECT_EQ(SessionCount(), 2u);
    EXPECT_EQ(Entries(made).size(), 1u);
    ASSERT_EQ(scan->Rollback(), S_OK);
    scan.reset();

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(SessionCount(), 2u);
        std::set<std::uint64_t> listed;
        for (std::size_t i = 0; i < 2; ++i) {
            CSessionInfoPtr info;
            ASSERT_TRUE(Sessions()->GetSession(i, info));
            listed.insert(info->GetID());
        }
        EXPECT_EQ(listed, (std::set<std::uint64_t>{kept, last}));
        EXPECT_EQ(Entries(kept), keptEntries);
        CSession none;
        EXPECT_FALSE(Sessions()->GetSessionEntries(made, none));
    };
    check("taken back");
    Save();
    Close();
    Open();
    check("reopened");
}

TEST_F(MediaSessions, TheScanAdapterRecordsOneEntryPerItem)
{
    Create();
    auto disc = MakeDisc("disc");
    auto first = MakeFile(disc, "first.txt", "1", std::nullopt);
    auto second = MakeFile(disc, "second.txt", "2", std::nullopt);
    CVQISMediaReaderCallbackPtr callback;
    std::uint64_t id = 0;
    ASSERT_EQ(Sessions()->BeginSession(nullptr, callback, id), S_OK);

    struct CInner : CVQCmdCallbackI {
        void OnBreak() override {}
        LONG Notify(const SCmdCallbackInfo& n) override
        {
            seen.push_back(static_cast<UINT>(n.code));
            return 103;
        }
        std::vector<UINT> seen;
    } inner;
    // Codes 1 and 2 stand for errors of the first and second item, 9 for no error.
    const auto reader = [&](const SCmdCallbackInfo& n, SScanErrorFacts& facts) {
        if (n.code == 9)
            return false;
        facts.item = n.code == 1 ? first : second;
        facts.hr = n.code == 1 ? E_FAIL : static_cast<HRESULT>(0x80040154);
        return true;
    };
    CCmdCallbackScanImpl adapter(&inner, callback, reader);
    for (UINT code : {1u, 1u, 9u, 1u, 2u}) {
        SCmdCallbackInfo info;
        info.code = static_cast<LONG>(code);
        EXPECT_EQ(adapter.Notify(info), 103);
    }
    EXPECT_EQ(inner.seen, (std::vector<UINT>{1, 1, 9, 1, 2}));
    EXPECT_EQ(Entries(id), (Rows{{first->GetID(), 0x80004005u, 0}, {second->GetID(), 0x80040154u, 0}}));
}

TEST_F(MediaSessions, VerifyRecordsMismatchesAndNeverNullChecksums)
{
    Create();
    auto disc = MakeDisc("disc");
    auto good = MakeFile(disc, "good.txt", "good", Crc32("good"));
    auto bad = MakeFile(disc, "bad.txt", "changed", Crc32("original"));
    MakeFile(disc, "unknown.txt", "whatever", std::nullopt);
    std::uint64_t id = 0;
    ASSERT_EQ(Sessions()->VerifyMedia(disc, nullptr, id), S_OK);
    EXPECT_EQ(Entries(id), (Rows{{bad->GetID(), 0x808D0065u, Crc32("changed")}}));
    ASSERT_EQ(SessionCount(), 1u);
    CSessionInfoPtr info;
    ASSERT_TRUE(Sessions()->GetSession(0, info));
    std::int32_t type = -1;
    std::uint32_t files = 0;
    std::uint64_t root = 0;
    std::wstring path;
    EXPECT_TRUE(info->GetType(type) && info->GetFilesScanned(files) && info->GetRootIS(root) && info->GetScanPath(path));
    EXPECT_EQ(type, kSessionVerify);
    EXPECT_EQ(files, 3u);
    EXPECT_EQ(root, disc->GetID());
    EXPECT_EQ(path, m_media.WPath("disc"));
    (void)good;
}

TEST_F(MediaSessions, AFailedVerificationLeavesNoSession)
{
    Create();
    auto disc = MakeDisc("disc");
    MakeFile(disc, "bad.txt", "changed", 7u);
    MakeFile(disc, "gone.txt", "", 7u);
    std::filesystem::remove(m_media.Path() / "disc" / "gone.txt"); // the medium lost it after the mismatch
    std::uint64_t id = 12345;
    EXPECT_EQ(Sessions()->VerifyMedia(disc, nullptr, id), E_FAIL);
    EXPECT_EQ(id, 12345u);
    EXPECT_EQ(SessionCount(), 0u);
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISMediaReader_Data"), 0);
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISMediaReader_Sessions"), 0);
}

TEST_F(MediaSessions, DeletingARootItemRemovesItsSessionsWithTheirEntries)
{
    Create();
    auto gone = MakeDisc("gone");
    auto goneFile = MakeFile(gone, "f.txt", "new", 1u);
    auto kept = MakeDisc("kept");
    auto keptFile = MakeFile(kept, "k.txt", "new", 1u);
    std::uint64_t first = 0, second = 0, other = 0;
    ASSERT_EQ(Sessions()->VerifyMedia(gone, nullptr, first), S_OK);
    ASSERT_EQ(Sessions()->VerifyMedia(gone, nullptr, second), S_OK);
    ASSERT_EQ(Sessions()->VerifyMedia(kept, nullptr, other), S_OK);
    // An entry of the deleted disc's file in a session that stays.
    CVQISMediaReaderCallbackPtr scan;
    std::uint64_t scanId = 0;
    ASSERT_EQ(Sessions()->BeginSession(nullptr, scan, scanId), S_OK);
    ASSERT_TRUE(scan->OnItemRead(goneFile, {L"/x", E_FAIL, 0, nullptr}));
    ASSERT_TRUE(scan->OnItemRead(keptFile, {L"/x", E_FAIL, 0, nullptr}));
    ASSERT_EQ(SessionCount(), 4u);

    ASSERT_EQ(Module()->DeleteIS({gone->GetID()}), S_OK);
    EXPECT_EQ(SessionCount(), 2u);
    EXPECT_EQ(Entries(other), (Rows{{keptFile->GetID(), 0x808D0065u, Crc32("new")}}));
    EXPECT_EQ(Entries(scanId), (Rows{{keptFile->GetID(), 0x80004005u, 0}}));
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISMediaReader_Data"), 2) << "no entry of a deleted session stays";
}

TEST(MediaResultText, EachResultKindHasItsString)
{
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    const std::vector<std::pair<std::uint32_t, UINT>> cases = {
        {0x00000000u, 7142}, {0x80004005u, 7143}, {0x80041703u, 7143},
        {0x808D0065u, 7144}, {0x80040154u, 7146}, {0x80070005u, 7142},
        {0x00860091u, 46103}, {0x00860092u, 46104}, {0x00860093u, 46105}, {0x00860094u, 46106},
    };
    for (const auto& [result, id] : cases) {
        std::wstring text;
        GetOperationResultText(text, static_cast<HRESULT>(result));
        EXPECT_EQ(text, LoadResStringOrThrow(id)) << std::hex << result;
        EXPECT_FALSE(text.empty());
    }
    SetRCDllFolder(L"");
}

} // namespace
