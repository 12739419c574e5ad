/*
 * Runs the item cursors, tree walkers and filters over a small in-memory tree and compares what
 * they yield, in order, with expected names. The fixture builds the tree anew for each test and
 * attaches drivers to its items, whose names and container flags the filters judge by. Drain and
 * Walk run a cursor or walker to its end and hand the items to Names, which joins their path parts
 * into one string, so a single comparison covers both content and order. A counting cursor placed
 * between a key-set cursor and its source shows when the source is asked.
 */
#include "model/cursors/CVQISCursorColImpl.h"
#include "model/cursors/CVQISCursorFltWrapImpl.h"
#include "model/cursors/CVQISCursorIDArrayImpl.h"
#include "model/cursors/CVQISCursorKeySetImpl.h"
#include "model/cursors/CVQISCursorSingleISImpl.h"
#include "model/cursors/CVQISCursorWlkImpl.h"
#include "model/filters/CVQISFilterActualFilesImpl.h"
#include "model/filters/CVQISFilterCompositeImpl.h"
#include "model/filters/CVQISFilterDrvNameImpl.h"
#include "model/filters/CVQISFilterFoldingTypeImpl.h"
#include "model/filters/CVQISFilterNullImpl.h"
#include "model/walkers/CVQHorISTreeWalkerDiscEntriesImpl.h"

#include "model/helpers/ISNameHelpers.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "model/vfolders/CVQISPDVFImpl.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include <gtest/gtest.h>

namespace {

// Counts the source calls of a key-set cursor.
class CCountingCursor : public CVQISCursorI {
public:
    explicit CCountingCursor(CVQISCursorPtr inner) : m_inner(std::move(inner)) {}
    LONG GetKind() const override { return m_inner->GetKind(); }
    // The comma expression counts the call first and then returns the inner cursor's answer, so a
    // failed move counts too. Moves are what is counted; GetCurrent and the position queries pass
    // through without a trace.
    HRESULT MoveNext() override { return ++calls, m_inner->MoveNext(); }
    HRESULT GetCurrent(CVQISPtr& item) override { return m_inner->GetCurrent(item); }
    bool IsEOF() const override { return m_inner->IsEOF(); }
    bool IsBOF() const override { return m_inner->IsBOF(); }
    HRESULT MoveFirst() override { return ++calls, m_inner->MoveFirst(); }
    int calls = 0;

private:
    CVQISCursorPtr m_inner;
};

// gtest constructs a new fixture object for each test, so a test may damage child ids, set origins
// or mark ids as failing without affecting the next one. The registrations in SetUpTestSuite are
// shared instead and run once, before the first test.
class ISCursorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInfOriginFactories();
        RegisterTestAccessors();
    }

    // A folder "F" below the root with the files "a" and "b" and the subfolder "S" holding
    // the file "c".
    ISCursorsTest()
    {
        // The order of these calls is the child order the expected strings rely on: a, b and then
        // S below F.
        folder = AddItem(root, L"F", dirDriver, L"AccFS");
        a = AddItem(folder, L"a", fileDriver);
        b = AddItem(folder, L"b", fileDriver);
        sub = AddItem(folder, L"S", dirDriver);
        c = AddItem(sub, L"c", fileDriver);
    }

    // A null parent means parent id 0, and a null driver leaves the item without one. The item is
    // created first because a driver can be attached to an existing item only.
    CVQISImplExPtr AddItem(const CVQISImplExPtr& parent, const std::wstring& name, const CVQISPDPtr& driver,
                           const wchar_t* accCode = nullptr)
    {
        CVQISImplExPtr item = tree.Add(parent ? parent->GetID() : 0, name, accCode);
        if (driver)
            item->AddISPD(driver);
        return item;
    }

    // The comma goes in front of an item once there is text already, so one item gives its bare
    // name and an empty list gives an empty string. An item with an empty path part at the front
    // would leave no trace, which is why the items built here have names.
    static std::wstring Names(const std::vector<CVQISPtr>& items)
    {
        std::wstring names;
        for (const CVQISPtr& item : items)
            names += (names.empty() ? L"" : L",") + GetISPathPart(item);
        return names;
    }

    // Every item of a cursor from MoveFirst on, and the answer that ended it.
    static std::wstring Drain(CVQISCursorI& cursor, HRESULT* end = nullptr)
    {
        std::vector<CVQISPtr> items;
        // The loop has no condition of its own: a failed HRESULT is its one way out. The normal
        // end, kISCursorEnd, is a failure code as well, so a caller that must tell the end from an
        // error passes end and looks at the code.
        for (HRESULT hr = cursor.MoveFirst(); ; hr = cursor.MoveNext()) {
            if (FAILED(hr)) {
                if (end)
                    *end = hr;
                break;
            }
            CVQISPtr item;
            EXPECT_EQ(cursor.GetCurrent(item), S_OK);
            items.push_back(item);
        }
        return Names(items);
    }

    // Start puts the walker at a new beginning, so one walker can serve several walks in a row. A
    // null pointer from GetNext is the end mark, and it has to stay null when asked again.
    static std::wstring Walk(CVQHorISTreeWalkerImpl& walker, const CVQISPtr& start, bool skipStart)
    {
        walker.Start(start, skipStart);
        std::vector<CVQISPtr> items;
        while (CVQISPtr item = walker.GetNext())
            items.push_back(item);
        EXPECT_FALSE(walker.GetNext()) << "the end stays the end";
        return Names(items);
    }

    // Members are initialised in the order they are declared. The tree has to come before root,
    // whose initialiser adds to it, and the drivers are ready by the time the constructor body
    // attaches them.
    CISTreeTestBuilder tree;
    std::shared_ptr<CISPDTestDouble> dirDriver = MakeDriver(L"DrvFSDir", true, kISPDLevelStorage);
    std::shared_ptr<CISPDTestDouble> fileDriver = MakeDriver(L"DrvFSFile", false, kISPDLevelStorage);
    std::shared_ptr<CISPDTestDouble> archiveDriver = MakeDriver(L"Drv7Z", true, kISPDLevelContent);
    CVQISImplExPtr root = tree.Add(0, L"root");
    CVQISImplExPtr folder, a, b, sub, c;

