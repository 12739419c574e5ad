/*
 * Runs the catalogue's attribute search against real catalogue files. Items are created under a
 * root and announced to the search module, and text queries then show which documents the index
 * holds after a save, reopening, rollback, deletion or repair. The AttrSearch fixture supplies
 * these steps and reaches the modules through the open catalogue, so its helpers work only between
 * Create or Open and Close. ConsistencyKeeper adds a fixed set of categorised items and watches
 * what happens to them when a category is about to be deleted. Some tests also use the engine's
 * single shared instance directly.
 */
#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/CVQCatDataConsistencyKeeper.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/search/CatalogTermModifier.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQISCtgColWeak.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/model/CCategoriesTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"

#include "core/resources/VQResources.h"

#include <gtest/gtest.h>


namespace {

using Ids = std::vector<std::uint64_t>;

// A file driver whose items carry a size: an attribute outside the index document.
constexpr const wchar_t* kSizedFileDriver = L"DrvTestSizedFile";

CVQISPDPtr SizedFileDriver()
{
    // The static is initialised once, so the driver is registered in the pool a single time
    // however many tests construct the fixture, and later calls return the same object.
    static const CVQISPDPtr driver = [] {
        auto made = std::make_shared<CISPDTestDouble>(
            kSizedFileDriver, std::vector<std::pair<std::wstring, std::uint32_t>>{{L"FileSize", ISATTR_UINT64}});
        GetISPDPool().Register(made);
        return made;
    }();
    return driver;
}

// Holds one catalogue per test. The modules are fetched from it again at each use, so no module
// pointer is kept across a Close and Open.
class AttrSearch : public ::testing::Test, public ItemCatalogFixture {
protected:
    // Every module real.
    AttrSearch() : ItemCatalogFixture(std::vector<GUID>{}) { SizedFileDriver(); }
    // Closing here also covers a test that an ASSERT ended early, and it happens before the base
    // class destructors run.
    ~AttrSearch() override { Close(); }
    static void SetUpTestSuite()
    {
        // Set once for the suite and emptied again in TearDownTestSuite. A derived fixture is a
        // suite of its own and goes through both again.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Null when no catalogue is open, when the module is not loaded or when it has another type.
    // Find and Scanned use the result unchecked, so a test must have an open catalogue before
    // calling them.
    std::shared_ptr<CVQCatModuleISSearchImpl> SearchModule() const
    {
        CVQCatModulePtr module;
        if (!Catalog() || !Catalog()->GetModule(GUID_CM_ISAttrSrch, &module))
            return nullptr;
        return std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module);
    }
    CVQCatModuleISCtgPtr Categories() const { return Catalog()->GetCategoriesModule(); }
    // Adds the category directly below the root category. A failure is reported but does not stop
    // the test, so the caller then receives a null pointer.
    CVQISCategoryPtr MakeCategory(const std::wstring& name)
    {
        auto categories = Categories();
        auto made = categories->AddCategory(name, categories->GetRoot());
        EXPECT_TRUE(made) << qbwin::WideToUtf8(name);
        return made;
    }
    Ids Find(const std::wstring& text, HRESULT expected = S_OK) const
    {
        // Starts with an id no test expects, so a search that leaves the list untouched cannot
        // pass for one that found nothing.
        Ids ids{999999};
        // The HRESULT is checked here and the ids by the caller. Callers compare vectors, so the
        // order of the hits and any duplicates count too.
        EXPECT_EQ(SearchModule()->Search(fttest::TextQuery(text), MakeCategoryTermModifier(*Catalog()), ids), expected)
            << qbwin::WideToUtf8(text);
        return ids;
    }
    // The scan's announcement of a new item: its document is added.
    void Scanned(const CVQISPtr& item) { EXPECT_EQ(SearchModule()->OnISScanned(item, nullptr, nullptr), S_OK); }
    // MakeChild alone leaves the item without a document until an indexed attribute changes. Tests
    // that need an unindexed item call MakeChild directly.
    CVQISPtr ScannedChild(const CVQISPtr& parent, const std::wstring& name)
    {
        CVQISPtr item = MakeChild(parent, name);
        Scanned(item);
        return item;
    }
    // Fetches the present set, extends it and hands it back whole, so two calls leave an item with
    // both categories. A failed ASSERT leaves only this helper, not the calling test.
    void AddCategory(const CVQISPtr& item, const CVQISCategoryPtr& category)
    {
        CISCtgIconHelper helper(item);
        auto categories = helper.GetCategories();
        ASSERT_TRUE(categories->Add(category));
        helper.SetCategories(*categories);
    }
    // Lists the names in the order the set yields them, which matters because callers compare
    // whole vectors.
    std::vector<std::wstring> CategoryNames(const CVQISPtr& item)
    {
        std::vector<std::wstring> names;
        auto categories = CISCtgIconHelper(item).GetCategories();
        for (CVQISCategoryPtr c; categories->Next(c);)
            names.push_back(c->GetText());
        return names;
    }
};

using Names = std::vector<std::wstring>;

TEST_F(AttrSearch, FindsItemsByAliasPrefixDescriptionAndCategoryAcrossSaveAndOpen)
{
    Create();
    // The three base modules, all real.
    ASSERT_TRUE(SearchModule());
    ASSERT_TRUE(Module());
    ASSERT_TRUE(Categories());
    auto music = MakeCategory(L"Music");
    auto holiday = ScannedChild(Root(), L"holiday.jpg");
    auto photo = ScannedChild(Root(), L"img_1234.jpg");
    auto song = MakeChild(Root(), L"song.mp3");
    SetISStringAttr(song, L"SDADesc", L"recorded at the beach"); // indexed by the change alone
    // The song gets the category before the photo, yet the query for it below expects the photo
    // first: hits come in the order the items were created, not the order they were categorised.
    AddCategory(song, music);
    AddCategory(photo, music);

    // The same queries run at three stages, and the trace names the stage in which one fails.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Find(L"hol"), Ids{holiday->GetID()});
        EXPECT_EQ(Find(L"img"), Ids{photo->GetID()});
        EXPECT_EQ(Find(L"img_1234.jpg"), Ids{photo->GetID()});
        // The digits stand after an underscore, so this hit shows that a later part of a name can
        // be found, not just its beginning.
        EXPECT_EQ(Find(L"1234"), Ids{photo->GetID()});
        EXPECT_EQ(Find(L"beach"), Ids{song->GetID()});
        EXPECT_EQ(Find(L"ctg:Music"), (Ids{photo->GetID(), song->GetID()}));
        // Both items carry the category but only one has the word "song", so AND narrows two hits
        // to one. The lower-case name shows that case does not matter.
        EXPECT_EQ(Find(L"ctg:music AND song"), Ids{song->GetID()});
        EXPECT_EQ(Find(L"nothinglikethis"), Ids{});
    };
    check("open since creation");
    Save();
    check("after save");
    // The index was closed and opened again by the save: its item ids were kept.
    EXPECT_EQ(CVQSearchEngine::Instance().GetIdCacheDocumentsRead(RKIdx::IDX_KIND_ATTR_SEARCH), 0u);
    // From here on the answers must come from what the save stored, since the open catalogue is
    // gone.
    Close();
    Open();
    check("after reopening");
}

