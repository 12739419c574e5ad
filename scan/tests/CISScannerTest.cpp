/*
 * Runs whole scans and updates of real folders on a temporary drive into a catalogue and checks
 * the items, their IDs, search results, previews and the log. A test writes files, scans them,
 * saves the catalogue and walks to the items by name; counts and searches come after a save.
 * Questions about failures go to a scripted answerer that records each code and replies skip or
 * abort, and a breaker cancels a scan once its limit is reached. The update tests start from a
 * tree already scanned and saved, then change the disk beneath it.
 */
#include "scan/scanner/CISScanner.h"
#include "scan/base/CFSFolderListing.h"
#include "scan/base/CScanStat.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/fulltext/TestDocuments.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/ScannerFixture.h"

#include "scan/errors/SScanError.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/tasks/CScanTaskUpdBaseImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/search/CatalogTermModifier.h"
#include "catalog/previews/CCatModuleI.h"

#include "fulltext/service/CVQSearchEngine.h"

#include "model/access/CAccessorFactory.h"
#include "model/attributes/CVQISAttrBLOB.h"
#include "model/attributes/CVQISAttrBoolean.h"
#include "model/attributes/CVQISAttrDate.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/origins/ISInfoOrigin.h"

#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace VQScan;
namespace fs = std::filesystem;

namespace {

// Reads every file that ends in ".bad" as a failure, so a scan has an item to ask about.
class CFailingDriver : public CISPDTestDouble {
public:
    // No attribute group of its own, so its items load again once stored.
    CFailingDriver() : CISPDTestDouble(L"DrvFailTest", {}, S_FALSE)
    {
        // The one code this driver fails with, so the tests can compare the recorded questions
        // with a single E_ACCESSDENIED.
        scanResult = E_ACCESSDENIED;
        fileTest = [](const std::wstring& name) { return name.ends_with(L".bad"); };
    }
};

// An accessor whose medium answers "access denied" (root may not make the file system do it).
class CDeniedAccessor : public CVQCoreObjectBaseImpl<VQAcc::CAccessorI> {
public:
    CDeniedAccessor() : CVQCoreObjectBaseImpl<VQAcc::CAccessorI>(L"AccDenied", 0x0100) {}
    // Denied is not the same as absent. An update may remove items for the second reason but not
    // for the first, and this answer lets a test tell the two apart.
    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>&) override { return E_ACCESSDENIED; }
    bool GetSeparator(std::wstring& separator) override
    {
        separator = L"/";
        return true;
    }
    bool IsDirectMedium() override { return true; }
};

using Ids = std::vector<std::uint64_t>;

// The scanner's fixture with a driver that fails on ".bad" files and an accessor whose medium
// denies access.
class CISScannerTest : public CScannerFixture {
protected:
    static void SetUpTestSuite()
    {
        CScannerFixture::SetUpTestSuite();
        // The driver pool and the accessor factory are shared by the whole process, while this
        // function runs for each suite built on the fixture, the update suite included. The static
        // initializer makes the registration happen a single time.
        static const bool registered = [] {
            VQVerify(GetISPDPool().Register(std::make_shared<CFailingDriver>()));
            VQAcc::CAccessorFactory::Instance().RegisterCreator(
                L"AccDenied", [](const CVQISPtr&, const CVQStrProcPtr&, VQAcc::CAccessorFactory&) {
                    return std::make_shared<CDeniedAccessor>();
                });
            return true;
        }();
        (void)registered;
    }

    // The checksum service is off in the default profile.
    void EnableChecksums()
    {
        // Works on a copy, so the default profile stays as the other tests expect it.
        auto withChecksums = std::make_shared<CProfile>();
        withChecksums->CopyFrom(*profiles.GetDefaultProfile());
        withChecksums->AddServiceEntry(L"", SServiceEntry{L"SS_CRC", 0x0100, true, nullptr});
        params.profile = std::make_shared<CActiveProfile>(withChecksums);
    }
    Ids Find(const std::wstring& text)
    {
        CVQCatModulePtr module;
        EXPECT_TRUE(catalog->GetModule(GUID_CM_ISAttrSrch, &module));
        Ids ids;
        // Searches the attributes of items, such as their names. Words inside documents are asked
        // for through CVQSearchEngine with IS_DOCUMENT_BODY instead.
        EXPECT_EQ(std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module)->Search(
                      fttest::TextQuery(text), MakeCategoryTermModifier(*catalog), ids),
                  S_OK);
        return ids;
    }
    // The tree most tests scan, below the drive's folder "tree".
    void MakeTree()
    {
        // Once scanned this makes eight items: the entry of the medium, tree, alpha.txt,
        // empty.txt, sub, .hidden, deeper and gamma.txt. Several tests count on these names and on
        // the five bytes of alpha.txt and gamma.txt.
        drive.Write("tree/alpha.txt", "hello");
        drive.Write("tree/empty.txt", "");
        drive.Write("tree/sub/.hidden", "h");
        drive.Write("tree/sub/deeper/gamma.txt", "gamma");
    }
};