private:
    static std::shared_ptr<CISPDTestDouble> MakeDriver(const wchar_t* name, bool container, LONG level)
    {
        // Container flag and level are set after construction and the driver is then shared by the
        // items it is attached to, so changing it in a test changes the answer for all of them.
        auto driver = std::make_shared<CISPDTestDouble>(name, std::vector<std::pair<std::wstring, std::uint32_t>>{});
        driver->container = container;
        driver->level = level;
        return driver;
    }
};

TEST_F(ISCursorsTest, FiltersAcceptWhatTheyAreFor)
{
    auto virtualFolder = AddItem(root, L"V", std::make_shared<CVQISPDVFImpl>());
    auto archive = AddItem(folder, L"x.7z", fileDriver);
    // The archive now carries two drivers, a plain file at storage level and a container at
    // content level. The container filter therefore accepts it and the non-container filter
    // rejects it, while the name filter still finds DrvFSFile on it.
    archive->AddISPD(archiveDriver);

    auto vfOnly = std::make_shared<CVQISFilterDrvNameImpl>();
    vfOnly->AddName(L"DrvVD");
    auto fsOnly = std::make_shared<CVQISFilterDrvNameImpl>();
    fsOnly->AddName(L"Nothing");
    fsOnly->AddName(L"DrvFSFile");
    auto none = std::make_shared<CVQISFilterDrvNameImpl>();
    // Composites without any filter differ by mode: with nothing to object, "all" accepts each
    // item, and with nothing to agree, "any" rejects each item.
    auto all = std::make_shared<CVQISFilterCompositeImpl>(CVQISFilterCompositeImpl::kModeAll);
    auto any = std::make_shared<CVQISFilterCompositeImpl>(CVQISFilterCompositeImpl::kModeAny);
    // The modes 1 and 7 are passed as plain numbers, and the table shows how they combine. For the
    // folder, DrvVD says no and the container filter says yes: mode 1 answers false, so both must
    // agree. For the file, DrvVD says no and the second filter yes: mode 7 answers true, so one is
    // enough.
    auto allOf = std::make_shared<CVQISFilterCompositeImpl>(1);
    allOf->AddFilter(vfOnly);
    allOf->AddFilter(std::make_shared<CVQISFilterFoldingTypeImpl>(true));
    auto anyOf = std::make_shared<CVQISFilterCompositeImpl>(7);
    anyOf->AddFilter(vfOnly);
    anyOf->AddFilter(fsOnly);

    struct Case {
        const char* filter;
        CVQISFilterPtr object;
        std::vector<bool> answers; // folder, file, archive, virtual folder
    } cases[] = {
        {"null", std::make_shared<CVQISFilterNullImpl>(), {true, true, true, true}},
        {"containers", std::make_shared<CVQISFilterFoldingTypeImpl>(true), {true, false, true, true}},
        {"non-containers", std::make_shared<CVQISFilterFoldingTypeImpl>(false), {false, true, false, false}},
        {"DrvVD", vfOnly, {false, false, false, true}},
        {"second name", fsOnly, {false, true, true, false}},
        {"no names", none, {false, false, false, false}},
        {"empty all", all, {true, true, true, true}},
        {"empty any", any, {false, false, false, false}},
        {"all of", allOf, {false, false, false, true}},
        {"any of", anyOf, {false, true, true, true}},
        {"actual files", std::make_shared<CVQISFilterActualFilesImpl>(), {true, true, true, false}},
    };
    // The order must match the columns of the answers above, since both are read with the same
    // index.
    const CVQISPtr items[] = {folder, a, archive, virtualFolder};
    for (const Case& c : cases)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(c.object->Accept(items[i]), c.answers[i]) << c.filter << " item " << i;
}

