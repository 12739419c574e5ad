/*
 * Tests the module that keeps a tree of categories and stores it as rows of tblCategories. Changes
 * are made on the objects in memory and reach the file at the save, so most checks come in two
 * steps: the tree at once, then the rows or the tree loaded again. One group works through a whole
 * catalogue that is saved, closed and reopened. The other puts the module straight on a data
 * source, where SQL statements can be watched and failures forced, and copies the catalogue's
 * order of saving by hand.
 */
#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/categories/CCtgDSRKDBImpl.h"
#include "catalog/categories/CVQCatModuleISCtgImpl.h"
#include "catalog/workspace/CDSTypeRKDBImpl.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/events/CVQEvent.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using CtgPtr = CVQISCategoryPtr;

// "id:text:parent" per row of "tblCategories" ordered by id ("-" for a NULL parent).
std::vector<std::string> RowsOf(sqlite3* db)
{
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    // Without ifnull a top-level row would give a null text pointer, from which no string can be
    // made.
    const char* sql = "select ID_Category, STR_Text, ifnull(ID_Parent, '-') from tblCategories order by ID_Category";
    // A marker row makes a missing table fail the comparison, where an empty list could pass for
    // an empty table.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {"<error>"};
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back(std::to_string(sqlite3_column_int64(stmt, 0)) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    // SQLite does not close a connection that still has an open statement, so RowsOfFile depends
    // on this.
    sqlite3_finalize(stmt);
    return rows;
}

std::vector<std::string> RowsOfFile(const std::wstring& path)
{
    sqlite3* db = nullptr;
    // SQLite takes the path as UTF-8. A missing file is created empty, which then shows as the
    // error row because it has no table.
    sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db);
    auto rows = RowsOf(db);
    sqlite3_close(db);
    return rows;
}

// Names come in the order the module keeps the children, and the tests compare that order as well.
std::vector<std::wstring> ChildNames(const CtgPtr& parent)
{
    std::vector<std::wstring> names;
    for (const CtgPtr& child : parent->GetChildren()->GetEntries())
        names.push_back(child->GetText());
    return names;
}

// Through a real catalogue: the catalogue loads the real module, saves and reopens it.
class CategoriesInCatalogue : public ::testing::Test {
protected:
    void SetUp() override { f.Create(); }
    // Asked for afresh at each use, because reopening replaces the catalogue and with it the
    // module.
    CVQCatModuleISCtgPtr Module() const { return f.Catalog()->GetCategoriesModule(); }
    CtgPtr Add(const std::wstring& name, const CtgPtr& parent = nullptr)
    {
        // No parent means the top level. The root is an object with id 0, while the file stores a
        // NULL parent for its children.
        CtgPtr made = Module()->AddCategory(name, parent ? parent : Module()->GetRoot());
        EXPECT_TRUE(made) << qbwin::WideToUtf8(name);
        return made;
    }
    // Category pointers taken before this belong to the closed catalogue. Tests that go on with a
    // category look it up again by its id.
    void Reopen()
    {
        f.Save();
        f.Close();
        f.Open();
    }

    ItemCatalogFixture f;
};

TEST_F(CategoriesInCatalogue, ANewCatalogueHasTheRootAlone)
{
    auto module = Module();
    ASSERT_TRUE(module);
    CtgPtr root = module->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetID(), 0);
    EXPECT_EQ(root->GetText(), L"__Root__");
    // The root adds nothing to a path, which is why a child of A has the path "A/B" with no root
    // name in front.
    EXPECT_EQ(root->GetPath(), L"");
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_TRUE(module->IsRoot(root));
    EXPECT_EQ(root->GetChildren()->GetCount(), 0u);
    CtgPtr found;
    EXPECT_TRUE(module->FindCategoryByID(0, found));
    EXPECT_EQ(found, root);
    EXPECT_FALSE(module->DeleteCategory(root));
    // The refused deletion must not count as a change either.
    EXPECT_FALSE(std::dynamic_pointer_cast<CVQCatModuleI>(module)->IsModified());
}

