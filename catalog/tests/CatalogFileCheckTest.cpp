// The check of a catalogue file's pages (and, in a large file, of its item tree and its
// search, notes, preview and document-contents indexes) on a worker: the catalogue is used
// meanwhile, the first save waits for the answer, and damage holds saves until the user
// chooses.
#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/SearchIndexFlush.h"
#include "catalog/ftindex/CCatModuleImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/notes/CVQCatModuleISNotesImpl.h"
#include "catalog/previews/CCatModuleImpl.h"
#include "catalog/previews/CISPreviewDataI.h"
#include "catalog/repair/CCmdRepairCatalogImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/resources/VQResources.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/CCatModuleIdle.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/catalog/LendingModuleDoubles.h"
#include "testsupport/catalog/StoredFileBytes.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// Answers the save question as told and records what it was asked.
class CSaveDecisionDouble : public CCatalogSaveDecisionI {
public:
    explicit CSaveDecisionDouble(bool save) : m_choice(save ? EChoice::kSaveAnyway : EChoice::kDontSave) {}
    explicit CSaveDecisionDouble(EChoice choice) : m_choice(choice) {}
    EChoice SaveDamaged(const std::wstring& path, const std::wstring& damage, bool canRepair) override
    {
        ++asked;
        askedPath = path;
        askedDamage = damage;
        repairOffered = canRepair;
        return m_choice;
    }
    int asked = 0;
    bool repairOffered = false;
    std::wstring askedPath;
    std::wstring askedDamage;

private:
    EChoice m_choice;
};

// A catalogue with one item; with damage, a table of its own whose index has a zeroed root
// page (the catalogue never reads it, SQLite's check finds it).
class FileCheck : public ::testing::Test {
protected:
    void Make(bool damaged)
    {
        f.Create();
        f.MakeChild(f.Root(), L"file");
        f.Save();
        f.Close();
        f.ExecuteOnFile("create table tblExtra(a); create index IDX_Extra on tblExtra(a);"
                        "insert into tblExtra values (1), (2), (3)");
        if (damaged)
            dbtest::ZeroRootPageOnFile(f.Path(), "IDX_Extra");
        f.Open();
    }
    // A folder with a file below the root; cut: the folder cut off from the root in the file.
    void MakeTree(bool cut)
    {
        f.Create();
        const ULONGLONG folder = f.MakeFolder(f.Root(), L"folder")->GetID();
        f.MakeChild(f.MakeFolder(f.Root(), L"kept"), L"file");
        f.Save();
        f.Close();
        if (cut)
            f.ExecuteOnFile("update tblISData set ID_Parent = NULL where ID_IS = " + std::to_string(folder));
        f.Open();
    }
    ItemCatalogFixture f;
};

const std::wstring kTreeDamage = L"The item tree is damaged:";
// A worker's check that is not asked to stop.
const std::atomic<bool> kGoOn{false};

} // namespace

TEST_F(FileCheck, TheItemTreesCheckReadsTheFileAsItIsOnDisk)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut off" : "sound");
        MakeTree(cut);
        const auto check = f.Module()->PrepareFileCheck();
        // The catalogue holds the file as it does while in use.
        RKDB::CConnectionPtr connection;
        ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
        SRepairProblem problem;
        EXPECT_EQ(check(connection, kGoOn, problem), cut ? S_OK : S_FALSE);
        EXPECT_EQ(problem.text.rfind(kTreeDamage, 0) == 0, cut) << qbwin::WideToUtf8(problem.text);
        // The same answer as the module's own check.
        SRepairProblem own;
        EXPECT_EQ(f.Module()->CheckModule(own), cut ? S_OK : S_FALSE);
        EXPECT_EQ(own.text, problem.text);
        // A file without the item table is a failure, not a sound tree.
        connection->Close();
        f.Close();
        f.ExecuteOnFile("drop table tblISData");
        ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
        EXPECT_TRUE(FAILED(check(connection, kGoOn, problem)));
    }
}