TEST_F(ISCursorsTest, WalkersGoLevelByLevel)
{
    CVQHorISTreeWalkerImpl walker;
    // With skipStart false the start item comes first. With true it alone is left out and its
    // descendants still follow, so a leaf yields nothing at all.
    EXPECT_EQ(Walk(walker, folder, false), L"F,a,b,S,c");
    EXPECT_EQ(Walk(walker, folder, true), L"a,b,S,c");
    EXPECT_EQ(Walk(walker, c, true), L"");
    EXPECT_EQ(Walk(walker, root, true), L"F,a,b,S,c");

    // Disc entries: the scanned discs and virtual folders of every level, nothing inside a disc.
    auto vf = AddItem(root, L"Archive box", std::make_shared<CVQISPDVFImpl>());
    // The disc lies inside a virtual folder, so the walker has to go through that folder to reach
    // it. The file put into the disc must not show up.
    auto disc = AddItem(vf, L"DISC1", dirDriver);
    tree.SetOrigin(disc, CVQInfOriginFSImpl(1, 5, L"/media/DISC1/", L"DISC1"));
    AddItem(disc, L"inside", fileDriver);
    // The origin turns F into a scanned disc: it is listed itself, but a, b, S and c below it no
    // longer are. DISC1 comes last because it is one level deeper than F and Archive box.
    tree.SetOrigin(folder, CVQInfOriginFSImpl(2, 3, L"/data/F/", L"DATA"));
    CVQHorISTreeWalkerDiscEntriesImpl discs;
    EXPECT_EQ(Walk(discs, root, true), L"F,Archive box,DISC1");
}

TEST_F(ISCursorsTest, ACycleInChildIdsEndsTheWalk)
{
    // Damage: the subfolder lists the folder above it as a child.
    ISIDArray ids = sub->GetChildIDs();
    // Two kinds of loop are made at once: S lists its own parent F, and S lists itself.
    // GetChildIDs is read into a local array, so the damage takes effect with SetChildIDs. A walk
    // has to give each item once and then end.
    ids.push_back(folder->GetID());
    ids.push_back(sub->GetID());
    sub->SetChildIDs(ids);
    CVQHorISTreeWalkerImpl walker;
    EXPECT_EQ(Walk(walker, folder, false), L"F,a,b,S,c");
    CVQISCursorWlkImpl cursor(root, true);
    EXPECT_EQ(Drain(cursor), L"F,a,b,S,c");
}