TEST_F(CategoriesInCatalogue, RowsLoadBelowTheirParentsAndOrphanOrLoopingRowsAreLeftAlone)
{
    f.Save();
    f.Close();
    // Written while the catalogue is closed, as the module would not make such rows. 1 is at the
    // top with 2 and 4 below it; 3 names a parent that does not exist, 6 and 7 name each other,
    // and 8 names itself.
    f.ExecuteOnFile("insert into tblCategories (ID_Category, STR_Text, ID_Parent) values "
                    "(1, 'A', NULL), (2, 'B', 1), (3, 'C', 99), (4, 'B2', 1), (6, 'L1', 7), (7, 'L2', 6), (8, 'S', 8)");
    f.Open();
    auto module = Module();
    ASSERT_TRUE(module);
    EXPECT_EQ(ChildNames(module->GetRoot()), (std::vector<std::wstring>{L"A"}));
    CtgPtr a, b, c;
    ASSERT_TRUE(module->FindCategoryByID(1, a));
    ASSERT_TRUE(module->FindCategoryByID(2, b));
    EXPECT_FALSE(module->FindCategoryByID(3, c));
    EXPECT_EQ(ChildNames(a), (std::vector<std::wstring>{L"B", L"B2"}));
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(b->GetPath(), L"A/B");

    for (LONGLONG loop : {6, 7, 8})
        EXPECT_FALSE(module->FindCategoryByID(loop, c)) << loop;

    // New ids continue after every stored row, the ones left out too.
    CtgPtr d = Add(L"D", a);
    // The highest stored id is 8, though the highest one loaded is 4. Counting from the loaded
    // rows would give 5 now and soon run into 6.
    EXPECT_EQ(d->GetID(), 9);
    f.Save();
    f.Close();
    // The save leaves the rows it could not place as they were instead of deleting them.
    EXPECT_EQ(RowsOfFile(f.Path()), (std::vector<std::string>{"1:A:-", "2:B:1", "3:C:99", "4:B2:1", "6:L1:7", "7:L2:6",
                                                               "8:S:8", "9:D:1"}));
}

TEST_F(CategoriesInCatalogue, SiblingNamesAreUniqueCaseSensitivelyAndNamesAreChecked)
{
    CtgPtr music = Add(L"Music");
    // The cases build on each other: the first "Music" below Music is made, and so the second one
    // is refused. A slash would break paths, and CON is a reserved device name in Windows.
    const struct {
        const wchar_t* name;
        bool underMusic;
        bool made;
    } cases[] = {
        {L"Music", false, false}, {L"music", false, true}, {L"Music", true, true}, {L"Music", true, false},
        {L"", false, false},      {L"a/b", false, false},  {L"   ", false, false}, {L"CON", false, false},
        {L"x:y", false, false},   {L"Jazz & Blues", false, true},
    };
    for (const auto& c : cases) {
        CtgPtr made = Module()->AddCategory(c.name, c.underMusic ? music : Module()->GetRoot());
        EXPECT_EQ(made != nullptr, c.made) << qbwin::WideToUtf8(c.name) << (c.underMusic ? " under Music" : "");
    }
    EXPECT_EQ(ChildNames(Module()->GetRoot()), (std::vector<std::wstring>{L"Music", L"music", L"Jazz & Blues"}));
    // An expired parent is refused; it does not fall back to the root.
    EXPECT_EQ(Module()->AddCategory(L"Orphan", std::weak_ptr<CVQISCategoryI>()), nullptr);

    // A new name is checked as well, and an invalid one changes nothing.
    EXPECT_THROW(music->SetText(L"bad/name"), CVQError);
    EXPECT_EQ(music->GetText(), L"Music");
}