TEST_F(AttrSearch, AnIndexNeverWrittenFindsNothing)
{
    Create();
    // Find expects S_OK by default, so an index without documents must count as a search with no
    // hits, not as a failure.
    EXPECT_EQ(Find(L"anything"), Ids{});
}

TEST_F(AttrSearch, RolledBackTransactionLeavesTheIndexWithoutItsItems)
{
    Create();
    auto kept = ScannedChild(Root(), L"kept.txt");
    // Saved before the transaction begins, so the rollback has a stored state to return to that
    // contains kept.txt but not dropped.txt.
    Save();
    std::shared_ptr<CVQCatalogTransactionContext> scan;
    ASSERT_EQ(Catalog()->BeginTransaction(L"CNTX_ScanIS", scan), S_OK);
    auto dropped = ScannedChild(Root(), L"dropped.txt");
    // Inside the transaction the new document can already be found. This proves there is something
    // for the rollback to remove.
    EXPECT_EQ(Find(L"dropped"), Ids{dropped->GetID()});
    ASSERT_EQ(scan->Rollback(), S_OK);

    // Written before any search: the index's next segment takes the name the dropped one had.
    auto later = ScannedChild(Root(), L"later.txt");
    EXPECT_EQ(Find(L"dropped"), Ids{});
    EXPECT_EQ(Find(L"kept"), Ids{kept->GetID()});
    EXPECT_EQ(Find(L"later OR kept"), (Ids{kept->GetID(), later->GetID()}));
}