TEST_F(FileCheck, InALargeFileTheItemTreeIsCheckedOnTheWorkerAndTheFirstSaveTakesTheAnswer)
{
    struct SCase {
        const char* what;
        bool cut;
        bool mendFirst; // the session mends the tree before the save, the file still shows it cut
        HRESULT save;
    };
    const SCase cases[] = {
        {"sound tree", false, false, S_OK},
        {"a folder cut off from the root", true, false, VQ_E_CAT_DAMAGED},
        {"mended before the save", true, true, S_OK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTree(c.cut);
        auto decision = std::make_shared<CSaveDecisionDouble>(false);
        f.Catalog()->SetSaveDecision(decision);
        // Every file is large enough here.
        ASSERT_EQ(f.Catalog()->StartFileCheck(0), S_OK);
        EXPECT_TRUE(f.Catalog()->IsCheckedOnWorker(f.Module().get()));
        // The component check leaves the tree to the worker: nothing is found at once.
        std::vector<SRepairProblem> problems;
        EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
        EXPECT_TRUE(problems.empty());
        EXPECT_FALSE(f.Catalog()->AreSavesHeld());
        if (c.mendFirst) {
            ASSERT_EQ(f.Module()->RepairOrphans(0), S_OK);
        }

        EXPECT_EQ(f.Catalog()->Save(), c.save);
        EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(f.Module().get()));
        EXPECT_EQ(decision->asked, c.save == S_OK ? 0 : 1);
        if (decision->asked) {
            EXPECT_NE(decision->askedDamage.find(kTreeDamage), std::wstring::npos)
                << qbwin::WideToUtf8(decision->askedDamage);
        }
        f.Close();
    }
}

TEST_F(FileCheck, InASmallFileTheComponentCheckFindsTheItemTreesDamageAtOnce)
{
    MakeTree(true);
    ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
    EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(f.Module().get()));
    std::vector<SRepairProblem> problems;
    EXPECT_TRUE(SUCCEEDED(CheckCatalogForRepair(*f.Catalog(), problems)));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text.rfind(kTreeDamage, 0), 0u);
    EXPECT_TRUE(f.Catalog()->AreSavesHeld());
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
}

TEST_F(FileCheck, TheFirstSaveTakesTheWorkersAnswer)
{
    struct SCase {
        const char* what;
        bool damaged;
        std::optional<bool> saveAnyway; // none: no one to ask
        HRESULT save;
        bool asked;
    };
    const SCase cases[] = {
        {"sound file", false, true, S_OK, false},
        {"damage, no one to ask", true, std::nullopt, VQ_E_CAT_DAMAGED, false},
        {"damage, the user declines", true, false, VQ_E_CAT_DAMAGED, true},
        {"damage, the user saves anyway", true, true, S_OK, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.damaged);
        auto decision = std::make_shared<CSaveDecisionDouble>(c.saveAnyway.value_or(false));
        if (c.saveAnyway)
            f.Catalog()->SetSaveDecision(decision);
        ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
        EXPECT_EQ(f.Catalog()->StartFileCheck(), S_FALSE);
        // The catalogue is used while the worker checks.
        CVQISPtr made = f.MakeChild(f.Root(), L"while checking");
        EXPECT_EQ(f.Root()->GetChildIDs().size(), 2u);
        // The component check leaves the file to the worker.
        std::vector<SRepairProblem> problems;
        EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
        EXPECT_TRUE(problems.empty());

        EXPECT_EQ(f.Catalog()->Save(), c.save);
        EXPECT_FALSE(f.Catalog()->IsFileCheckPending());
        EXPECT_EQ(decision->asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(decision->askedPath, f.Path());
            EXPECT_NE(decision->askedDamage.find(L"The file is damaged: "), std::wstring::npos);
            EXPECT_GT(decision->askedDamage.size(), std::wstring(L"The file is damaged: ").size());
        }
        // A refused save stays refused; one the user allowed goes on being allowed.
        EXPECT_EQ(f.Catalog()->Save(), c.save);
        EXPECT_EQ(decision->asked, !c.asked ? 0 : c.save == S_OK ? 1 : 2);
        made.reset();
        f.Close();
    }
}

TEST_F(FileCheck, ARepairThatCannotMendTheFileKeepsSavesRefused)
{
    Make(true);
    ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
    // The repair checks the file itself: the worker's answer is moot, its own finding holds.
    EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), E_FAIL);
    EXPECT_FALSE(f.Catalog()->IsFileCheckPending());
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
}