TEST_F(CISScannerTest, AFolderIsScannedIntoOneEntryBreadthFirst)
{
    MakeTree();
    // A fixed time lets ModDate be compared exactly instead of with the moment at which the file
    // was written.
    constexpr std::time_t kModified = 1600000000;
    const timespec times[2] = {{kModified, 0}, {kModified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (drive.Path() / "tree/alpha.txt").c_str(), times, 0), 0);
    drive.Write("tree/sub/other.bin", "o");
    EnableChecksums();

    // Saved before counting, so that the growth checked at the end is the scan's own nine items.
    ASSERT_EQ(catalog->Save(), S_OK);
    const DWORD before = ItemCount();
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("tree")}, entryId), S_OK);
    EXPECT_TRUE(answers->asked.empty());

    // One entry below the root: the medium's entry, with the origin of the volume.
    const CVQISPtr root = Item(rootId);
    ASSERT_EQ(root->GetChildIDs().size(), 1u);
    EXPECT_EQ(root->GetChildIDs()[0], entryId);
    const CVQISPtr entry = Item(entryId);
    CVQInfOriginPtr origin;
    ASSERT_TRUE(GetISInfoOrigin(entry, origin));
    EXPECT_EQ(origin->GetRootPath(), At("") + L"/");
    EXPECT_EQ(origin->GetLabel(), L"DISC");
    ASSERT_TRUE(HasISInfoOrigin(entry));

    const CVQISPtr tree = Walk(entry, {L"tree"});
    ASSERT_NE(tree, nullptr);
    const CVQISPtr alpha = Child(tree, L"alpha.txt");
    const CVQISPtr empty = Child(tree, L"empty.txt");
    const CVQISPtr sub = Child(tree, L"sub");
    ASSERT_TRUE(alpha && empty && sub);
    const CVQISPtr hidden = Child(sub, L".hidden");
    const CVQISPtr other = Child(sub, L"other.bin");
    const CVQISPtr gamma = Walk(sub, {L"deeper", L"gamma.txt"});
    ASSERT_TRUE(hidden && other && gamma);

    // Breadth-first: every item of a level was made before any of the next level.
    for (const CVQISPtr& first : {alpha, empty, sub})
        for (const CVQISPtr& second : {hidden, other, Child(sub, L"deeper")})
            EXPECT_LT(first->GetID(), second->GetID());
    // A smaller ID means an item made earlier, so comparing IDs shows the order of the scan.
    // gamma.txt is alone on the lowest level and comes after everything above it.
    EXPECT_LT(Child(sub, L"deeper")->GetID(), gamma->GetID());

    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(alpha, L"FileSize"), 5u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(alpha, L"ModDate"), kModified);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(hidden, L"AHidden"), true);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(alpha, L"AHidden"), false);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(alpha, L"SDACRC"), 0x3610A686u); // CRC-32 of "hello"
    // The CRC-32 of no bytes is 0, so an empty file has a checksum that happens to be zero, while
    // the folder in the next check has no checksum at all.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(empty, L"SDACRC"), 0u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(sub, L"SDACRC"), std::nullopt);
    EXPECT_TRUE(ISAttrTestValue<CVQISAttrDate>(gamma, L"SDAScanDate").has_value());
    EXPECT_EQ(params.status->GetFilesScanned(), 9); // entry, tree, 3 in tree, 3 in sub, gamma

    // The catalogue saves what the scan added, and the search finds items by name.
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(ItemCount(), before + 9);
    // The whole list is compared, so a second item found under this name would fail the test too.
    EXPECT_EQ(Find(L"gamma.txt"), Ids{gamma->GetID()});
}

TEST_F(CISScannerTest, AWordInsideEachKindOfDocumentFindsItsFile)
{
    using Case = fttest::STestDocument;
    const std::vector<Case> cases = fttest::EveryKindOfDocument();
    for (const Case& c : cases)
        drive.Write(std::string("docs/") + c.file, c.bytes);
    // The application loads the file-content index (and the previews) on demand.
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISFTIndex), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);

    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("docs")}, entryId), S_OK);
    EXPECT_TRUE(answers->asked.empty());
    ASSERT_EQ(catalog->Save(), S_OK);
    const CVQISPtr docs = Walk(Item(entryId), {L"docs"});
    ASSERT_NE(docs, nullptr);
    for (const Case& c : cases) {
        const CVQISPtr file = Child(docs, qbwin::Utf8ToWide(c.file));
        ASSERT_NE(file, nullptr) << c.file;
        std::set<std::uint64_t> found;
        ASSERT_EQ(CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(c.word, L"IS_DOCUMENT_BODY"), nullptr, found),
                  S_OK)
            << c.file;
        // Exactly one hit is expected, which also means that the word of each document must not
        // occur in any of the others.
        EXPECT_EQ(Ids(found.begin(), found.end()), Ids{file->GetID()}) << c.file;
    }

    // The text files got their previews; the others none.
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISPreview, &module));
    auto previews = std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
    ASSERT_NE(previews, nullptr);
    for (const Case& c : cases) {
        // The extension alone decides what is expected: a new test document with a .txt name would
        // have to get a preview as well.
        const bool text = std::string(c.file).ends_with(".txt");
        EXPECT_EQ(previews->HasPreviews(Child(docs, qbwin::Utf8ToWide(c.file))->GetID()), text) << c.file;
    }
}