TEST_F(CategoriesInCatalogue, AddsRenamesMovesAndDeletesReachTheFileAtTheSave)
{
    CtgPtr music = Add(L"Music");
    CtgPtr jazz = Add(L"Jazz", music);
    CtgPtr films = Add(L"Films");
    CtgPtr drafts = Add(L"Drafts");
    films->SetText(L"Movies"); // added, then renamed: inserted once with the new name
    EXPECT_TRUE(Module()->DeleteCategory(drafts)); // added, then deleted: never written
    EXPECT_TRUE(f.Catalog()->IsModified());
    Reopen();
    EXPECT_FALSE(f.Catalog()->IsModified());
    // The id comes from the object of the closed catalogue, and the object loaded anew takes its
    // place in the same variable.
    ASSERT_TRUE(Module()->FindCategoryByID(jazz->GetID(), jazz));
    EXPECT_EQ(jazz->GetPath(), L"Music/Jazz");

    // Stored categories: renamed and moved; renamed and then deleted.
    CtgPtr movies;
    // Ids are given in order of adding: Music 1, Jazz 2, Films 3, Drafts 4. So 3 is the category
    // now called Movies.
    ASSERT_TRUE(Module()->FindCategoryByID(3, movies));
    ASSERT_EQ(Module()->CheckMove(jazz, movies), CVQCatModuleISCtgI::kMoveAllowed);
    Module()->MoveCategory(jazz, movies);
    jazz->SetText(L"Bebop");
    EXPECT_EQ(jazz->GetPath(), L"Movies/Bebop");
    ASSERT_TRUE(Module()->FindCategoryByID(1, music));
    music->SetText(L"Sounds");
    // Jazz was moved away first, so it does not go with its former parent. The rename of Music
    // just before must not bring the row back at the save.
    EXPECT_TRUE(Module()->DeleteCategory(music));
    // The name of a deleted category is not written: the change is refused.
    EXPECT_THROW(music->SetText(L"Again"), CVQError);
    Reopen();
    EXPECT_EQ(ChildNames(Module()->GetRoot()), (std::vector<std::wstring>{L"Movies"}));
    f.Close();
    // Row 2 carries both of its changes, the new name and the new parent 3.
    EXPECT_EQ(RowsOfFile(f.Path()), (std::vector<std::string>{"2:Bebop:3", "3:Movies:-"}));
}

// A savepoint taken back leaves the tree as it was when it began: a category made inside it is
// gone, one deleted inside it is back (the same object, with its children), a name and a place
// changed inside it are the file's again; nothing is left to save, and what comes after it is
// saved as usual.
TEST_F(CategoriesInCatalogue, ASavepointTakenBackLeavesTheTreeAsItWas)
{
    CtgPtr music = Add(L"Music");
    CtgPtr jazz = Add(L"Jazz", music);
    CtgPtr films = Add(L"Films");
    // Stored and loaded again, the three categories start unmodified, so whatever is left to save
    // after the rollback would come from the transactions.
    Reopen();
    ASSERT_TRUE(Module()->FindCategoryByID(music->GetID(), music));
    ASSERT_TRUE(Module()->FindCategoryByID(jazz->GetID(), jazz));
    ASSERT_TRUE(Module()->FindCategoryByID(films->GetID(), films));

    std::shared_ptr<CVQCatalogTransactionContext> outer, inner;
    ASSERT_EQ(f.Catalog()->BeginTransaction(L"CNTX_ImportXML", outer), S_OK);
    const CtgPtr made = Add(L"Made");
    ASSERT_EQ(f.Catalog()->BeginTransaction(L"CNTX_UpdateIS", inner), S_OK);
    films->SetText(L"Movies");
    // Jazz leaves Music before Music is deleted, so the rollback has to restore both the category
    // and the place of its child.
    Module()->MoveCategory(jazz, films);
    EXPECT_TRUE(Module()->DeleteCategory(music));
    // The inner commit is not final: rolling back the outer transaction undoes its changes too.
    ASSERT_EQ(inner->Commit(), S_OK);
    ASSERT_EQ(outer->Rollback(), S_OK);
    inner.reset();
    outer.reset();

    // An ASSERT that fails in here ends only the lambda, not the test.
    const auto check = [&] {
        EXPECT_EQ(ChildNames(Module()->GetRoot()), (std::vector<std::wstring>{L"Music", L"Films"}));
        CtgPtr found;
        ASSERT_TRUE(Module()->FindCategoryByID(jazz->GetID(), found));
        EXPECT_EQ(found->GetPath(), L"Music/Jazz");
        EXPECT_FALSE(Module()->FindCategoryByID(made->GetID(), found));
    };
    check();
    CtgPtr found;
    ASSERT_TRUE(Module()->FindCategoryByID(music->GetID(), found));
    // Pointers held from before the rollback stay usable, because the same object returns to the
    // tree and no copy takes its place.
    EXPECT_EQ(found, music);
    EXPECT_EQ(films->GetText(), L"Films");
    EXPECT_FALSE(f.Catalog()->IsModified());
    // The tree goes on from there.
    Add(L"Later", music);
    films->SetText(L"Cinema");
    // The new child and the new name must reach the file, which shows that the rollback did not
    // stop the module from noticing later changes.
    Reopen();
    EXPECT_EQ(ChildNames(Module()->GetRoot()), (std::vector<std::wstring>{L"Music", L"Cinema"}));
    ASSERT_TRUE(Module()->FindCategoryByID(music->GetID(), found));
    EXPECT_EQ(ChildNames(found), (std::vector<std::wstring>{L"Jazz", L"Later"}));
}