// Two tables of their own whose schema entries' root pages are swapped: each reads the other's
// rows, every page is used once, and only the comparison of their indexes with them shows it.
// The quick repair cannot mend it (indexes built again would hide it); the mend gives each
// table its own pages back, told by their indexes. A table without an index cannot be told
// its pages: then the mend is refused and the file stays exactly as it is.
TEST_F(FileCheck, TablesThatReadEachOthersPagesAreFoundOnTheWorkerAndGivenTheirOwnBackByTheMend)
{
    struct SCase {
        const char* what;
        bool otherIndexed;
        const wchar_t* named;
    };
    const SCase cases[] = {
        {"both tables with an index", true, L"tblExtra, tblOther"},
        {"one without an index", false, L"tblExtra"},
    };
    const std::string rowsOfExtra = "select group_concat(rowid || ':' || a) from tblExtra";
    const std::string rowsOfOther = "select count(*) from tblOther where rowid = 10 and b = 'x' and c = 'y'";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        f.Create();
        f.MakeChild(f.Root(), L"file");
        f.Save();
        f.Close();
        f.ExecuteOnFile(std::string("create table tblExtra(a); create index IDX_Extra on tblExtra(a);"
                                    "insert into tblExtra values (1), (2), (3); create table tblOther(b, c);") +
                        (c.otherIndexed ? "create index IDX_Other on tblOther(b);" : "") +
                        "insert into tblOther(rowid, b, c) values (10, 'x', 'y')");
        const auto root = [&](const char* table) {
            return std::to_string(f.QueryFileScalar(std::string("select rootpage from sqlite_master where name='") +
                                                    table + "'"));
        };
        f.ExecuteOnFile("pragma writable_schema=on; update sqlite_master set rootpage = case name when 'tblExtra' "
                        "then " + root("tblOther") + " else " + root("tblExtra") +
                        " end where name in ('tblExtra', 'tblOther')");
        std::wstring said;
        ASSERT_EQ(RKDB::QuickCheckDatabaseFile(f.Path(), said), S_OK) << qbwin::WideToUtf8(said);
        std::ifstream in(qbwin::WideToUtf8(f.Path()), std::ios::binary);
        const std::string asDamaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        f.Open();
        ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
        std::vector<SRepairProblem> problems;
        EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
        EXPECT_TRUE(problems.empty());
        // No one to ask: the first save takes the worker's answer and is refused.
        EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
        EXPECT_TRUE(f.Catalog()->AreSavesHeld());
        EXPECT_EQ(f.Catalog()->FindTablesReadingOtherTables(said), S_OK);
        EXPECT_NE(said.find(std::wstring(L"the tables ") + c.named + L" read"), std::wstring::npos)
            << qbwin::WideToUtf8(said);
        // The quick repair does not build the indexes again over the misplaced rows.
        EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), E_FAIL);
        EXPECT_TRUE(f.Catalog()->AreSavesHeld());
        std::vector<std::wstring> damaged;
        std::wstring kept;
        const HRESULT mended = f.Catalog()->MendFilePages(damaged, kept);
        if (!c.otherIndexed) {
            EXPECT_EQ(mended, VQ_E_CAT_DAMAGED);
            EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"which pages are whose cannot be told"),
                      std::wstring::npos)
                << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
            f.Close();
            std::ifstream after(qbwin::WideToUtf8(f.Path()), std::ios::binary);
            EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()) ==
                        asDamaged)
                << "the damaged file was written over";
            continue;
        }
        EXPECT_EQ(mended, S_OK) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        EXPECT_TRUE(damaged.empty());
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(f.Catalog()->FindTablesReadingOtherTables(said), S_FALSE) << qbwin::WideToUtf8(said);
        EXPECT_EQ(f.Catalog()->QuickCheckFile(said), S_OK) << qbwin::WideToUtf8(said);
        // The full repair mends the pages and lets saves go on.
        EXPECT_TRUE(std::make_shared<CCmdRepairCatalogImpl>(f.Catalog())->Execute(nullptr));
        EXPECT_FALSE(f.Catalog()->AreSavesHeld());
        EXPECT_EQ(f.Catalog()->Save(), S_OK);
        f.Close();
        EXPECT_EQ(RKDB::IntegrityCheckDatabaseFile(f.Path(), said), S_OK) << qbwin::WideToUtf8(said);
        EXPECT_EQ(f.QueryFileScalar("select (" + rowsOfExtra + ") = '1:1,2:2,3:3'"), 1);
        EXPECT_EQ(f.QueryFileScalar(rowsOfOther), 1);
    }
}