TEST_F(CISScannerTest, FilesOfATypeNoReaderTakesAreSkippedQuietly)
{
    // A Graphviz source under a Word template's name, and a page in UTF-32 (read after all).
    drive.Write("docs/graph.dot", "digraph flow { start -> end; }\n");
    // Little-endian UTF-32 starts with the byte order mark FF FE 00 00. Its first half alone is
    // the mark of UTF-16, so a reader that looks no further takes the page for the wrong encoding.
    std::string page = "\xFF\xFE";
    // The length is given because a string made from the bare literal would end at its first zero
    // byte and be empty.
    page += std::string("\0\0", 2);
    for (char c : std::string("<html><body><p>a pelican</p></body></html>"))
        page += std::string(1, c) + std::string("\0\0\0", 3);
    drive.Write("docs/page.html", page);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISFTIndex), S_OK);

    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("docs")}, entryId), S_OK);
    // The recorded question is only a code, so on failure the first logged message is printed to
    // say what went wrong.
    EXPECT_TRUE(answers->asked.empty()) << (answers->logged.empty() ? std::string()
                                                                    : qbwin::WideToUtf8(answers->logged[0].message));
    ASSERT_EQ(catalog->Save(), S_OK);
    const CVQISPtr docs = Walk(Item(entryId), {L"docs"});
    ASSERT_NE(docs, nullptr);
    EXPECT_NE(Child(docs, L"graph.dot"), nullptr);
    std::set<std::uint64_t> found;
    ASSERT_EQ(CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(L"pelican", L"IS_DOCUMENT_BODY"), nullptr, found),
              S_OK);
    // A hit for the word shows that the page was decoded and indexed, not merely catalogued.
    EXPECT_EQ(Ids(found.begin(), found.end()), Ids{Child(docs, L"page.html")->GetID()});
}

TEST_F(CISScannerTest, ALinkToAFileOutsideTheScannedFolderGivesNoneOfItsWords)
{
    // Files beside the scanned folder, reached only through links inside it: read as plain
    // text (opened) and as a page (by its path). The links are catalogued as themselves.
    drive.Write("elsewhere/secret.txt", "the password is quokka");
    drive.Write("elsewhere/secret.htm", "<p>the key is numbat</p>");
    drive.Write("docs/own.txt", "a note about wombats");
    fs::create_symlink(drive.Path() / "elsewhere" / "secret.txt", drive.Path() / "docs" / "secret.txt");
    fs::create_symlink(drive.Path() / "elsewhere" / "secret.htm", drive.Path() / "docs" / "secret.htm");
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISFTIndex), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);

    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("docs")}, entryId), S_OK);
    EXPECT_TRUE(answers->asked.empty());
    ASSERT_EQ(catalog->Save(), S_OK);
    const CVQISPtr docs = Walk(Item(entryId), {L"docs"});
    ASSERT_NE(docs, nullptr);
    const auto found = [](const wchar_t* word) {
        std::set<std::uint64_t> ids;
        EXPECT_EQ(CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, L"IS_DOCUMENT_BODY"), nullptr, ids), S_OK);
        return Ids(ids.begin(), ids.end());
    };
    // The word from the folder's own file has to be found, otherwise the empty results for the two
    // linked words would show only that nothing was indexed.
    EXPECT_EQ(found(L"wombats"), Ids{Child(docs, L"own.txt")->GetID()});
    EXPECT_EQ(found(L"quokka"), Ids{});
    EXPECT_EQ(found(L"numbat"), Ids{});
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISPreview, &module));
    const auto previews = std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
    ASSERT_NE(previews, nullptr);
    for (const wchar_t* link : {L"secret.txt", L"secret.htm"}) {
        const CVQISPtr item = Child(docs, link);
        ASSERT_NE(item, nullptr) << qbwin::WideToUtf8(link);
        EXPECT_FALSE(previews->HasPreviews(item->GetID())) << qbwin::WideToUtf8(link);
    }
    // The same counter-check for the previews: the service was at work and passed over the links
    // alone.
    EXPECT_TRUE(previews->HasPreviews(Child(docs, L"own.txt")->GetID()));
}

TEST_F(CISScannerTest, ASparseFileOverFourGiBKeepsItsSize)
{
    constexpr ULONGLONG kSparse = 5ull << 30;
    // Resizing sets the length without writing data, so where the file system supports sparse
    // files this takes hardly any space. 5 GiB is 5368709120 bytes; cut down to 32 bits it would
    // read as 1073741824.
    fs::resize_file(drive.Write("big/sparse.bin", ""), kSparse);
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("big")}, entryId), S_OK);
    const CVQISPtr sparse = Walk(Item(entryId), {L"big", L"sparse.bin"});
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(sparse, L"FileSize"), kSparse);
}

TEST_F(CISScannerTest, TheEntryOnlyFlagAddsTheEntryAlone)
{
    MakeTree();
    std::uint64_t entryId = 0;
    // The last argument asks for the entry alone, so neither tree nor anything in it becomes an
    // item although the path is the usual one.
    ASSERT_EQ(Scan({At("tree")}, entryId, true), S_OK);
    EXPECT_TRUE(Item(entryId)->GetChildIDs().empty());
    EXPECT_EQ(Item(rootId)->GetChildIDs(), (ISIDArray{entryId}));
}