TEST_F(CategoriesInCatalogue, CheckMoveAnswersAndAMoveBelowItselfIsRefused)
{
    CtgPtr music = Add(L"Music");
    CtgPtr jazz = Add(L"Jazz", music);
    CtgPtr bebop = Add(L"Bebop", jazz);
    CtgPtr rock = Add(L"Rock");
    // A second Jazz below Rock is allowed, since names need to differ only among siblings. It is
    // what blocks the move of the first one there.
    Add(L"Jazz", rock);
    CtgPtr empty = Add(L"Empty");
    CtgPtr root = Module()->GetRoot();
    // Answer 1 is given for a target inside the category's own subtree and for moving the root; 2
    // where the category is already there or its name is taken; 0 where the move can be made.
    const struct {
        const char* what;
        CtgPtr category, target;
        int answer;
    } cases[] = {
        {"onto a grandchild", music, bebop, 1},
        {"onto itself", music, music, 1},
        {"onto its own parent", jazz, music, 2},
        {"onto the root from the top level", music, root, 2},
        {"where a child has its name", jazz, rock, 2},
        {"onto another branch", jazz, empty, 0},
        {"the root anywhere", root, empty, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module()->CheckMove(c.category, c.target), c.answer) << c.what;

    // MoveCategory makes the check itself and throws, so a caller that skips CheckMove cannot tie
    // the tree into a loop.
    EXPECT_THROW(Module()->MoveCategory(music, bebop), CVQError);
    EXPECT_EQ(bebop->GetPath(), L"Music/Jazz/Bebop");
    EXPECT_EQ(ChildNames(bebop), std::vector<std::wstring>{});
}

TEST_F(CategoriesInCatalogue, ItemsFindTheirCategoriesAfterReopening)
{
    CtgPtr music = Add(L"Music");
    CtgPtr jazz = Add(L"Jazz", music);
    CVQISPtr song = f.MakeChild(f.Root(), L"song.mp3");
    const ULONGLONG songId = song->GetID();
    CVQISCtgColWeak col;
    ASSERT_TRUE(col.Add(jazz));
    CISCtgIconHelper(song).SetCategories(col);
    // The item is let go before its catalogue closes and is fetched again by its id afterwards.
    song.reset();
    Reopen();
    ASSERT_EQ(f.Module()->GetIS(songId, song), S_OK);
    auto loaded = CISCtgIconHelper(song).GetCategories();
    ASSERT_EQ(loaded->GetCount(), 1u);
    CtgPtr first;
    ASSERT_TRUE(loaded->Next(first));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPath(), L"Music/Jazz");
    CtgPtr found;
    ASSERT_TRUE(Module()->FindCategoryByID(first->GetID(), found));
    // The item's category is the very object in the module's tree, not a second one with the same
    // id, so a rename or move shows in both.
    EXPECT_EQ(found, first);
}

// The module over its data source on a file of its own, so that the statements can be
// watched; Save does what the catalogue's save does to it.
struct SModuleOnFile {
    SModuleOnFile()
    {
        EXPECT_EQ(connection->Create(dir.File("ctg.vqdb")), S_OK);
        // The exclusive transaction stays open between saves, so the module's reads and writes run
        // inside it.
        EXPECT_EQ(connection->BeginTransaction(RKDB::kTransExclusive, L""), S_OK);
        adapter->Attach(connection);
        Make(dataSource);
    }
    // Replaces the module by one over the given source, which may wrap the real one. It is
    // attached to no catalogue.
    void Make(CVQCtgDSPtr source)
    {
        module = std::make_shared<CVQCatModuleISCtgImpl>(std::move(source));
        EXPECT_EQ(module->Attach({}), S_OK);
    }
    void Save()
    {
        // The order matters. Flush writes through the adapter, so it comes before Detach, and
        // inside the open transaction, so it comes before Commit. A new transaction must run
        // before the adapter is attached again. Attaching does not clear the modified flag, so
        // that is done last, once the commit has succeeded.
        module->Flush();
        adapter->Detach();
        ASSERT_EQ(connection->Commit(L""), S_OK);
        ASSERT_EQ(connection->BeginTransaction(RKDB::kTransExclusive, L""), S_OK);
        adapter->Attach(connection);
        ASSERT_EQ(module->Attach({}), S_OK);
        module->ClearModified();
    }
    CtgPtr Add(const std::wstring& name, const CtgPtr& parent = nullptr)
    {
        CtgPtr made = module->AddCategory(name, parent ? parent : module->GetRoot());
        EXPECT_TRUE(made);
        return made;
    }
    // Reads over the module's own connection, so it also sees rows written but not yet committed.
    std::vector<std::string> Rows() { return RowsOf(dbtest::Handle(*connection)); }