TEST_F(FileCheck, TheItemTreesDamageFoundOnTheWorkerIsRepairedWhenTheUserChoosesToRepairAtTheSave)
{
    MakeTree(true);
    auto decision = std::make_shared<CSaveDecisionDouble>(CCatalogSaveDecisionI::EChoice::kRepair);
    f.Catalog()->SetSaveDecision(decision);
    ASSERT_EQ(f.Catalog()->StartFileCheck(0), S_OK);
    std::vector<SRepairProblem> problems;
    EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
    CVQISPtr made = f.MakeChild(f.Root(), L"made before the save");
    const ULONGLONG madeId = made->GetID();

    // The save asks, and leaves the repair to its caller: nothing is written yet.
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_REPAIR_FIRST);
    EXPECT_EQ(decision->asked, 1);
    EXPECT_TRUE(f.Catalog()->AreSavesHeld());
    EXPECT_TRUE(f.Catalog()->IsModified());
    // The quick repair the open runs mends what the worker found, and the save goes on.
    EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), S_OK);
    EXPECT_FALSE(f.Catalog()->AreSavesHeld());
    EXPECT_EQ(f.Catalog()->Save(), S_OK);
    EXPECT_EQ(decision->asked, 1);
    made.reset();
    f.Close();

    // The file holds the mended tree (the cut-off folder given back to the root that lists
    // it) and the new item.
    RKDB::CConnectionPtr connection;
    ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
    f.Open();
    SRepairProblem problem;
    EXPECT_EQ(f.Module()->PrepareFileCheck()(connection, kGoOn, problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
    const auto children = f.Root()->GetChildIDs();
    EXPECT_EQ(children.size(), 3u);
    EXPECT_NE(std::find(children.begin(), children.end(), madeId), children.end());
}

namespace {

// Three bytes in the middle of every stored file of the catalogue whose name ends with the
// suffix turned over (the catalogue closed); with under, only the files inside the storage
// of that name.
void TurnOverStoredFileBytes(const std::wstring& path, const std::string& suffix, const std::string& under = {})
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db), SQLITE_OK);
    qbtest::TurnOverStoredFileBytes(db, suffix, under);
    sqlite3_close(db);
}

const std::wstring kIndexDamage = L"The search index is damaged.";

// A catalogue with every module real (the attributes and texts their indexes need
// registered), closed at the end.
class RealModulesFileCheck : public ::testing::Test {
protected:
    RealModulesFileCheck() : f(std::vector<GUID>{}) {}
    ~RealModulesFileCheck() override { f.Close(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // A file check started on the worker (every file is large enough here), the module's
    // check among those it runs: the component check finds nothing at once and holds no
    // saves; then the first save, which takes the worker's answer and asks the decision.
    HRESULT SaveAfterTheWorkersCheck(const CVQCatModuleRepairI* module, CCatalogSaveDecisionPtr decision)
    {
        f.Catalog()->SetSaveDecision(std::move(decision));
        EXPECT_EQ(f.Catalog()->StartFileCheck(0), S_OK);
        EXPECT_TRUE(f.Catalog()->IsCheckedOnWorker(module));
        std::vector<SRepairProblem> problems;
        EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
        EXPECT_TRUE(problems.empty());
        EXPECT_FALSE(f.Catalog()->AreSavesHeld());
        const HRESULT saved = f.Catalog()->Save();
        EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(module));
        return saved;
    }

    ItemCatalogFixture f;
};

// A catalogue whose search index holds the documents of a few items, every module real;
// the damage is done to the closed file before it is opened again.
class SearchIndexFileCheck : public RealModulesFileCheck {
protected:
    void Make(const std::function<void()>& damage)
    {
        f.Create();
        for (const wchar_t* name : {L"harbour.jpg", L"lighthouse.jpg", L"list.txt"}) {
            const CVQISPtr item = f.MakeChild(f.Root(), name);
            ASSERT_EQ(Search()->OnISScanned(item, nullptr, nullptr), S_OK);
            m_lastItem = item->GetID();
        }
        f.Save();
        f.Close();
        if (damage)
            damage();
        f.Open();
    }
    std::shared_ptr<CVQCatModuleISSearchImpl> Search() const
    {
        CVQCatModulePtr module;
        if (!f.Catalog() || !f.Catalog()->GetModule(GUID_CM_ISAttrSrch, &module))
            return nullptr;
        return std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module);
    }
    std::function<void()> TurnOver(const std::string& suffix)
    {
        return [this, suffix] { TurnOverStoredFileBytes(f.Path(), suffix); };
    }
    // The last item made, which has a document.
    ULONGLONG m_lastItem = 0;
};