TEST_F(CISScannerTest, ACancelLeavesCatalogueCacheAndIndexAsTheyWere)
{
    MakeTree();
    ASSERT_EQ(catalog->Save(), S_OK);
    const DWORD before = ItemCount();
    for (int limit : {0, 3, 12}) {
        SCOPED_TRACE(limit);
        // The rounds share one breaker, so its count has to start over each time. The rising
        // limits stop the scan at different depths, and the rollback must be complete at each of
        // them.
        breaker->polls = 0;
        breaker->limit = limit;
        std::uint64_t entryId = 0;
        EXPECT_EQ(Scan({At("tree")}, entryId), E_ABORT);
        // No ID may be handed out for an entry that was rolled back.
        EXPECT_EQ(entryId, 0u);
        EXPECT_EQ(params.status->GetState(), CScanStat::kStateAborting);
        EXPECT_TRUE(Item(rootId)->GetChildIDs().empty());
        // A save would write out whatever the cancelled scan had left in memory, so the count and
        // the searches after it show what would really stay in the catalogue.
        ASSERT_EQ(catalog->Save(), S_OK);
        EXPECT_EQ(ItemCount(), before);
        EXPECT_EQ(Find(L"alpha.txt"), Ids{});
        EXPECT_EQ(Find(L"tree"), Ids{});
    }
}

// A folder's entries wait as its listing until their turn: a wide folder's items come in the
// order the folder lists them, one after the other, before its subfolder's; a cancel while
// most of them still wait leaves nothing of the scan.
TEST_F(CISScannerTest, AWideFoldersEntriesComeInListingOrderAndACancelAmongThemLeavesNothing)
{
    constexpr int kFiles = 300;
    for (int i = 0; i < kFiles; ++i)
        drive.Write("wide/f" + std::to_string(i) + ".txt", "x");
    drive.Write("wide/sub/inner.txt", "y");
    ASSERT_EQ(catalog->Save(), S_OK);
    const DWORD before = ItemCount();

    // Meant to stop the scan among the 300 files, which the bounds below confirm: more than the
    // entry and the folder were scanned, but fewer items than there are files.
    breaker->limit = 200;
    std::uint64_t entryId = 0;
    EXPECT_EQ(Scan({At("wide")}, entryId), E_ABORT);
    EXPECT_GT(params.status->GetFilesScanned(), 2);
    EXPECT_LT(params.status->GetFilesScanned(), kFiles);
    EXPECT_TRUE(Item(rootId)->GetChildIDs().empty());
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(ItemCount(), before);

    // With a negative limit the breaker lets the scan run to its end.
    breaker->limit = -1;
    ASSERT_EQ(Scan({At("wide")}, entryId), S_OK);
    const CVQISPtr wide = Walk(Item(entryId), {L"wide"});
    ASSERT_NE(wide, nullptr);
    CFSFolderListing listing;
    // The folder is read a second time as the yardstick. File systems promise no order for the
    // entries of a folder, so sorted names or the order of writing would not do.
    ASSERT_EQ(CFSFolderListing::Read(At("wide"), listing), S_OK);
    const ISIDArray ids = wide->GetChildIDs();
    ASSERT_EQ(ids.size(), listing.GetEntries().size());
    ASSERT_EQ(ids.size(), kFiles + 1u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(GetISPathPart(Item(ids[i])), listing.GetEntries()[i].name);
        // IDs without a gap show that nothing was made in between, not even the content of sub.
        // The file inside sub then gets the very next ID.
        EXPECT_EQ(ids[i], ids[0] + i);
    }
    const CVQISPtr inner = Walk(wide, {L"sub", L"inner.txt"});
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetID(), ids.back() + 1);
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(ItemCount(), before + kFiles + 4); // entry, wide, its files, sub, inner
}

// A driver failure is asked about once: skip keeps the item (and goes on), abort rolls the
// whole scan back.
TEST_F(CISScannerTest, ADriverFailureIsAskedAboutAndTheAnswerDecides)
{
    MakeTree();
    drive.Write("tree/sub/broken.bad", "x");
    std::uint64_t entryId = 0;
    answers->answer = kScanAnswerSkip;
    ASSERT_EQ(Scan({At("tree")}, entryId), S_OK);
    // One element, so the failure was put once and nothing else was asked.
    EXPECT_EQ(answers->asked, std::vector<HRESULT>{E_ACCESSDENIED});
    const CVQISPtr sub = Walk(Item(entryId), {L"tree", L"sub"});
    ASSERT_NE(sub, nullptr);
    // Skip passes over the driver's failure, not over the item: the file stays in the catalogue
    // although its scan failed.
    EXPECT_NE(Child(sub, L"broken.bad"), nullptr);
    EXPECT_NE(Walk(sub, {L"deeper", L"gamma.txt"}), nullptr);

    ASSERT_EQ(catalog->Save(), S_OK);
    const DWORD before = ItemCount();
    // The answers add up over the scans of a test, so the list is emptied before the second one.
    answers->asked.clear();
    answers->answer = kScanAnswerAbort;
    std::uint64_t second = 0;
    EXPECT_EQ(Scan({At("tree")}, second), E_ABORT);
    EXPECT_EQ(answers->asked, std::vector<HRESULT>{E_ACCESSDENIED});
    // Only the entry of the first scan is left below the root.
    EXPECT_EQ(Item(rootId)->GetChildIDs(), (ISIDArray{entryId}));
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(ItemCount(), before);
}