    // Members are built in this order and destroyed in reverse: the adapter exists before the data
    // source that takes it, and the folder goes last, after the connection to the file in it.
    dbtest::TempDir dir;
    std::shared_ptr<RKDB::CConnectionI> connection = dbtest::NewConnection();
    std::shared_ptr<CDSTypeRKDBImpl> adapter = std::make_shared<CDSTypeRKDBImpl>();
    std::shared_ptr<CCtgDSRKDBImpl> dataSource = std::make_shared<CCtgDSRKDBImpl>(adapter);
    std::shared_ptr<CVQCatModuleISCtgImpl> module;
};

class CategoriesOnFile : public ::testing::Test, protected SModuleOnFile {};

TEST_F(CategoriesOnFile, ANameChangedInAnotherCatalogueIsLeftToItsOwnModule)
{
    CtgPtr mine = Add(L"Mine");
    Save();
    // A second file with its own module. Its first category gets id 1 as well, the same as Mine,
    // so telling categories apart by id alone would mix the two up.
    SModuleOnFile other;
    CtgPtr theirs = other.Add(L"Theirs");
    other.Save();
    theirs->SetText(L"Theirs renamed");
    // Had this module taken the change for its own, it would be modified now and the save could
    // write the other's name into its row 1.
    EXPECT_FALSE(module->IsModified());
    EXPECT_TRUE(other.module->IsModified());
    Save();
    other.Save();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:Mine:-"}));
    EXPECT_EQ(other.Rows(), (std::vector<std::string>{"1:Theirs renamed:-"}));
}

// Records the categories announced before deletion, and the module that announced them.
class CBeforeDeletedLog : public CVQEvent<CCtgBeforeDeletedEvt>::CVQEvtHandler {
public:
    bool OnEvent(const CCtgBeforeDeletedEvt& e, CVQCmdCallbackI*) override
    {
        // The id is taken during the event, while the category is still at hand. The module is
        // kept as a bare pointer, for comparing only.
        ids.push_back(e.category->GetID());
        modules.push_back(e.module.get());
        return true;
    }
    std::vector<LONGLONG> ids;
    std::vector<CVQCatModuleISCtgI*> modules;
};

TEST_F(CategoriesOnFile, ADeletedSubtreeIsAnnouncedDepthFirstAndGoesInOneStatementAtTheSave)
{
    CtgPtr a = Add(L"A");          // 1
    CtgPtr b = Add(L"B", a);       // 2
    Add(L"C", b);                  // 3
    CtgPtr d = Add(L"D", a);       // 4
    Add(L"E");                     // 5
    Add(L"F", d);                  // 6
    // Saved first, so the categories have rows and deleting them needs a statement at the next
    // save.
    Save();

    // Creating the log is enough to receive the events; nothing else connects it to the module.
    CBeforeDeletedLog log;
    dbtest::StatementLog statements(*connection);
    ASSERT_TRUE(module->DeleteCategory(a));
    // A parent comes before its children, and one branch is finished before the next: A, B, C,
    // then D and F. E lies outside and is not announced.
    EXPECT_EQ(log.ids, (std::vector<LONGLONG>{1, 2, 3, 4, 6}));
    EXPECT_EQ(log.modules, std::vector<CVQCatModuleISCtgI*>(5, module.get()));
    CtgPtr gone;
    EXPECT_FALSE(module->FindCategoryByID(3, gone));
    EXPECT_FALSE(module->DeleteCategory(a)); // no longer in the tree
    EXPECT_TRUE(statements.Take().empty()); // nothing before the save
    Save();
    std::vector<std::string> deletes;
    // Finding the word at position 0 means that the text starts with it. This leaves out the
    // statements that end and begin the transaction.
    for (const auto& text : statements.Take())
        if (text.rfind("DELETE", 0) == 0 || text.rfind("UPDATE", 0) == 0 || text.rfind("INSERT", 0) == 0)
            deletes.push_back(text);
    EXPECT_EQ(deletes, (std::vector<std::string>{"DELETE FROM tblCategories where ID_Category in (1, 2, 3, 4, 6)"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"5:E:-"}));
}