TEST_F(ISCursorsTest, IdArrayAndSingleItemCursors)
{
    CVQISCursorIDArrayImpl empty(ISIDArray{}, tree.module);
    EXPECT_TRUE(empty.IsEmpty());
    // An empty id array answers E_UNEXPECTED to both moves, which differs from kISCursorEnd, the
    // answer for running past the last item.
    EXPECT_EQ(empty.MoveFirst(), E_UNEXPECTED);
    EXPECT_EQ(empty.MoveNext(), E_UNEXPECTED);

    auto ids = std::make_shared<ISIDArray>(ISIDArray{a->GetID(), b->GetID()});
    CVQISCursorIDArrayImpl two(ids, tree.module);
    ids.reset(); // the cursor shares the array: it stays valid
    EXPECT_EQ(two.GetKind(), 2);
    EXPECT_TRUE(two.IsBOF());
    CVQISPtr item;
    // A new cursor stands before its first item, so GetCurrent fails until a move has succeeded.
    // The first MoveNext lands on the first item and does not skip it.
    EXPECT_EQ(two.GetCurrent(item), E_UNEXPECTED);
    EXPECT_EQ(two.MoveNext(), S_OK);
    ASSERT_EQ(two.GetCurrent(item), S_OK);
    EXPECT_EQ(item, a);
    EXPECT_EQ(two.MoveNext(), S_OK);
    EXPECT_EQ(two.MoveNext(), kISCursorEnd);
    // HRESULT is signed, hence the cast for comparing. The top bit is set, so FAILED is true for
    // the end code, and loops such as the one in Drain rely on that.
    EXPECT_EQ(static_cast<std::uint32_t>(kISCursorEnd), 0x80070026u);
    EXPECT_EQ(two.GetCurrent(item), E_UNEXPECTED);
    EXPECT_EQ(two.MoveNext(), kISCursorEnd);
    // Past the end this cursor cannot step back, unlike the key-set cursor, which answers S_OK
    // there. MoveFirst is the way to use it again.
    EXPECT_EQ(two.MovePrev(), E_UNEXPECTED);
    EXPECT_EQ(Drain(two), L"a,b") << "MoveFirst starts again";

    // An id the module cannot load answers the module's code.
    tree.module->failingIds.insert(b->GetID());
    // MoveFirst succeeds although the id cannot be loaded, so the error comes out with GetCurrent.
    // Callers have to check both results.
    CVQISCursorIDArrayImpl failing(ISIDArray{b->GetID()}, tree.module);
    ASSERT_EQ(failing.MoveFirst(), S_OK);
    EXPECT_EQ(failing.GetCurrent(item), E_FAIL);

    // A single item follows the same rules as an array of one: before the first item at the start,
    // one successful move, then the end, and MoveFirst to begin again.
    CVQISCursorSingleISImpl single(c);
    EXPECT_FALSE(single.IsEmpty());
    EXPECT_EQ(single.GetCurrent(item), E_UNEXPECTED);
    EXPECT_EQ(single.MoveNext(), S_OK);
    EXPECT_EQ(single.MoveNext(), kISCursorEnd);
    EXPECT_TRUE(single.IsEOF());
    EXPECT_EQ(Drain(single), L"c");
}

TEST_F(ISCursorsTest, CollectionCursorsWithAndWithoutWalking)
{
    auto col = std::make_shared<CVQISCol>();
    for (const CVQISPtr& item : {CVQISPtr(a), CVQISPtr(sub), CVQISPtr(b)})
        col->Add(item);
    // Without walking, the entries come just as they were added, so S is given but its child c is
    // not.
    CVQISCursorColImpl flat(col, false);
    EXPECT_EQ(flat.GetKind(), 3);
    EXPECT_EQ(Drain(flat), L"a,S,b");
    EXPECT_FALSE(flat.IsBOF());
    EXPECT_TRUE(flat.IsEOF());

    CVQISCursorColImpl walking(col, true);
    // With walking, the tree below an entry is finished before the next entry starts: c follows S
    // directly and b comes last.
    EXPECT_EQ(Drain(walking), L"a,S,c,b");

    // The walking sub-cursor stands on its entry from construction on.
    auto one = std::make_shared<CVQISCol>();
    one->Add(folder);
    CVQISCursorColImpl straight(one, true);
    EXPECT_FALSE(straight.IsBOF());
    // As the cursor already stands on F, MoveNext goes on to F's first child a. A caller that
    // wants F itself has to begin with MoveFirst, as Drain does.
    ASSERT_EQ(straight.MoveNext(), S_OK);
    CVQISPtr item;
    ASSERT_EQ(straight.GetCurrent(item), S_OK);
    EXPECT_EQ(item, a);

    CVQISCursorColImpl none(std::make_shared<CVQISCol>(), true);
    // An empty collection answers E_FAIL to MoveFirst, where an empty id array answers
    // E_UNEXPECTED. The failed call leaves the cursor at its end, so a following MoveNext answers
    // kISCursorEnd.
    EXPECT_EQ(none.MoveFirst(), E_FAIL);
    EXPECT_TRUE(none.IsEOF());
    EXPECT_EQ(none.MoveNext(), kISCursorEnd);
}