TEST_F(CISScannerTest, LinksAndPipesAreItemsAndAMissingFolderIsNeverMade)
{
    MakeTree();
    // The link leads back to tree, so a scan that followed it would go round without end.
    fs::create_directory_symlink("..", drive.Path() / "tree/sub/loop");
    // Opening a pipe to read it normally waits for a writer, and there is none here, so a scan
    // that tried to read the content would hang.
    ASSERT_EQ(::mkfifo((drive.Path() / "tree/pipe").c_str(), 0600), 0);
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("tree")}, entryId), S_OK);
    const CVQISPtr tree = Walk(Item(entryId), {L"tree"});
    ASSERT_NE(tree, nullptr);
    const CVQISPtr loop = Walk(tree, {L"sub", L"loop"});
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->GetChildIDs().empty());
    EXPECT_NE(Child(tree, L"pipe"), nullptr);

    // A path below a folder that is not there: asked about, and nothing is made on disk.
    answers->answer = kScanAnswerAbort;
    std::uint64_t missing = 0;
    EXPECT_EQ(Scan({At("gone/deeper/file.txt")}, missing), E_ABORT);
    EXPECT_FALSE(fs::exists(drive.Path() / "gone"));
    EXPECT_FALSE(answers->asked.empty());
}

// With logging on, the scan log traces the scanner, every task and its items; off, nothing.
TEST_F(CISScannerTest, TheScanLogTracesTheStepsOnlyWhenLoggingIsOn)
{
    MakeTree();
    CRKLog log;
    log.Open(L"scan.log", files.WPath());
    params.log = &log;
    // Off has to come first because both rounds use the same log: after a round with logging on,
    // its traces would already be there.
    for (bool logging : {false, true}) {
        params.logging = logging;
        std::uint64_t entryId = 0;
        ASSERT_EQ(Scan({At("tree")}, entryId), S_OK);
        // The log is still open at this point, so its lines have to reach the file as they are
        // written and not only at Close.
        std::ifstream in(files.Path() / "scan.log");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        if (!logging) {
            EXPECT_EQ(text.find("VQScan::"), std::string::npos);
            continue;
        }
        for (const char* line :
             {"Entering: VQScan::CISScanner::ScanIS", "Entering: VQScan::CScanTaskAddDiscEntryImpl::_DoScanning",
              "Entering: VQScan::CScanTaskAddBaseImpl::Execute", "drivers processing",
              "extracting nested elements info", "executing scan services", "scanning finished",
              "adding child item to catalog", "child added", "Exiting: VQScan::CISScanner::ScanIS"})
            EXPECT_NE(text.find(line), std::string::npos) << line;
        // The file on the lowest level is looked for by its full path, which shows that the trace
        // follows the scan all the way down.
        EXPECT_NE(text.find("scanning file: " + drive.Path().string() + "/tree/sub/deeper/gamma.txt"),
                  std::string::npos);
    }
    log.Close();
}

class CISScannerUpdateTest : public CISScannerTest {
protected:
    // Gives each update test a tree that is scanned and saved, with deeper/old.txt added to what
    // MakeTree writes so that there is a file to take away.
    void SetUp() override
    {
        CISScannerTest::SetUp();
        MakeTree();
        drive.Write("tree/sub/deeper/old.txt", "old");
        ASSERT_EQ(Scan({At("tree")}, entryId), S_OK);
        ASSERT_EQ(catalog->Save(), S_OK);
        tree = Walk(Item(entryId), {L"tree"});
        ASSERT_NE(tree, nullptr);
    }
    // Pairs the path with the tree item whatever the path is, so the two may lie in different
    // places, as when the medium is mounted elsewhere. The lists are emptied first so that they
    // show the results of this call alone.
    HRESULT Update(const std::wstring& path, LONG flags)
    {
        deleted.clear();
        added.clear();
        changed.clear();
        return CISScanner().UpdateIS({SUpdateEntry{path, tree->GetID()}}, entryId, flags, keep, deleted, added,
                                     changed, params);
    }

    std::uint64_t entryId = 0;
    CVQISPtr tree;
    // Attributes named here keep their values when an item is rescanned. The tests set the alias
    // by hand and expect it back.
    std::vector<std::wstring> keep{L"SDAAls"};
    Ids deleted, added, changed;
};

TEST_F(CISScannerUpdateTest, ChangedFilesAreRescannedNewOnesAddedAndVanishedOnesRemoved)
{
    const CVQISPtr alpha = Child(tree, L"alpha.txt");
    const CVQISPtr gamma = Walk(tree, {L"sub", L"deeper", L"gamma.txt"});
    const CVQISPtr old = Walk(tree, {L"sub", L"deeper", L"old.txt"});
    // This alias exists only in the catalogue. A rescan could not find it again on disk, so it
    // survives through the keep list alone.
    SetISAlias(gamma, L"my gamma");
    const auto alphaScanned = ISAttrTestValue<CVQISAttrDate>(alpha, L"SDAScanDate");

    // Grows from 5 bytes to 17, so the change shows in the size even if both writes fall within
    // one tick of the file time.
    drive.Write("tree/sub/deeper/gamma.txt", "gamma, longer now");
    drive.Write("tree/sub/new.txt", "new");
    fs::remove(drive.Path() / "tree/sub/deeper/old.txt");
    ASSERT_EQ(Update(At("tree"), kUpdateAddAndDelete | kUpdateRescan), S_OK);

    // Unchanged: untouched and in no list.
    EXPECT_EQ(std::count(changed.begin(), changed.end(), alpha->GetID()), 0);
    // Being in no list is only half of it: the scan date taken before the update shows that the
    // item was not written again either.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(Item(alpha->GetID()), L"SDAScanDate"), alphaScanned);
    // Modified: rescanned, its alias kept.
    const CVQISPtr rescanned = Item(gamma->GetID());
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(rescanned, L"FileSize"), 17u);
    EXPECT_EQ(GetISAttrText(rescanned, L"SDAAls"), L"my gamma");
    EXPECT_EQ(std::count(changed.begin(), changed.end(), gamma->GetID()), 1);
    // New and vanished.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(GetISPathPart(Item(added[0])), L"new.txt");
    EXPECT_TRUE(Item(added[0])->GetFlags() & 0x200u);
    EXPECT_EQ(deleted, Ids{old->GetID()});
    EXPECT_EQ(Walk(tree, {L"sub", L"deeper", L"old.txt"}), nullptr);
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(Find(L"new.txt"), Ids{added[0]});

    // Flag 4: an unchanged file counts as changed and is rescanned.
    ASSERT_EQ(Update(At("tree"), kUpdateRescan | kUpdateForceChanged), S_OK);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), alpha->GetID()), 1);

    // Without flag 1 new files are not added and vanished ones are kept.
    drive.Write("tree/another.txt", "x");
    fs::remove(drive.Path() / "tree/alpha.txt");
    // One file is new and another has vanished, so a single call shows that flag 1 governs both
    // adding and removing.
    ASSERT_EQ(Update(At("tree"), kUpdateRescan), S_OK);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(deleted.empty());
    EXPECT_NE(Child(Item(tree->GetID()), L"alpha.txt"), nullptr);
}

