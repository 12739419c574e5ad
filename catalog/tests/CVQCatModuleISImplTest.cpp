#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/items/CISCacheBase.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/attributes/ISAttributes.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/model/CChildRefusingItem.h"
#include "testsupport/model/CISPDTestDouble.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records the item events in order as text: "changed 3:2", "added 5", "deleted 5,6".
class CEventLog : public CVQEvent<CISChangedEvt>::CVQEvtHandler,
                  public CVQEvent<CISAddedEvt>::CVQEvtHandler,
                  public CVQEvent<CISDeletedEvt>::CVQEvtHandler {
public:
    bool OnEvent(const CISChangedEvt& e, CVQCmdCallbackI*) override
    {
        std::string text = "changed";
        for (const auto& c : e.GetChanges())
            text += " " + std::to_string(c.id) + ":" + std::to_string(c.kind);
        events.push_back(text);
        return true;
    }
    bool OnEvent(const CISAddedEvt& e, CVQCmdCallbackI*) override
    {
        events.push_back("added " + std::to_string(e.item->GetID()));
        return true;
    }
    bool OnEvent(const CISDeletedEvt& e, CVQCmdCallbackI*) override
    {
        std::string text = "deleted";
        for (std::size_t i = 0; i < e.ids.size(); ++i)
            text += (i ? "," : " ") + std::to_string(e.ids[i]);
        events.push_back(e.takenBack ? text + " taken back" : text);
        return true;
    }
    std::vector<std::string> events;
};