TEST_F(CategoriesOnFile, AnAddedCategoryRenamedBeforeTheSaveIsInsertedOnceAndNeverUpdated)
{
    CtgPtr x = Add(L"X");
    x->SetText(L"Y");
    // The log starts after the rename but before the save, so it covers the writes of both
    // changes.
    dbtest::StatementLog statements(*connection);
    Save();
    std::size_t updates = 0;
    // Adds 1 for a statement that contains the word in either case.
    for (const auto& text : statements.Take())
        updates += text.find("UPDATE") != std::string::npos || text.find("update") != std::string::npos;
    EXPECT_EQ(updates, 0u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:Y:-"}));
}

// Passes every call on, but refuses the next update once told.
class CFailingCtgDS : public CVQCtgDSI {
public:
    explicit CFailingCtgDS(CVQCtgDSPtr inner) : m_inner(std::move(inner)) {}
    std::shared_ptr<CVQRecIDGeneratorI> GetIDGenerator() override { return m_inner->GetIDGenerator(); }
    bool DeleteCategory(LONGLONG id) override { return m_inner->DeleteCategory(id); }
    bool AddCategory(const CVQISCategoryI& c) override { return m_inner->AddCategory(c); }
    bool UpdateCategory(const CVQISCategoryI& c) override
    {
        // The exchange reads the flag and clears it in one step, so a single update is refused and
        // the retry gets through. A refused update does not reach the real source.
        return !std::exchange(failNextUpdate, false) && m_inner->UpdateCategory(c);
    }
    bool LoadCategories(std::vector<SCtgRow>& rows) override { return m_inner->LoadCategories(rows); }
    bool failNextUpdate = false;

private:
    CVQCtgDSPtr m_inner;
};

TEST_F(CategoriesOnFile, ASaveRetriedAfterAFailedFlushWritesNothingTwice)
{
    auto failing = std::make_shared<CFailingCtgDS>(dataSource);
    // The module made by the constructor is dropped, and the new one uses the same real source
    // through the wrapper.
    Make(failing);
    CtgPtr old = Add(L"Old");
    Save();

    Add(L"New");
    Add(L"Newer");
    old->SetText(L"Renamed");
    // Ids so far are Old 1, New 2, Newer 3 and Doomed 4; Late becomes 5.
    CtgPtr doomed = Add(L"Doomed");
    Save();
    ASSERT_TRUE(module->DeleteCategory(doomed));
    // The coming flush has a deletion, an update and an insert to write, and the update is the one
    // that fails.
    failing->failNextUpdate = true;
    old->SetText(L"Renamed again");
    CtgPtr late = Add(L"Late");
    EXPECT_THROW(module->Flush(), CVQError);
    // A failed flush must leave the module modified, or the catalogue would take the changes for
    // saved.
    EXPECT_TRUE(module->IsModified());
    // The retry, with one more change made in between.
    late->SetText(L"Later");
    // The transaction is still open, so whatever the failed flush did write is still there. The
    // retry may write only what is left, plus the new name of Late.
    Save();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:Renamed again:-", "2:New:-", "3:Newer:-", "5:Later:-"}));
}

TEST(CtgDeleteStatement, IsBuiltFromTheIdsAscending)
{
    // The ids are sorted as numbers: sorted as text, 1000000000000 would come first. That id needs
    // more than 32 bits, so it also shows that large ids are written in full.
    EXPECT_EQ(CCtgDSRKDBImpl::MakeDeleteStatement({42, 7, 1000000000000LL}),
              L"DELETE FROM tblCategories where ID_Category in (7, 42, 1000000000000)");
}

} // namespace