// A write the catalogue refuses while an item is updated (here a handler vetoes the alias of
// the keep list going back onto the rescanned item) ends the update with the refusal's words
// in the scan log; the update is rolled back and the item keeps its alias.
TEST_F(CISScannerUpdateTest, AWriteRefusedDuringTheUpdateEndsItWithItsWordsInTheLog)
{
    std::uint64_t gammaId = 0;
    {
        // Held by no one during the update: read again afterwards, it is what the file holds.
        const CVQISPtr gamma = Walk(tree, {L"sub", L"deeper", L"gamma.txt"});
        ASSERT_NE(gamma, nullptr);
        // Set before the veto exists, because the veto would refuse this write as well.
        SetISAlias(gamma, L"my gamma");
        gammaId = gamma->GetID();
    }
    ASSERT_EQ(catalog->Save(), S_OK);
    struct AliasVeto : CVQEvent<CISBeforeAttrChangeEvt>::CVQEvtHandler {
        bool OnEvent(const CISBeforeAttrChangeEvt& change, CVQCmdCallbackI*) override
        {
            // Other attributes pass, so the rescan can write new values before it reaches the
            // alias, and there is something to roll back.
            if (change.attrName == L"SDAAls")
                throw CVQError(E_ACCESSDENIED, L"The alias is held by another window.");
            return true;
        }
    } veto;
    CRKLog log;
    log.Open(L"update.log", files.WPath());
    params.log = &log;
    params.logging = true;

    drive.Write("tree/sub/deeper/gamma.txt", "gamma, longer now");
    EXPECT_EQ(Update(At("tree"), kUpdateAddAndDelete | kUpdateRescan), E_ACCESSDENIED);
    // Closed before it is read, so that the text is complete.
    log.Close();
    std::ifstream in(files.Path() / "update.log");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("The alias is held by another window."), std::string::npos) << text;
    // The update's result says it too, for whoever runs it.
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetCode(), E_ACCESSDENIED);
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"The alias is held by another window.");
    const CVQISPtr after = Item(gammaId);
    EXPECT_EQ(GetISAttrText(after, L"SDAAls"), L"my gamma");
    // 5 is the size from before the update. 17 would mean that the rescanned values had stayed
    // although the alias was refused.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(after, L"FileSize"), 5u);
}

// An entry the update cannot reach (its item is not in the catalogue, or was deleted earlier in
// this session and waits for the save to leave the file) ends the update in the catalogue's
// words: in the scan log and in the update's result. Nothing is added below a deleted folder.
TEST_F(CISScannerUpdateTest, AnEntryItCannotReachEndsTheUpdateInItsOwnWords)
{
    CRKLog log;
    log.Open(L"unreached.log", files.WPath());
    params.log = &log;
    params.logging = true;
    // The IDs are taken while both folders can still be reached by name; after the deletion there
    // is nothing to walk to.
    const std::uint64_t subId = Walk(tree, {L"sub"})->GetID();
    const std::uint64_t deeperId = Walk(tree, {L"sub", L"deeper"})->GetID();
    // Deliberately not followed by a save, since the rows for deleted folders need items that are
    // deleted but still waiting to leave the file. deeper goes along with sub without being named.
    ASSERT_EQ(catalog->GetISModule()->DeleteIS({subId}), S_OK);
    drive.Write("tree/sub/new.txt", "new");
    drive.Write("tree/sub/deeper/newer.txt", "newer");
    constexpr std::uint64_t kGone = 987654;
    const struct {
        const char* what;
        std::wstring path;
        std::uint64_t id;
        std::wstring words;
    } cases[] = {
        {"never in the catalogue", At("tree"), kGone, L"Item 987654 is not in the catalogue."},
        {"deleted", At("tree/sub"), subId, L"Item " + std::to_wstring(subId) + L" was deleted from the catalogue."},
        {"inside a deleted folder", At("tree/sub/deeper"), deeperId,
         L"Item " + std::to_wstring(deeperId) + L" was deleted from the catalogue."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves an old message behind, so the check on the words passes only if the update put
        // its own in place.
        CVQErrorGlobal::Store(CVQError(E_FAIL, L"stale"));
        // Called directly because Update always hands over the ID of the tree item, and each row
        // here needs its own.
        EXPECT_EQ(CISScanner().UpdateIS({SUpdateEntry{c.path, c.id}}, entryId, kUpdateAddAndDelete | kUpdateRescan,
                                        keep, deleted, added, changed, params),
                  E_FAIL);
        EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), c.words);
    }
    EXPECT_TRUE(added.empty());
    log.Close();
    std::ifstream in(files.Path() / "unreached.log");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const auto& c : cases)
        EXPECT_NE(text.find(qbwin::WideToUtf8(c.words)), std::string::npos) << c.what << "\n" << text;
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(Find(L"new.txt"), Ids{});
    EXPECT_EQ(Find(L"newer.txt"), Ids{});
    // gamma.txt left the catalogue with the folder above it, although only sub was named in the
    // deletion.
    EXPECT_EQ(Find(L"gamma.txt"), Ids{});
}