// An item deleted or renamed in a savepoint taken back is found as before: the index goes back
// with the file, also after the save and after reopening.
TEST_F(AttrSearch, ASavepointTakenBackLeavesTheDocumentsOfItsItemsAsTheyWere)
{
    Create();
    auto deleted = ScannedChild(Root(), L"deleted.txt");
    auto renamed = ScannedChild(Root(), L"renamed.txt");
    Save();
    TakeBack([&] {
        ASSERT_EQ(Module()->DeleteIS({deleted->GetID()}), S_OK);
        SetISAlias(renamed, L"other.txt");
        // Checked inside the savepoint to show that the deletion and the renaming did reach the
        // index. Otherwise the checks after taking it back could pass with nothing undone.
        EXPECT_EQ(Find(L"deleted OR renamed"), Ids{});
        EXPECT_EQ(Find(L"other"), Ids{renamed->GetID()});
    });
    CheckTakenBackSavedAndReopened([&] {
        EXPECT_EQ(Find(L"deleted"), Ids{deleted->GetID()});
        EXPECT_EQ(Find(L"renamed"), Ids{renamed->GetID()});
        EXPECT_EQ(Find(L"other"), Ids{});
    });
}

TEST_F(AttrSearch, IndexedAttributeChangesReindexOthersDoNot)
{
    Create();
    CVQISPtr item;
    // Built by hand because the driver, the name and the size must be in place before the item is
    // attached, which MakeChild leaves no room for.
    ASSERT_EQ(Module()->CreateIS(item), S_OK);
    CVQISImplExPtr impl;
    ASSERT_TRUE(AsISImplEx(item, impl));
    ASSERT_EQ(AttachISPD(*impl, SizedFileDriver()), S_OK);
    PutISStringAttr(*impl, L"SDAAls", L"alpha.txt");
    PutISUInt64Attr(*impl, L"FileSize", 10);
    ASSERT_EQ(Module()->AttachIS(Root(), item), S_OK);
    Scanned(item);

    SetISAlias(item, L"beta.txt");
    EXPECT_EQ(Find(L"beta"), Ids{item->GetID()});
    EXPECT_EQ(Find(L"alpha"), Ids{});

    // Without its document, a size change must not bring it back; a description change does.
    ASSERT_EQ(SearchModule()->ClearISData(item->GetID()), S_OK);
    // The size really changes, from 10 to 20, so the missing hit cannot be put down to an
    // assignment of the same value.
    auto size = std::make_shared<CVQISAttrUInt64>(L"FileSize");
    size->SetValue(20);
    ASSERT_TRUE(item->SetAttribute(size));
    EXPECT_EQ(Find(L"beta"), Ids{});
    SetISStringAttr(item, L"SDADesc", L"second");
    // Only the description was set, yet the name is found again: reindexing writes the whole
    // document from the item, not just the changed attribute.
    EXPECT_EQ(Find(L"beta"), Ids{item->GetID()});

    // The catalogue's root entry is never indexed.
    SetISStringAttr(Root(), L"SDADesc", L"rootword");
    EXPECT_EQ(Find(L"rootword"), Ids{});
}

TEST_F(AttrSearch, DeletedItemsLoseTheirDocuments)
{
    Create();
    auto first = ScannedChild(Root(), L"first.txt");
    auto second = MakeChild(Root(), L"second.txt"); // never indexed
    auto third = ScannedChild(Root(), L"third.txt");
    auto other = ScannedChild(Root(), L"other.txt");
    // The item without a document stands between two that have one, so a missing document must not
    // end the removal early and leave the third behind.
    ASSERT_EQ(Module()->DeleteIS({first->GetID(), second->GetID(), third->GetID()}), S_OK);
    EXPECT_EQ(Find(L"first OR second OR third OR other"), Ids{other->GetID()});
    Save();
    EXPECT_EQ(Find(L"first OR third OR other"), Ids{other->GetID()});
}

TEST_F(AttrSearch, ClearDataAnswersWhetherTheItemHadADocument)
{
    Create();
    auto indexed = ScannedChild(Root(), L"indexed.txt");
    EXPECT_EQ(SearchModule()->ClearISData(indexed->GetID()), S_OK);
    // The first call removed the document, so the second finds none and answers S_FALSE. An id
    // that belongs to no item gets the same answer, not an error.
    EXPECT_EQ(SearchModule()->ClearISData(indexed->GetID()), S_FALSE);
    EXPECT_EQ(SearchModule()->ClearISData(987654), S_FALSE);
    EXPECT_EQ(Find(L"indexed"), Ids{});
}