long long ScalarOfFile(const std::wstring& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// The columns of an item's row as SQLite quotes them: NULL, 'text', X'blob' or an integer;
// the attribute data by its type only.
std::string ItemRowInStoredForm(const std::wstring& path, std::int64_t id)
{
    sqlite3* db = nullptr;
    sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string row = "no row";
    if (sqlite3_prepare_v2(db,
                           "select quote(ID_Parent) || ' ' || quote(STR_AccCode) || ' ' || quote(BIN_ISPD) || ' ' || "
                           "quote(BIN_Children) || ' ' || typeof(BIN_AttrData) from tblISData where ID_IS = ?",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_int64(stmt, 1, id) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        row = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

// The tree below the item by alias, as the module gives it: "Disc(Sub(x) y)".
std::string TreeText(CVQCatModuleISI& module, const CVQISPtr& item)
{
    std::string text = qbwin::WideToUtf8(GetISStringAttr(item, L"SDAAls"));
    const ISIDArray children = item->GetChildIDs();
    for (std::size_t i = 0; i < children.size(); ++i) {
        CVQISPtr child;
        text += i ? " " : "(";
        text += module.GetIS(children[i], child) == S_OK ? TreeText(module, child)
                                                         : "<" + std::to_string(children[i]) + " unreadable>";
    }
    return children.empty() ? text : text + ")";
}

// How the savepoint tests end the savepoint of their work.
enum class ESavepointEnd { kKept, kTakenBack, kTakenBackAroundAKeptOne };

// Runs the work in a savepoint ended so (the last: its work done in a kept inner savepoint);
// beforeEnd runs just before the outer savepoint ends.
void WorkInSavepoint(ItemCatalogFixture& f, ESavepointEnd end, const std::function<void()>& work,
                     const std::function<void()>& beforeEnd = {})
{
    std::shared_ptr<CVQCatalogTransactionContext> outer, inner;
    ASSERT_EQ(f.Catalog()->BeginTransaction(L"CNTX_ScanCommand", outer), S_OK);
    if (end == ESavepointEnd::kTakenBackAroundAKeptOne) {
        ASSERT_EQ(f.Catalog()->BeginTransaction(L"CNTX_UpdateIS", inner), S_OK);
    }
    work();
    if (inner) {
        ASSERT_EQ(inner->Commit(), S_OK);
    }
    if (beforeEnd)
        beforeEnd();
    ASSERT_EQ(end == ESavepointEnd::kKept ? outer->Commit() : outer->Rollback(), S_OK);
}

class ItemModule : public ::testing::Test {
protected:
    void SetUp() override { f.Create(); }
    ItemCatalogFixture f;
};

} // namespace

TEST_F(ItemModule, NewCatalogueHasTheDiscsRootInItsOverview)
{
    CVQISPtr root = f.Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetID(), 1u);
    EXPECT_EQ(GetISStringAttr(root, L"SDAAls"), L"My Catalog");
    CVQCatModuleISI::SRootTexts texts;
    ULONGLONG id = 0;
    ASSERT_EQ(f.Module()->GetRootEntry(1, &texts, &id), S_OK);
    EXPECT_EQ(texts.first, L"Discs collection");
    EXPECT_EQ(texts.second, L"Contains info about discs and files");
    EXPECT_EQ(f.Module()->GetRootEntry(3, nullptr, nullptr), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(ItemModule, AttachingFlagsTheCachedItemsOfTheSubtreeBelowItemsThatLeftTheCache)
{
    const auto make = [&](const CVQISPtr& parent) {
        CVQISPtr item;
        EXPECT_EQ(f.Module()->CreateIS(item), S_OK);
        if (parent) {
            EXPECT_TRUE(parent->AddChild(item));
        }
        return item;
    };
    const std::size_t pastCapacity = CVQCatModuleISImpl::kCacheCapacity + 100;
    CVQISPtr entry = make(nullptr);
    CVQISPtr folder = make(entry);
    CVQISPtr kept = make(folder);
    CVQISPtr stray = make(nullptr); // made, never attached
    folder.reset();
    // The folder leaves the cache; its file, held, stays.
    for (std::size_t i = 0; i < pastCapacity; ++i)
        make(entry);

    ASSERT_EQ(f.Module()->AttachIS(f.Root(), entry), S_OK);
    EXPECT_TRUE(entry->GetFlags() & CVQISI::kFlagStored);
    EXPECT_TRUE(kept->GetFlags() & CVQISI::kFlagStored);
    EXPECT_FALSE(stray->GetFlags() & CVQISI::kFlagStored);
}

TEST_F(ItemModule, CreateAttachSaveReopenKeepsTheTreeWithEventsInOrder)
{
    CEventLog log;
    CVQISPtr root = f.Root();
    CVQISPtr disc = f.MakeFolder(root, L"Disc");
    CVQISPtr file = f.MakeChild(disc, L"a.txt");
    EXPECT_EQ(disc->GetID(), 2u);
    EXPECT_EQ(file->GetID(), 3u); // consecutive
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed 1:2", "added 2", "changed 2:2", "added 3"}));
    EXPECT_TRUE(file->GetFlags() & CVQISI::kFlagStored);
    f.Save();
    f.Close();
    disc.reset();
    file.reset();
    root.reset();

    f.Open();
    root = f.Root();
    ASSERT_EQ(root->GetChildIDs(), (ISIDArray{2}));
    CVQISPtr loaded;
    ASSERT_EQ(f.Module()->GetIS(3, loaded), S_OK);
    EXPECT_EQ(loaded->GetFlags(), 0x3C7u);
    EXPECT_EQ(loaded->GetParentID(), 2u);
    EXPECT_EQ(GetISStringAttr(loaded, L"SDAAls"), L"a.txt");
    ASSERT_EQ(loaded->GetISPDs().size(), 1u);
    EXPECT_STREQ(loaded->GetISPDs()[0]->GetName(), L"DrvFSGenericFile");
    CVQISAttributePtr date;
    EXPECT_TRUE(loaded->GetAttribute(L"SDAScanDate", date) && !date->IsNull());

    // Ids continue above the largest stored one, and a failed creation's id is not reused.
    CVQISPtr next;
    ASSERT_EQ(f.Module()->CreateIS(next), S_OK);
    EXPECT_EQ(next->GetID(), 4u);
}

// A new subtree larger than the cache: its middle was written out of the cache before the
// attach, and what is still cached below it (and only that) must be marked stored; so
// below every item attached together with it, in their order.
TEST_F(ItemModule, AttachingASubtreeLargerThanTheCacheMarksItsCachedItemsStored)
{
    const auto module = f.Module();
    const auto create = [&](const CVQISPtr& parent) {
        CVQISPtr item;
        EXPECT_EQ(module->CreateIS(item), S_OK);
        if (parent) {
            EXPECT_TRUE(parent->AddChild(item));
        }
        return item;
    };
    const auto fill = [&](const CVQISPtr& parent) {
        for (std::size_t i = 0; i < CVQCatModuleISImpl::kCacheCapacity + 10; ++i)
            create(parent);
    };
    CVQISPtr top = create(nullptr);
    const ULONGLONG folderId = create(top)->GetID(); // not held: written out of the cache
    fill(top);
    CVQISPtr folder;
    ASSERT_EQ(module->GetIS(folderId, folder), S_OK);
    CVQISPtr below = create(folder); // held, so cached below a folder that is not
    folder.reset();
    fill(top);
    ASSERT_FALSE(module->GetCache()->Contains(folderId));
    ASSERT_TRUE(module->GetCache()->Contains(below->GetID()));
    CVQISPtr last = create(top);
    CVQISPtr outside = create(nullptr);
    CVQISPtr outsideChild = create(outside);
    CVQISPtr second = create(nullptr);
    CVQISPtr secondChild = create(second);

    std::size_t attached = 0;
    ASSERT_EQ(module->AttachISs(f.Root(), {top, second}, attached), S_OK);
    EXPECT_EQ(attached, 2u);
    EXPECT_EQ(f.Root()->GetChildIDs(), (ISIDArray{top->GetID(), second->GetID()}));
    for (const CVQISPtr& item : {top, below, last, second, secondChild})
        EXPECT_TRUE(item->GetFlags() & CVQISI::kFlagStored) << item->GetID();
    for (const CVQISPtr& item : {outside, outsideChild})
        EXPECT_FALSE(item->GetFlags() & CVQISI::kFlagStored) << item->GetID();
    std::vector<ULONGLONG> subtree;
    ASSERT_EQ(module->CollectISSubtree(top->GetID(), true, false, subtree), S_OK);
    EXPECT_EQ(subtree.size(), 2 * CVQCatModuleISImpl::kCacheCapacity + 24);
}

TEST_F(ItemModule, DeletingASubtreeFiresOneDeletionThenOneChangeAndRemovesTheRowsAtSave)
{
    CVQISPtr root = f.Root();
    CVQISPtr disc = f.MakeFolder(root, L"Disc");
    CVQISPtr sub = f.MakeFolder(disc, L"Sub");
    f.MakeChild(sub, L"x");
    f.MakeChild(disc, L"y");
    CEventLog log;
    ASSERT_EQ(f.Module()->DeleteIS({sub->GetID()}), S_OK);
    EXPECT_EQ(log.events, (std::vector<std::string>{"deleted 3,4", "changed 2:2"}));
    EXPECT_EQ(disc->GetChildIDs(), (ISIDArray{5}));
    CVQISPtr gone;
    EXPECT_EQ(f.Module()->GetIS(4, gone), E_FAIL);
    f.Save();
    f.Close();
    EXPECT_EQ(ScalarOfFile(f.Path(), "select count(*) from tblISData"), 3);
}

TEST_F(ItemModule, AListHoldingARootChangesNothing)
{
    CVQISPtr root = f.Root();
    CVQISPtr disc = f.MakeFolder(root, L"Disc");
    CEventLog log;
    EXPECT_EQ(f.Module()->DeleteIS({disc->GetID(), root->GetID()}), E_FAIL);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(root->GetChildIDs(), (ISIDArray{disc->GetID()}));
    CVQISPtr still;
    EXPECT_EQ(f.Module()->GetIS(disc->GetID(), still), S_OK);
}

TEST_F(ItemModule, MovingRefusesTheItemsOwnSubtreeAndMovesElsewhere)
{
    CVQISPtr root = f.Root();
    CVQISPtr a = f.MakeFolder(root, L"A");
    CVQISPtr b = f.MakeFolder(a, L"B");
    CVQISPtr c = f.MakeFolder(root, L"C");
    CVQISPtr file = f.MakeChild(b, L"f");
    struct SCase {
        const char* what;
        CVQISPtr item, target;
        bool canMove;
    };
    const SCase cases[] = {
        {"folder to a sibling folder", b, c, true},
        {"folder into itself", a, a, false},
        {"folder into its child", a, b, false},
        {"file to a folder", file, c, true},
        {"to a target that is no folder", b, file, false},
    };
    for (const SCase& t : cases)
        EXPECT_EQ(f.Module()->CanMoveISTo(t.item, t.target), t.canMove) << t.what;
    EXPECT_FALSE(f.Module()->CanMoveIS(root));
    EXPECT_TRUE(f.Module()->CanMoveIS(a));
    EXPECT_FALSE(f.Module()->CanMoveIS(file)); // no disc entry, folder or link

    EXPECT_EQ(f.Module()->MoveIS(a, b), E_INVALIDARG);
    EXPECT_EQ(a->GetParentID(), root->GetID());
    CEventLog log;
    ASSERT_EQ(f.Module()->MoveIS(b, c), S_OK);
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed 2:2", "changed 4:2", "changed 3:64"}));
    f.Save();
    f.Close();
    EXPECT_EQ(ScalarOfFile(f.Path(), "select ID_Parent from tblISData where ID_IS = 3"), 4);

    // A stored item that only moves is written by its new parent; the rest of its row stays.
    const std::string fileRow = ItemRowInStoredForm(f.Path(), 5);
    f.Open();
    CVQISPtr stored, target;
    ASSERT_EQ(f.Module()->GetIS(5, stored), S_OK);
    ASSERT_EQ(f.Module()->GetIS(2, target), S_OK);
    ASSERT_EQ(f.Module()->MoveIS(stored, target), S_OK);
    f.Save();
    f.Close();
    EXPECT_EQ(ScalarOfFile(f.Path(), "select ID_Parent from tblISData where ID_IS = 5"), 2);
    EXPECT_EQ(ItemRowInStoredForm(f.Path(), 5), "2" + fileRow.substr(fileRow.find(' ')));
}

TEST_F(ItemModule, AMoveTheNewParentRefusesLeavesTheTreeAsItWas)
{
    CVQISPtr root = f.Root();
    CVQISPtr a = f.MakeFolder(root, L"A");
    CVQISPtr b = f.MakeFolder(root, L"B");
    CEventLog log;
    EXPECT_EQ(f.Module()->MoveIS(a, std::make_shared<qbtest::CChildRefusingItem>(b)), S_FALSE);
    EXPECT_EQ(a->GetParentID(), root->GetID());
    EXPECT_EQ(root->GetChildIDs(), (ISIDArray{a->GetID(), b->GetID()}));
    EXPECT_TRUE(b->GetChildIDs().empty());
    EXPECT_TRUE(log.events.empty());
}

// A module over the catalogue's data source that was never attached answers as every
// other call does before the attach.
TEST_F(ItemModule, CallsBeforeTheAttachFailAsUnexpected)
{
    auto module = std::make_shared<CVQCatModuleISImpl>(f.Module()->GetDataSource());
    DWORD count = 0;
    EXPECT_EQ(module->GetISCount(count), E_UNEXPECTED);
    std::vector<ULONGLONG> ids;
    EXPECT_EQ(module->CollectISSubtree(1, true, false, ids), E_UNEXPECTED);
    EXPECT_EQ(module->MoveIS(f.Root(), f.Root()), E_UNEXPECTED);
    EXPECT_EQ(f.Module()->GetISCount(count), S_OK);
}

TEST_F(ItemModule, AChangeThroughAnItemHeldAcrossFlushReachesTheFile)
{
    CVQISPtr disc = f.MakeFolder(f.Root(), L"Disc");
    f.Save(); // flushes: the cache lets go of the item the test still holds
    SetISStringAttr(disc, L"SDADesc", std::wstring(L"changed later"));
    f.Save();
    f.Close();
    disc.reset();
    f.Open();
    CVQISPtr again;
    ASSERT_EQ(f.Module()->GetIS(2, again), S_OK);
    EXPECT_EQ(GetISStringAttr(again, L"SDADesc"), L"changed later");
}

TEST_F(ItemModule, DriverRowsAreSharedAndAnUnknownDriverRowFailsTheLoad)
{
    CVQISPtr root = f.Root();
    f.MakeChild(root, L"one");
    f.MakeChild(root, L"two");
    f.Save();
    f.Close();
    // The root's "DrvVD" and one "DrvFSGenericFile" row for both files.
    EXPECT_EQ(ScalarOfFile(f.Path(), "select count(*) from tblISPD"), 2);
    f.ExecuteOnFile("update tblISPD set STR_Code = 'DrvNotHere' where STR_Code = 'DrvFSGenericFile'");
    f.Open();
    CVQISPtr item;
    EXPECT_EQ(f.Module()->GetIS(2, item), E_FAIL);
    EXPECT_FALSE(item);
    EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"DrvNotHere"), std::wstring::npos);
}

TEST_F(ItemModule, RowsHoldEachColumnInTheFormOlderFilesHaveIt)
{
    const auto setCode = [](const CVQISPtr& item, const wchar_t* code) {
        CVQISImplExPtr ex;
        ASSERT_TRUE(AsISImplEx(item, ex));
        ex->SetAccCode(code);
    };
    CVQISPtr one = f.MakeChild(f.Root(), L"one");
    setCode(one, L"\u00C4-7");
    CVQISPtr two = f.MakeChild(f.Root(), L"two");
    setCode(two, L"");
    f.MakeChild(one, L"below");
    f.Save();
    f.Close();
    // Driver rows: 1 "DrvVD" (the root's), 2 "DrvFSGenericFile". An id list is its code 4,
    // its length and the ids, little-endian; no accessor code is NULL, not empty text (the
    // root has the virtual root's code).
    const struct {
        std::int64_t id;
        const char* row;
    } cases[] = {
        {1, "NULL 'AccVirt' X'04000000080000000100000000000000' "
            "X'040000001000000002000000000000000300000000000000' blob"},
        {2, "1 '\xC3\x84-7' X'04000000080000000200000000000000' X'04000000080000000400000000000000' blob"},
        {3, "1 NULL X'04000000080000000200000000000000' X'0400000000000000' blob"},
        {4, "2 NULL X'04000000080000000200000000000000' X'0400000000000000' blob"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemRowInStoredForm(f.Path(), c.id), c.row) << "item " << c.id;
    f.Open();
    CVQISPtr again;
    ASSERT_EQ(f.Module()->GetIS(2, again), S_OK);
    EXPECT_STREQ(again->GetAccCode(), L"\u00C4-7");
}

// A stored block names the provider that reads it back: an item whose driver never entered
// the process's providers map (as the drivers of the program do when they are made, and the
// tests' driver doubles do not) is saved but does not load again; once the driver is
// entered, the same stored item loads with its value.
TEST_F(ItemModule, ABlockLoadsBackOnlyThroughAProviderInTheProvidersMap)
{
    auto driver = std::make_shared<CISPDTestDouble>(
        L"DrvTestRoundTrip", std::vector<std::pair<std::wstring, std::uint32_t>>{{L"FileSize", ISATTR_UINT64}}, S_OK);
    GetISPDPool().Register(driver);
    CVQISPtr item;
    ASSERT_EQ(f.Module()->CreateIS(item), S_OK);
    CVQISImplExPtr impl;
    ASSERT_TRUE(AsISImplEx(item, impl));
    ASSERT_TRUE(SUCCEEDED(AttachISPD(*impl, driver)));
    PutISUInt64Attr(*impl, L"FileSize", 4711);
    ASSERT_EQ(f.Module()->AttachIS(f.Root(), item), S_OK);
    const ULONGLONG id = item->GetID();
    impl.reset();
    item.reset();
    f.Save();
    f.Close();
    f.Open();
    CVQISPtr back;
    EXPECT_EQ(f.Module()->GetIS(id, back), E_FAIL);
    EXPECT_FALSE(back);

    struct SEntered {
        CVQAttrInfoProviderI* provider;
        explicit SEntered(CVQAttrInfoProviderI* p) : provider(p)
        {
            GetAttrInfoProvidersMap();
            CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{provider});
        }
        ~SEntered() { CVQEvent<CAttrInfoProviderDestroyedEvt>::Fire(CAttrInfoProviderDestroyedEvt{provider}); }
    } entered(driver.get());
    f.Close();
    f.Open();
    ASSERT_EQ(f.Module()->GetIS(id, back), S_OK);
    CVQISAttributePtr size;
    ASSERT_TRUE(back->GetAttribute(L"FileSize", size));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrUInt64>(size)->GetValue(), 4711u);
}

TEST_F(ItemModule, StatisticsReportTheCache)
{
    f.MakeFolder(f.Root(), L"Disc");
    f.Save();
    std::wstring text;
    f.Module()->DumpStatistics([&](const std::wstring& part) { text += part; });
    EXPECT_EQ(text, L"\nStatistics IS module cache:\nIS count: 0\nIS limit: 1024\nHits count: 0\nMiss count: 0\n"
                    L"End of IS module cache stats.\n\n");
}

// A savepoint taken back leaves the items as they were when it began, in memory as in the file,
// also when the work was done in a savepoint inside it that was kept: nothing it deleted is
// deleted at the save, no driver row it added is named by a later item, and the items held
// across it (as windows hold them) hold their rows again. Kept, the same work is saved.
TEST(ItemModuleSavepoints, ATakenBackSavepointLeavesTheItemsAsTheyWere)
{
    struct SHeld {
        CVQISPtr disc;
        CVQISPtr sub;
    };
    const struct {
        const char* what;
        std::function<void(ItemCatalogFixture&, SHeld&)> work;
        const char* kept; // the tree when the work is kept
        bool deletesSub = false;
    } cases[] = {
        {"a subtree deleted", [](ItemCatalogFixture& f, SHeld& held) {
             EXPECT_EQ(f.Module()->DeleteIS({held.sub->GetID()}), S_OK);
         }, "My Catalog(Disc(y later))", true},
        {"an item added below a held folder", [](ItemCatalogFixture& f, SHeld& held) {
             f.MakeChild(held.disc, L"new");
         }, "My Catalog(Disc(Sub(x) y new later))"},
        {"the first item of a driver", [](ItemCatalogFixture& f, SHeld& held) {
             f.MakeChild(held.disc, L"link", L"DrvWLnk");
         }, "My Catalog(Disc(Sub(x) y link later))"},
        {"a held item renamed", [](ItemCatalogFixture&, SHeld& held) {
             SetISStringAttr(held.sub, L"SDAAls", std::wstring(L"Renamed"));
         }, "My Catalog(Disc(Renamed(x) y later))"},
    };
    using EEnd = ESavepointEnd;
    for (const auto& c : cases) {
        for (const EEnd end : {EEnd::kKept, EEnd::kTakenBack, EEnd::kTakenBackAroundAKeptOne}) {
            SCOPED_TRACE(std::string(c.what) + ", end " + std::to_string(static_cast<int>(end)));
            ItemCatalogFixture f;
            f.Create();
            SHeld held;
            held.disc = f.MakeFolder(f.Root(), L"Disc");
            held.sub = f.MakeFolder(held.disc, L"Sub");
            f.MakeChild(held.sub, L"x");
            f.MakeChild(held.disc, L"y");
            const ULONGLONG subId = held.sub->GetID();
            f.Save();

            WorkInSavepoint(f, end, [&] { c.work(f, held); });
            const bool kept = end == EEnd::kKept;

            // The held items go on as the catalogue's: the deleted one is back, the same object.
            CVQISPtr sub;
            EXPECT_EQ(f.Module()->GetIS(subId, sub), kept && c.deletesSub ? E_FAIL : S_OK);
            if (sub) {
                EXPECT_EQ(sub.get(), held.sub.get());
                EXPECT_TRUE(sub->GetFlags() & CVQISI::kFlagStored);
            }
            f.MakeChild(held.disc, L"later", L"DrvWLnk");
            const std::string expected = kept ? c.kept : "My Catalog(Disc(Sub(x) y later))";
            EXPECT_EQ(TreeText(*f.Module(), f.Root()), expected);
            f.Save();
            held = {};
            sub.reset();
            f.Close();
            f.Open();
            EXPECT_EQ(TreeText(*f.Module(), f.Root()), expected);
            SRepairProblem problem;
            EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
            f.Close();
        }
    }
}

// What listens to the item events (a window's list) hears what a savepoint taken back undid:
// an item it deleted is added again, an item it attached is deleted (taken back: the other
// modules have nothing to delete), each item it changed is changed. Kept, nothing more is told.
TEST(ItemModuleSavepoints, ATakenBackSavepointTakesBackItsEvents)
{
    struct SItems {
        ULONGLONG disc = 0, sub = 0, y = 0, made = 0;
        std::string Id(ULONGLONG id) const { return std::to_string(id); }
    };
    const struct {
        const char* what;
        std::function<ULONGLONG(ItemCatalogFixture&, const CVQISPtr& disc, const CVQISPtr& sub, const CVQISPtr& y)> work;
        std::function<std::vector<std::string>(const SItems&)> takenBack;
    } cases[] = {
        {"a subtree deleted",
         [](ItemCatalogFixture& f, const CVQISPtr&, const CVQISPtr& sub, const CVQISPtr&) {
             EXPECT_EQ(f.Module()->DeleteIS({sub->GetID()}), S_OK);
             return ULONGLONG{0};
         },
         [](const SItems& i) { return std::vector<std::string>{"added " + i.Id(i.sub), "changed " + i.Id(i.disc) + ":2"}; }},
        {"an item attached below a held folder",
         [](ItemCatalogFixture& f, const CVQISPtr& disc, const CVQISPtr&, const CVQISPtr&) {
             return f.MakeFolder(disc, L"new")->GetID();
         },
         [](const SItems& i) {
             return std::vector<std::string>{"deleted " + i.Id(i.made) + " taken back", "changed " + i.Id(i.disc) + ":2"};
         }},
        {"an item attached and deleted again",
         [](ItemCatalogFixture& f, const CVQISPtr& disc, const CVQISPtr&, const CVQISPtr&) {
             const ULONGLONG id = f.MakeFolder(disc, L"new")->GetID();
             EXPECT_EQ(f.Module()->DeleteIS({id}), S_OK);
             return id;
         },
         [](const SItems& i) { return std::vector<std::string>{"changed " + i.Id(i.disc) + ":2"}; }},
        {"a held item renamed",
         [](ItemCatalogFixture&, const CVQISPtr&, const CVQISPtr& sub, const CVQISPtr&) {
             SetISStringAttr(sub, L"SDAAls", std::wstring(L"Renamed"));
             return ULONGLONG{0};
         },
         [](const SItems& i) { return std::vector<std::string>{"changed " + i.Id(i.sub) + ":4"}; }},
        {"an item moved",
         [](ItemCatalogFixture& f, const CVQISPtr&, const CVQISPtr& sub, const CVQISPtr& y) {
             EXPECT_EQ(f.Module()->MoveIS(y, sub), S_OK);
             return ULONGLONG{0};
         },
         [](const SItems& i) {
             return std::vector<std::string>{"changed " + i.Id(i.y) + ":64 " + i.Id(i.disc) + ":2 " + i.Id(i.sub) + ":2"};
         }},
    };
    using EEnd = ESavepointEnd;
    for (const auto& c : cases) {
        for (const EEnd end : {EEnd::kKept, EEnd::kTakenBack, EEnd::kTakenBackAroundAKeptOne}) {
            SCOPED_TRACE(std::string(c.what) + ", end " + std::to_string(static_cast<int>(end)));
            ItemCatalogFixture f;
            f.Create();
            const CVQISPtr disc = f.MakeFolder(f.Root(), L"Disc");
            const CVQISPtr sub = f.MakeFolder(disc, L"Sub");
            f.MakeChild(sub, L"x");
            const CVQISPtr y = f.MakeFolder(disc, L"y");
            f.Save();
            SItems items{disc->GetID(), sub->GetID(), y->GetID(), 0};

            std::optional<CEventLog> log;
            WorkInSavepoint(f, end, [&] { items.made = c.work(f, disc, sub, y); }, [&] { log.emplace(); });
            ASSERT_TRUE(log);
            EXPECT_EQ(log->events, end == EEnd::kKept ? std::vector<std::string>{} : c.takenBack(items));
            // What the events name is what the catalogue holds now.
            if (end != EEnd::kKept) {
                EXPECT_EQ(TreeText(*f.Module(), f.Root()), "My Catalog(Disc(Sub(x) y))");
            }
        }
    }
}