// The damage cases of the index: what the search module's check says of each.
struct SIndexCase {
    const char* what;
    std::function<void()> damage;
    std::wstring found; // empty: sound
};

} // namespace

TEST_F(SearchIndexFileCheck, TheWorkersCheckOfTheIndexAnswersAsTheModulesOwn)
{
    const SIndexCase cases[] = {
        {"sound", nullptr, L""},
        {"terms dictionary", TurnOver(".tis"), kIndexDamage},
        {"stored fields", TurnOver(".fdt"), kIndexDamage},
        {"segments list", TurnOver("segments_%"), kIndexDamage},
        {"a document of an item that is gone",
         [this] { f.ExecuteOnFile("delete from tblISData where ID_IS = " + std::to_string(m_lastItem)); },
         L"The search index finds 1 items that are no longer in the catalogue."},
    };
    for (const SIndexCase& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.damage);
        const auto check = Search()->PrepareFileCheck();
        ASSERT_TRUE(check);
        RKDB::CConnectionPtr connection;
        ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
        SRepairProblem problem;
        EXPECT_EQ(check(connection, kGoOn, problem), c.found.empty() ? S_FALSE : S_OK);
        EXPECT_EQ(problem.text, c.found);
        // The same answer as the module's own check.
        SRepairProblem own;
        EXPECT_EQ(Search()->CheckModule(own), c.found.empty() ? S_FALSE : S_OK);
        EXPECT_EQ(own.text, c.found);
        // Asked to stop (the catalogue closes), the check gives up: it never says sound.
        const std::atomic<bool> stop{true};
        EXPECT_NE(check(connection, stop, problem), S_FALSE);
        connection->Close();
        f.Close();
    }
}

TEST_F(SearchIndexFileCheck, InALargeFileADamagedIndexIsFoundOnTheWorkerAndOfferedForRepairAtTheSave)
{
    const SIndexCase cases[] = {
        {"sound", nullptr, L""},
        {"terms dictionary", TurnOver(".tis"), kIndexDamage},
        {"stored fields", TurnOver(".fdt"), kIndexDamage},
    };
    for (const SIndexCase& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.damage);
        auto decision = std::make_shared<CSaveDecisionDouble>(CCatalogSaveDecisionI::EChoice::kRepair);
        const HRESULT saved = SaveAfterTheWorkersCheck(Search().get(), decision);
        if (c.found.empty()) {
            EXPECT_EQ(saved, S_OK);
            EXPECT_EQ(decision->asked, 0);
            f.Close();
            continue;
        }
        // The save asks, and leaves the repair to its caller.
        EXPECT_EQ(saved, VQ_E_CAT_REPAIR_FIRST);
        EXPECT_EQ(decision->asked, 1);
        EXPECT_NE(decision->askedDamage.find(c.found), std::wstring::npos) << qbwin::WideToUtf8(decision->askedDamage);
        EXPECT_TRUE(f.Catalog()->AreSavesHeld());
        // A damaged index is past the quick repair: the full one rebuilds it from the items.
        EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), E_FAIL);
        EXPECT_TRUE(std::make_shared<CCmdRepairCatalogImpl>(f.Catalog())->Execute(nullptr));
        EXPECT_FALSE(f.Catalog()->AreSavesHeld());
        EXPECT_EQ(f.Catalog()->Save(), S_OK);
        f.Close();
        f.Open();
        SRepairProblem problem;
        EXPECT_EQ(Search()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
        std::vector<std::uint64_t> ids;
        EXPECT_EQ(Search()->Search(fttest::TextQuery(L"harbour"), nullptr, ids), S_OK);
        EXPECT_EQ(ids.size(), 1u);
        f.Close();
    }
}