TEST_F(AttrSearch, AnswersItsInterfaces)
{
    Create();
    auto module = SearchModule();
    const std::pair<GUID, bool> table[] = {
        {IID_CVQCatModuleISSearchI, true}, {IID_CVQCatModuleISSearchI_Old, true}, {IID_CVQCatModuleRepairI, true},
        {IID_CVQCatModuleClearDataI, true}, {IID_CVQCatEventsISScanI, true},      {IID_CVQCatModuleISI, false},
    };
    for (const auto& [iid, answered] : table) {
        std::shared_ptr<void> out;
        EXPECT_EQ(module->QueryInterface(iid, out), answered) << qbwin::WideToUtf8(qbwin::GuidToString(iid));
        // The out pointer must be set exactly when the answer is true, so a refused interface
        // leaves it null.
        EXPECT_EQ(static_cast<bool>(out), answered);
    }
    std::shared_ptr<CVQCatModuleInfoI> info;
    module->GetModuleInfo(info);
    EXPECT_EQ(info->GetModuleGUID(), GUID_CM_ISAttrSrch);
    EXPECT_EQ(info->GetVersion(), 0x0100);
    EXPECT_FALSE(module->IsModified());
}

TEST_F(AttrSearch, RepairRebuildsTheIndexFromEveryRoot)
{
    Create();
    auto disc = ScannedChild(Root(), L"disc.txt");
    ULONGLONG bookmarksId = 0;
    // Makes a second root beside the discs root. A repair that walked only the discs root would
    // miss marked.txt below.
    ASSERT_EQ(Module()->CreateRootIS(3, {L"Bookmark folders", L""}, L"Bookmark Folders", 0, &bookmarksId), S_OK);
    CVQISPtr bookmarks;
    ASSERT_EQ(Module()->GetIS(bookmarksId, bookmarks), S_OK);
    auto marked = MakeChild(bookmarks, L"marked.txt"); // never indexed before the repair
    ASSERT_EQ(SearchModule()->ClearISData(disc->GetID()), S_OK);
    SRepairProblem problem;
    // Two items lack a document here and the check still answers S_FALSE: it does not count
    // missing documents as a problem, only hits whose item is gone.
    EXPECT_EQ(SearchModule()->CheckModule(problem), S_FALSE);

    ASSERT_EQ(SearchModule()->Repair(Catalog(), nullptr), S_OK);
    EXPECT_EQ(Find(L"disc OR marked"), (Ids{disc->GetID(), marked->GetID()}));
    // A repair has one step for each item in the catalogue, so the step count must equal the item
    // count.
    DWORD steps = 0;
    ASSERT_EQ(SearchModule()->GetRepairStepCount(Catalog(), steps), S_OK);
    DWORD count = 0;
    ASSERT_EQ(Module()->GetISCount(count), S_OK);
    EXPECT_EQ(steps, count);
}