TEST_F(ISCursorsTest, FilteringCursorsSkipRejectedItems)
{
    auto col = std::make_shared<CVQISCol>();
    col->Add(folder);
    auto files = std::make_shared<CVQISFilterFoldingTypeImpl>(false);
    // The source yields F, a, b, S and c, and the filter takes out the containers F and S. GetKind
    // gives 3, the same as a bare collection cursor.
    CVQISCursorFltWrapImpl filtered(std::make_shared<CVQISCursorColImpl>(col, true), files);
    EXPECT_EQ(filtered.GetKind(), 3);
    EXPECT_EQ(Drain(filtered), L"a,b,c");

    HRESULT end = S_OK;
    // A name filter without names rejects each item, so MoveFirst finds nothing to stand on. It
    // must then answer the end code, not S_OK without an item.
    CVQISCursorFltWrapImpl nothing(std::make_shared<CVQISCursorColImpl>(col, true),
                                   std::make_shared<CVQISFilterDrvNameImpl>());
    EXPECT_EQ(Drain(nothing, &end), L"");
    EXPECT_EQ(end, kISCursorEnd);
}

TEST_F(ISCursorsTest, KeySetCursorsMoveBackWithoutAskingTheSourceAgain)
{
    auto col = std::make_shared<CVQISCol>();
    col->Add(a);
    col->Add(b);
    auto source = std::make_shared<CCountingCursor>(std::make_shared<CVQISCursorColImpl>(col, false));
    CVQISCursorKeySetImpl keys(source, tree.module);
    EXPECT_EQ(keys.GetKind(), 7);
    // IsEmpty tells about the ids collected so far, not about the source: it is true here although
    // the source holds two items.
    EXPECT_TRUE(keys.IsEmpty());
    EXPECT_EQ(keys.MoveNext(), E_UNEXPECTED) << "callers start with MoveFirst";
    CVQISPtr item;

    ASSERT_EQ(keys.MoveFirst(), S_OK);
    ASSERT_EQ(keys.MoveNext(), S_OK);
    // By now both ids have been fetched. The count is kept so that the moves back and forth below
    // can be shown to leave it unchanged.
    const int calls = source->calls;
    ASSERT_EQ(keys.MovePrev(), S_OK);
    ASSERT_EQ(keys.GetCurrent(item), S_OK);
    EXPECT_EQ(item, a);
    // Stepping back from the first item answers the end code and also moves the cursor before the
    // first item, so GetCurrent fails from there.
    EXPECT_EQ(keys.MovePrev(), kISCursorEnd);
    EXPECT_TRUE(keys.IsBOF());
    EXPECT_EQ(keys.GetCurrent(item), E_UNEXPECTED);
    EXPECT_EQ(keys.MoveNext(), S_OK) << "from BOF MoveNext goes through MoveFirst";
    ASSERT_EQ(keys.GetCurrent(item), S_OK);
    EXPECT_EQ(item, a);
    EXPECT_EQ(keys.MoveNext(), S_OK);
    EXPECT_EQ(source->calls, calls) << "ids collected already cost no source call";

    EXPECT_EQ(keys.MoveNext(), kISCursorEnd);
    EXPECT_TRUE(keys.IsEOF());
    // MovePrev reports success after the end, yet the cursor still counts as being at its end:
    // GetCurrent fails and MoveNext answers the end code again. MoveFirst, called by Drain below,
    // makes it usable again.
    EXPECT_EQ(keys.MovePrev(), S_OK);
    EXPECT_EQ(keys.GetCurrent(item), E_UNEXPECTED) << "MovePrev never clears EOF";
    EXPECT_EQ(keys.MoveNext(), kISCursorEnd);
    EXPECT_EQ(Drain(keys), L"a,b");

    // A source that fails is answered with its code.
    auto emptySource = std::make_shared<CVQISCursorColImpl>(std::make_shared<CVQISCol>(), false);
    CVQISCursorKeySetImpl nothing(emptySource, tree.module);
    EXPECT_EQ(nothing.MoveFirst(), E_FAIL);
    EXPECT_TRUE(nothing.IsEmpty());
}

} // namespace