TEST_F(SearchIndexFileCheck, ADamagedIndexStaysWithTheComponentCheckInASmallFileOrWithoutChecksums)
{
    struct SCase {
        const char* what;
        std::function<void()> damage;
        ULONGLONG workerFrom;
    };
    const SCase cases[] = {
        {"a small file", TurnOver(".tis"), CVQCatalog::kModuleChecksOnWorkerFrom},
        // Read through in a child process before it is trusted: the component check's work.
        {"an index without checksums",
         [this] {
             f.ExecuteOnFile("delete from tblCMStorage where STR_Title like 'IdxSums%'");
             TurnOverStoredFileBytes(f.Path(), ".tis");
         },
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.damage);
        ASSERT_EQ(f.Catalog()->StartFileCheck(c.workerFrom), S_OK);
        EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(Search().get()));
        std::vector<SRepairProblem> problems;
        EXPECT_TRUE(SUCCEEDED(CheckCatalogForRepair(*f.Catalog(), problems)));
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [](const SRepairProblem& p) { return p.text == kIndexDamage; }));
        EXPECT_TRUE(f.Catalog()->AreSavesHeld());
        f.Close();
    }
}

namespace {

// An indexing module whose index (in the storage of its data source) the worker checks:
// how a test gives the index a document for an item, and what the module's check says of
// the damaged index.
struct SModuleIndex {
    const char* what;
    GUID module;
    GUID dataSource;
    std::int32_t kind;
    std::wstring damage;
    std::function<void(ItemCatalogFixture&, const CVQISPtr&)> addDocument;
};

const SModuleIndex kModuleIndexes[] = {
    {"notes", GUID_CM_ISNotes, GUID_DS_ISNotesIndex, RKIdx::IDX_KIND_NOTES, L"The index of the notes is damaged.",
     [](ItemCatalogFixture& f, const CVQISPtr& item) {
         auto notes = f.LoadedModule<CVQCatModuleISNotesImpl>(GUID_CM_ISNotes);
         ASSERT_TRUE(notes);
         CVQISNotePtr note;
         ASSERT_TRUE(notes->AddISNote(item->GetID(), note));
         note->SetText(L"sunset over the harbour, seen from item " + std::to_wstring(item->GetID()));
         ASSERT_TRUE(notes->UpdateISNote(note));
     }},
    {"previews", GUID_CM_ISPreview, GUID_DS_ISPreviewIndex, RKIdx::IDX_KIND_PREVIEWS,
     L"The index of the previews' texts is damaged.",
     [](ItemCatalogFixture& f, const CVQISPtr& item) {
         auto previews = f.LoadedModule<VQISPreview::CCatModuleImpl>(GUID_CM_ISPreview);
         ASSERT_TRUE(previews);
         auto text = std::make_shared<CVQFileMemImpl>();
         text->Write("a rocky coastline", 17);
         const VQISPreview::CISPreviewDataVector preview{
             std::make_shared<VQISPreview::CISPreviewDataFileImpl>(VQISPreview::kPreviewText, text)};
         ASSERT_EQ(previews->SetPreviews(item->GetID(), preview, true), S_OK);
     }},
    {"document contents", GUID_CM_ISFTIndex, GUID_DS_ISFTIndex, RKIdx::IDX_KIND_FILE_CONTENTS,
     L"The index of the documents' contents is damaged: the repair empties it, and the documents must be scanned "
     L"again to be found by their contents.",
     [](ItemCatalogFixture& f, const CVQISPtr& item) {
         ASSERT_TRUE(f.LoadedModule<VQISFTIndex::CCatModuleImpl>(GUID_CM_ISFTIndex));
         // The item's own words stand for its contents: the check reads the index alone.
         ASSERT_EQ(CVQSearchEngine::Instance().AddDocument(GUID{}, RKIdx::IDX_KIND_FILE_CONTENTS,
                                                           MakeItemDocument(item)),
                   S_OK);
     }},
};

// A catalogue whose module index holds the documents of a few items; the damage is done to
// the closed file before it is opened again (with the module loaded, as the program does).
class ModuleIndexFileCheck : public RealModulesFileCheck {
protected:
    void Make(const SModuleIndex& index, const std::function<void()>& damage)
    {
        f.Create();
        for (const wchar_t* name : {L"harbour.jpg", L"lighthouse.jpg", L"list.txt"})
            index.addDocument(f, f.MakeChild(f.Root(), name));
        f.Save();
        f.Close();
        if (damage)
            damage();
        f.Open();
        ASSERT_TRUE(Repair(index));
    }
    std::shared_ptr<CVQCatModuleRepairI> Repair(const SModuleIndex& index) const
    {
        return f.LoadedModule<CVQCatModuleRepairI>(index.module);
    }
    CVQCatModuleFileCheckI::FileCheck PrepareFileCheck(const SModuleIndex& index) const
    {
        auto module = f.LoadedModule<CVQCatModuleFileCheckI>(index.module);
        return module ? module->PrepareFileCheck() : nullptr;
    }
    // Bytes of the module's index files of the kind turned over.
    std::function<void()> TurnOver(const SModuleIndex& index, const std::string& suffix)
    {
        const std::string storage = qbwin::WideToUtf8(CSSLayout12Impl::MakeStorageName(index.dataSource));
        return [this, suffix, storage] { TurnOverStoredFileBytes(f.Path(), suffix, storage); };
    }
};

} // namespace