// The catalogue's item against the entry on disk: its file or folder driver, its size, its
// children by name.
void ExpectItemMatchesDisk(const CVQISPtr& item, const fs::path& entry, const std::vector<std::wstring>& children)
{
    ASSERT_NE(item, nullptr) << entry;
    // symlink_status does not follow a link, so a link to a folder counts as a file here, just as
    // the scan stores it.
    const bool folder = fs::is_directory(fs::symlink_status(entry));
    std::vector<std::wstring> drivers;
    for (const CVQISPDPtr& driver : item->GetISPDs())
        drivers.push_back(driver->GetName());
    ASSERT_FALSE(drivers.empty()) << entry;
    // Only the first driver is compared, as further ones may follow it in the list.
    EXPECT_EQ(drivers.front(), folder ? L"DrvFSDirectory" : L"DrvFSGenericFile") << entry << testing::PrintToString(drivers);
    CVQISAttributePtr size;
    const bool sized = item->GetAttribute(L"FileSize", size) && size && !size->IsNull();
    // A missing attribute and a null one both count as no size. A file must have a size, even if
    // it is 0, and a folder none, so a value left from its time as a file is caught.
    EXPECT_EQ(sized, !folder) << entry;
    if (sized && !folder) {
        EXPECT_EQ(std::dynamic_pointer_cast<CVQISAttrUInt64>(size)->GetValue(), fs::file_size(entry)) << entry;
    }
    // Only the number is compared here; the caller checks the names of a folder's children itself.
    EXPECT_EQ(item->GetChildIDs().size(), children.size()) << entry;
}

TEST_F(CISScannerUpdateTest, AnEntryThatChangedItsKindBecomesWhatANewScanMakesOfIt)
{
    // Each step turns a file into a folder and a folder into a file, then updates with the
    // flags of the step; the notes of the keep list stay with the items.
    struct Step {
        const char* name;
        LONG flags;
        std::string becameFolder; // a file until now
        std::string becameFile;   // a folder until now
    };
    // The second step reverses the first and passes no flags. A change of kind must therefore be
    // carried through, the new folder's files included, even when neither adding nor rescanning
    // was asked for.
    const Step steps[] = {
        {"with flags 1 and 2", kUpdateAddAndDelete | kUpdateRescan, "alpha.txt", "sub/deeper"},
        {"back again, without flags", 0, "sub/deeper", "alpha.txt"},
    };
    SetISAlias(Child(tree, L"alpha.txt"), L"my alpha");
    SetISAlias(Walk(tree, {L"sub", L"deeper"}), L"my deeper");
    // Starts from a freshly read tree item and goes down one part of the path at a time, so
    // sub/deeper is reached by way of sub. Once a part is missing the result stays null.
    const auto itemAt = [&](const std::string& relative) {
        CVQISPtr item = Item(tree->GetID());
        for (const auto& part : fs::path(relative))
            item = item ? Child(item, qbwin::Utf8ToWide(part.string())) : nullptr;
        return item;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const fs::path folder = drive.Path() / "tree" / step.becameFolder;
        const fs::path file = drive.Path() / "tree" / step.becameFile;
        // The old entry has to go first: a folder cannot be made where a file stands, nor a file
        // written where a folder stands.
        fs::remove_all(folder);
        drive.Write("tree/" + step.becameFolder + "/inside.txt", "inside");
        drive.Write("tree/" + step.becameFolder + "/more.txt", "more");
        fs::remove_all(file);
        drive.Write("tree/" + step.becameFile, "a file now, longer than before");

        ASSERT_EQ(Update(At("tree"), step.flags), S_OK);
        EXPECT_TRUE(answers->asked.empty());
        const CVQISPtr nowFolder = itemAt(step.becameFolder);
        ExpectItemMatchesDisk(nowFolder, folder, {L"inside.txt", L"more.txt"});
        // A fatal check inside the helper leaves only the helper, so a null item has to be stopped
        // here before its children are read.
        ASSERT_NE(nowFolder, nullptr);
        std::vector<std::wstring> names = ChildNames(nowFolder);
        // The children come in the order in which the folder was listed, which the file system
        // decides, so they are sorted before the comparison.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"inside.txt", L"more.txt"}));
        ExpectItemMatchesDisk(Child(nowFolder, L"inside.txt"), folder / "inside.txt", {});
        ExpectItemMatchesDisk(itemAt(step.becameFile), file, {});
        // Looks at both notes after each step, so that a lost one is reported for the step that
        // lost it. The exact texts are compared after the last step.
        EXPECT_NE(GetISAttrText(itemAt("alpha.txt"), L"SDAAls"), L"");
        EXPECT_NE(GetISAttrText(itemAt("sub/deeper"), L"SDAAls"), L"");
        ASSERT_EQ(catalog->Save(), S_OK);
    }
    EXPECT_EQ(GetISAttrText(itemAt("alpha.txt"), L"SDAAls"), L"my alpha");
    EXPECT_EQ(GetISAttrText(itemAt("sub/deeper"), L"SDAAls"), L"my deeper");
}