TEST_F(AttrSearch, HitsOfItemsNoLongerInTheCatalogueAreFoundAndTheQuickRepairDropsThem)
{
    Create();
    auto kept = ScannedChild(Root(), L"kept.txt");
    auto lost = ScannedChild(Root(), L"lost.txt");
    auto folder = MakeFolder(Root(), L"folder");
    Scanned(folder);
    auto inside = ScannedChild(folder, L"inside.txt");
    // The file is edited from outside next, so the documents must be stored and the catalogue
    // closed first.
    Save();
    Close();
    // The rows are gone but the index still names them (a file damaged or edited elsewhere).
    ExecuteOnFile("delete from tblISData where ID_IS in (" + std::to_string(lost->GetID()) + "," +
                  std::to_string(inside->GetID()) + ")");
    Open();
    // The search answers from the index alone and does not look up the rows, so the two removed
    // items still appear as hits.
    EXPECT_EQ(Find(L"kept OR lost OR inside"), (Ids{kept->GetID(), lost->GetID(), inside->GetID()}));
    SRepairProblem problem;
    ASSERT_EQ(SearchModule()->CheckModule(problem), S_OK);
    EXPECT_EQ(problem.module, GUID_CM_ISAttrSrch);
    // The two are lost.txt and inside.txt. The leading blank in the pattern keeps a number such as
    // 12 from matching.
    EXPECT_NE(problem.text.find(L" 2 items"), std::wstring::npos) << qbwin::WideToUtf8(problem.text);

    ASSERT_EQ(SearchModule()->RepairOrphans(0), S_OK);
    // Only the documents without an item go. The folder keeps its own, although the item inside it
    // has lost its row.
    EXPECT_EQ(Find(L"kept OR lost OR inside OR folder"), (Ids{kept->GetID(), folder->GetID()}));
    EXPECT_EQ(SearchModule()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
    // Saving and reopening shows that the removal was stored and not just made in the open index.
    Save();
    Close();
    Open();
    EXPECT_EQ(Find(L"kept OR lost OR inside"), Ids{kept->GetID()});
}

// A check that compared the index with the saved rows alone would report this item as lost,
// because its document exists before its row does.
TEST_F(AttrSearch, AnUnsavedNewItemIsNoHitWithoutAnItem)
{
    Create();
    ScannedChild(Root(), L"fresh.txt"); // in the index, not yet a row
    SRepairProblem problem;
    EXPECT_EQ(SearchModule()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
}

TEST_F(AttrSearch, AnItemFoundInTwoIndexesIsReturnedOnce)
{
    Create();
    auto item = ScannedChild(Root(), L"twice.txt");
    // Opens a second index of another kind beside the attribute index and gives it a document with
    // the same item id. Plain joining of both results would return that id twice.
    auto notes = fttest::OpenTableStorage();
    auto& engine = CVQSearchEngine::Instance();
    ASSERT_EQ(engine.OpenIndex(Module(), {notes.storage, std::make_shared<RKIdx::CCLSearchResFieldsConvISImpl>(),
                                          RKIdx::IDX_KIND_NOTES, false, 0, nullptr, {}}),
              S_OK);
    EXPECT_EQ(engine.AddDocument({}, RKIdx::IDX_KIND_NOTES, fttest::ItemDoc(item->GetID(), L"twice")), S_OK);
    EXPECT_EQ(Find(L"twice"), Ids{item->GetID()});
    // The engine outlives the test, so an index left open would still be there for later ones. The
    // two checks above are EXPECTs, so a failure in them does not skip this call.
    engine.CloseIndex({}, RKIdx::IDX_KIND_NOTES);
}

TEST_F(AttrSearch, AShortPrefixOfManyNamesAnswers)
{
    Create();
    auto& engine = CVQSearchEngine::Instance();
    // The documents go straight into the engine without catalogue items, with ids from 100000 to
    // 100000 + 10000 - 1 = 109999. One three-letter prefix has to match all 10000 names, and the
    // hits must keep the id order.
    constexpr std::uint64_t kCount = 10000;
    for (std::uint64_t i = 0; i < kCount; ++i)
        ASSERT_EQ(engine.AddDocument({}, RKIdx::IDX_KIND_ATTR_SEARCH,
                                     fttest::ItemDoc(100000 + i, L"abc" + std::to_wstring(i) + L".txt")),
                  S_OK);
    const Ids found = Find(L"abc");
    ASSERT_EQ(found.size(), kCount);
    EXPECT_EQ(found.front(), 100000u);
    EXPECT_EQ(found.back(), 100000 + kCount - 1);
}

// Starts each test with a in Music and Jazz, b in Music only and c in Jazz only. Deleting Music
// must therefore shorten one set, empty another and leave the third alone.
class ConsistencyKeeper : public AttrSearch {
protected:
    void SetUp() override
    {
        Create();
        music = MakeCategory(L"Music");
        jazz = MakeCategory(L"Jazz");
        a = ScannedChild(Root(), L"a.mp3");
        b = ScannedChild(Root(), L"b.mp3");
        c = ScannedChild(Root(), L"c.mp3");
        AddCategory(a, music);
        AddCategory(a, jazz);
        AddCategory(b, music);
        AddCategory(c, jazz);
    }

    CVQISCategoryPtr music, jazz;
    CVQISPtr a, b, c;
};

TEST_F(ConsistencyKeeper, EveryItemOfTheCategoryLosesIt)
{
    ASSERT_TRUE(Categories()->DeleteCategory(music));
    EXPECT_EQ(CategoryNames(a), Names{L"Jazz"});
    EXPECT_EQ(CategoryNames(b), Names{});
    EXPECT_EQ(CategoryNames(c), Names{L"Jazz"});
    EXPECT_EQ(Find(L"ctg:Music"), Ids{});
    EXPECT_EQ(Find(L"ctg:Jazz"), (Ids{a->GetID(), c->GetID()}));
    Save();
    Close();
    Open();
    EXPECT_EQ(Find(L"ctg:Jazz"), (Ids{a->GetID(), c->GetID()}));
    CVQISPtr reloaded;
    // Loads b from the reopened file, which shows that the emptied set was saved and not just
    // changed in the object held by the fixture.
    ASSERT_EQ(Module()->GetIS(b->GetID(), reloaded), S_OK);
    EXPECT_EQ(CategoryNames(reloaded), Names{});
}

TEST_F(ConsistencyKeeper, IgnoresAnotherCatalogue)
{
    auto elsewhere = std::make_shared<qbtest::CCategoriesDouble>();
    // The category is the real one and only the collection sent with it is foreign. The event must
    // therefore be judged by its collection, and ignoring it still counts as success.
    EXPECT_TRUE(CVQEvent<CCtgBeforeDeletedEvt>::Fire({music, elsewhere}));
    EXPECT_EQ(CategoryNames(a), (Names{L"Music", L"Jazz"}));
    EXPECT_EQ(CategoryNames(b), Names{L"Music"});
}

TEST_F(ConsistencyKeeper, AFailedSearchWalksEveryItem)
{
    // With its index closed the search has nothing to answer from.
    ASSERT_EQ(SearchModule()->Detach(), S_OK);
    // Fired directly, so the category itself stays and only the reaction to the event is tested.
    // True is expected because walking the items fully replaces the failed search.
    EXPECT_TRUE(CVQEvent<CCtgBeforeDeletedEvt>::Fire({music, Categories()}));
    EXPECT_EQ(CategoryNames(a), Names{L"Jazz"});
    EXPECT_EQ(CategoryNames(b), Names{});
    EXPECT_EQ(CategoryNames(c), Names{L"Jazz"});
    // Attached again so that the fixture closes a catalogue whose modules are all in place.
    ASSERT_EQ(SearchModule()->Attach(Catalog()), S_OK);
}

TEST_F(ConsistencyKeeper, AFailingItemIsLoggedAndTheOthersStillLoseIt)
{
    // The index still names an item deleted while the index was closed: loading it fails.
    auto gone = ScannedChild(Root(), L"gone.mp3");
    AddCategory(gone, music);
    // Detached before the deletion, so the module cannot drop the document of the deleted item.
    // Once attached again, it still returns the stale id.
    ASSERT_EQ(SearchModule()->Detach(), S_OK);
    ASSERT_EQ(Module()->DeleteIS({gone->GetID()}), S_OK);
    ASSERT_EQ(SearchModule()->Attach(Catalog()), S_OK);
    ASSERT_EQ(Find(L"ctg:Music"), (Ids{a->GetID(), b->GetID(), gone->GetID()}));

    // One item could not be loaded, so the event as a whole answers false, but the items that
    // could be loaded have lost the category all the same.
    EXPECT_FALSE(CVQEvent<CCtgBeforeDeletedEvt>::Fire({music, Categories()}));
    EXPECT_EQ(CategoryNames(a), Names{L"Jazz"});
    EXPECT_EQ(CategoryNames(b), Names{});
}

// Builds the catalogue by hand, because the usual creation would load the attribute search module
// as well. Only the item and category modules are loaded, and the root entry has to be made
// explicitly.
TEST(ConsistencyKeeperAlone, WithoutTheAttributeSearchModuleItAnswersFalse)
{
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    ItemCatalogFixture files(std::vector<GUID>{});
    CVQCatalogPtr catalog;
    ASSERT_EQ(CVQCatalog::CreateCatalogFile(files.Path(), catalog), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISBase), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISCtg), S_OK);
    auto items = catalog->GetISModule();
    ASSERT_EQ(items->CreateRootIS(1, {L"Discs collection", L""}, L"My Catalog", 103, nullptr), S_OK);
    CVQISPtr root;
    ASSERT_EQ(items->GetRootIS(1, root), S_OK);
    auto categories = catalog->GetCategoriesModule();
    auto category = categories->AddCategory(L"Music", categories->GetRoot());
    ASSERT_TRUE(category);
    {
        CISCtgIconHelper helper(root);
        auto carried = helper.GetCategories();
        carried->Add(category);
        helper.SetCategories(*carried);
    }

    // Without the module there is no walk over the items either, unlike after a failed search: the
    // answer is false and the root keeps its category.
    EXPECT_FALSE(CVQEvent<CCtgBeforeDeletedEvt>::Fire({category, categories}));
    EXPECT_EQ(CISCtgIconHelper(root).GetCategories()->GetCount(), 1u);
    catalog->Close();
    catalog.reset();
    // This test belongs to no fixture that resets the folder, so it does so itself.
    SetRCDllFolder(L"");
}

} // namespace