TEST_F(ModuleIndexFileCheck, TheWorkersCheckOfEachModuleIndexAnswersAsTheModulesOwn)
{
    for (const SModuleIndex& index : kModuleIndexes) {
        const std::pair<const char*, std::function<void()>> cases[] = {
            {"sound", nullptr},
            {"terms dictionary", TurnOver(index, ".tis")},
            {"stored fields", TurnOver(index, ".fdt")},
        };
        for (const auto& [what, damage] : cases) {
            SCOPED_TRACE(std::string(index.what) + ": " + what);
            Make(index, damage);
            const std::wstring found = damage ? index.damage : L"";
            const auto check = PrepareFileCheck(index);
            ASSERT_TRUE(check);
            RKDB::CConnectionPtr connection;
            ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
            SRepairProblem problem;
            EXPECT_EQ(check(connection, kGoOn, problem), found.empty() ? S_FALSE : S_OK);
            EXPECT_EQ(problem.text, found);
            EXPECT_EQ(problem.module, index.module);
            // The same answer as the module's own check.
            SRepairProblem own;
            EXPECT_EQ(Repair(index)->CheckModule(own), found.empty() ? S_FALSE : S_OK);
            EXPECT_EQ(own.text, found);
            // Asked to stop (the catalogue closes), the check gives up: it never says sound.
            const std::atomic<bool> stop{true};
            EXPECT_NE(check(connection, stop, problem), S_FALSE);
            connection->Close();
            f.Close();
        }
    }
}

TEST_F(ModuleIndexFileCheck, InALargeFileADamagedModuleIndexIsFoundOnTheWorkerAndOfferedForRepairAtTheSave)
{
    for (const SModuleIndex& index : kModuleIndexes) {
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(index.what) + (damaged ? ": damaged" : ": sound"));
            Make(index, damaged ? TurnOver(index, ".tis") : nullptr);
            auto decision = std::make_shared<CSaveDecisionDouble>(CCatalogSaveDecisionI::EChoice::kRepair);
            const HRESULT saved = SaveAfterTheWorkersCheck(Repair(index).get(), decision);
            if (!damaged) {
                EXPECT_EQ(saved, S_OK);
                EXPECT_EQ(decision->asked, 0);
                f.Close();
                continue;
            }
            // The save asks, and leaves the repair to its caller.
            EXPECT_EQ(saved, VQ_E_CAT_REPAIR_FIRST);
            EXPECT_EQ(decision->asked, 1);
            EXPECT_NE(decision->askedDamage.find(index.damage), std::wstring::npos)
                << qbwin::WideToUtf8(decision->askedDamage);
            EXPECT_TRUE(f.Catalog()->AreSavesHeld());
            EXPECT_TRUE(std::make_shared<CCmdRepairCatalogImpl>(f.Catalog())->Execute(nullptr));
            EXPECT_FALSE(f.Catalog()->AreSavesHeld());
            EXPECT_EQ(f.Catalog()->Save(), S_OK);
            f.Close();
            f.Open();
            SRepairProblem problem;
            EXPECT_EQ(Repair(index)->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
            f.Close();
        }
    }
}