TEST_F(CISScannerUpdateTest, LinksAreComparedAsTheScanStoredThemAndOnlyChangedOnesRescanned)
{
    struct Link {
        const char* name;
        const char* target;
        const char* retarget; // set: the link leads elsewhere before the second update
    };
    // One link leads to nothing and one to itself, so neither can be followed to an end. Only the
    // last has a second target and is expected to count as changed.
    const Link links[] = {
        {"to-file", "alpha.txt", nullptr},
        {"to-folder", "sub", nullptr},
        {"dangling", "nowhere", nullptr},
        {"looping", "looping", nullptr},
        {"moved", "alpha.txt", "sub/deeper/gamma.txt"},
    };
    for (const Link& link : links)
        fs::create_symlink(link.target, drive.Path() / "tree" / link.name);
    // This first update brings the links into the catalogue. The second compares the disk with
    // what was stored here, and that comparison is what the test is about.
    ASSERT_EQ(Update(At("tree"), kUpdateAddAndDelete | kUpdateRescan), S_OK);
    ASSERT_EQ(added.size(), std::size(links));
    ASSERT_EQ(catalog->Save(), S_OK);

    for (const Link& link : links) {
        if (link.retarget) {
            fs::remove(drive.Path() / "tree" / link.name);
            fs::create_symlink(link.retarget, drive.Path() / "tree" / link.name);
        }
    }
    ASSERT_EQ(Update(At("tree"), kUpdateAddAndDelete | kUpdateRescan), S_OK);
    EXPECT_TRUE(answers->asked.empty());
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(deleted.empty());
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        const CVQISPtr item = Child(Item(tree->GetID()), qbwin::Utf8ToWide(link.name));
        ASSERT_NE(item, nullptr);
        // The exact count also rules out a changed link that is listed twice.
        EXPECT_EQ(std::count(changed.begin(), changed.end(), item->GetID()), link.retarget ? 1 : 0);
        // A link is a file item of its own, never what it leads to.
        EXPECT_TRUE(item->GetChildIDs().empty());
        // The size of a link is the length of the path it holds: 9 for alpha.txt, and 20 for the
        // moved link once it leads to sub/deeper/gamma.txt.
        EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(item, L"FileSize"),
                  std::string(link.retarget ? link.retarget : link.target).size());
    }
}

TEST_F(CISScannerUpdateTest, AnAccessErrorThatIsNotNotFoundRemovesNothing)
{
    // The folder's medium answers "access denied" from now on, and its files are gone.
    const CVQISPtr sub = Child(tree, L"sub");
    auto impl = std::dynamic_pointer_cast<CVQISImpl>(sub);
    ASSERT_NE(impl, nullptr);
    // From now on the content of this folder is asked for through the accessor that refuses,
    // although the folder itself can still be read on disk.
    impl->SetAccCode(L"AccDenied");
    // The files really are gone, so an update that took the refusal for an empty folder would
    // delete deeper and the two files in it.
    fs::remove_all(drive.Path() / "tree/sub/deeper");
    const DWORD before = ItemCount();

    answers->answer = kScanAnswerSkip;
    // After a skip the update still ends with success and leaves the unread folder as it was.
    ASSERT_EQ(Update(At("tree"), kUpdateAddAndDelete | kUpdateRescan), S_OK);
    EXPECT_EQ(answers->asked, std::vector<HRESULT>{E_ACCESSDENIED});
    EXPECT_TRUE(deleted.empty());
    EXPECT_NE(Walk(tree, {L"sub", L"deeper", L"gamma.txt"}), nullptr);
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(ItemCount(), before);

    // Abort ends the update and undoes it.
    answers->answer = kScanAnswerAbort;
    EXPECT_EQ(Update(At("tree"), kUpdateAddAndDelete | kUpdateRescan), E_ABORT);
}

TEST_F(CISScannerUpdateTest, TheMediumAtAnotherMountPointIsReachedThroughThePathSubstitution)
{
    ScopedTempDir other;
    // Copies may get new modification times, so the test says nothing about the changed list and
    // looks only at additions, deletions and questions.
    fs::copy(drive.Path() / "tree", other.Path() / "tree", fs::copy_options::recursive);
    volumes.RemoveDrive(drive.WPath());
    // The old place must not answer any more, or the update could find the files there and pass
    // without the substitution.
    fs::remove_all(drive.Path() / "tree");
    // The same label as before, now at another mount point. The stored items still name the old
    // one.
    volumes.SetDrive({other.WPath(), L"DISC", 0x1234ABCD});
    const DWORD before = ItemCount();

    ASSERT_EQ(Update(other.WPath("tree"), kUpdateAddAndDelete | kUpdateRescan), S_OK);
    // Looked for at the old mount point, the files would all seem to have vanished, and that would
    // show here or as a question.
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(answers->asked.empty());
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(ItemCount(), before);
}

} // namespace