TEST_F(ModuleIndexFileCheck, ADamagedModuleIndexStaysWithTheComponentCheckInASmallFileOrWhenNotVouchedFor)
{
    for (const SModuleIndex& index : kModuleIndexes) {
        const std::string sums = qbwin::WideToUtf8(SearchIndexSumsName(index.kind));
        const auto turnOver = TurnOver(index, ".tis");
        struct SCase {
            const char* what;
            std::function<void()> damage;
            ULONGLONG workerFrom;
        };
        const SCase cases[] = {
            {"a small file", turnOver, CVQCatalog::kModuleChecksOnWorkerFrom},
            // Read through in a child process before it is trusted: the component check's work.
            {"an index without checksums",
             [&] {
                 f.ExecuteOnFile("delete from tblCMStorage where STR_Title = '" + sums + "'");
                 turnOver();
             },
             0},
            {"a damaged checksum record", [&] { TurnOverStoredFileBytes(f.Path(), sums); }, 0},
        };
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(index.what) + ": " + c.what);
            Make(index, c.damage);
            ASSERT_EQ(f.Catalog()->StartFileCheck(c.workerFrom), S_OK);
            EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(Repair(index).get()));
            std::vector<SRepairProblem> problems;
            EXPECT_TRUE(SUCCEEDED(CheckCatalogForRepair(*f.Catalog(), problems)));
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const SRepairProblem& p) {
                return p.module == index.module && p.text == index.damage;
            }));
            EXPECT_TRUE(f.Catalog()->AreSavesHeld());
            f.Close();
        }
    }
}

namespace {

// A module whose check (on the worker or not) finds damage but says nothing of it.
class CSilentFindingModule : public CCatModuleIdle<>,
                             public CVQCatModuleRepairI,
                             public CVQCatModuleFileCheckI,
                             public std::enable_shared_from_this<CSilentFindingModule> {
public:
    explicit CSilentFindingModule(const GUID& guid) : CCatModuleIdle(guid) {}
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        out.reset();
        if (iid == IID_CVQCatModuleRepairI)
            out = std::static_pointer_cast<CVQCatModuleRepairI>(shared_from_this());
        else if (iid == IID_CVQCatModuleFileCheckI)
            out = std::static_pointer_cast<CVQCatModuleFileCheckI>(shared_from_this());
        return out != nullptr;
    }
    HRESULT CheckModule(SRepairProblem& problem) override
    {
        problem = {m_guid, L""};
        return S_OK;
    }
    HRESULT RepairOrphans(LONG) override { return E_FAIL; }
    HRESULT Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr&) override { return S_OK; }
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count) override
    {
        count = 1;
        return S_OK;
    }
    FileCheck PrepareFileCheck() override
    {
        return [guid = m_guid](const RKDB::CConnectionPtr&, const std::atomic<bool>&, SRepairProblem& problem) {
            problem = {guid, L""};
            return S_OK;
        };
    }
};

const GUID kSilentModule = qbwin::MakeGuid(0x5A1E27F1, 0x0D3B, 0x4C55, {0x9A, 0x11, 0x42, 0x6E, 0x10, 0x77, 0x3C, 0x08});

} // namespace

// A module's finding without a text counts as damage all the same, wherever its check ran:
// saves are held and the user is asked, with a text that says so.
TEST_F(FileCheck, AModulesFindingWithoutATextIsDamageAllTheSame)
{
    const auto module = std::make_shared<CSilentFindingModule>(kSilentModule);
    const ScopedModuleOf scoped(kSilentModule, module);
    for (const bool onWorker : {true, false}) {
        SCOPED_TRACE(onWorker ? "on the worker" : "in the component check");
        Make(false);
        ASSERT_EQ(f.Catalog()->LoadModule(kSilentModule), S_OK);
        auto decision = std::make_shared<CSaveDecisionDouble>(CCatalogSaveDecisionI::EChoice::kRepair);
        f.Catalog()->SetSaveDecision(decision);
        ASSERT_EQ(f.Catalog()->StartFileCheck(onWorker ? 0 : CVQCatalog::kModuleChecksOnWorkerFrom), S_OK);
        EXPECT_EQ(f.Catalog()->IsCheckedOnWorker(module.get()), onWorker);
        std::vector<SRepairProblem> problems;
        CheckCatalogForRepair(*f.Catalog(), problems);
        if (onWorker) {
            EXPECT_TRUE(problems.empty());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].text, CVQCatalog::kUndescribedDamage);
            EXPECT_TRUE(f.Catalog()->AreSavesHeld());
        }
        // The repair is offered at the first save.
        EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_REPAIR_FIRST);
        EXPECT_EQ(decision->asked, 1);
        EXPECT_EQ(decision->askedDamage, CVQCatalog::kUndescribedDamage);
        EXPECT_TRUE(f.Catalog()->AreSavesHeld());
        f.Close();
    }
}
