#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/collections/ISDriverLookups.h"
#include "model/sorting/ISSort.h"
#include "model/displayfields/CVQISFieldCompareGenAttrImpl.h"
#include "model/displayfields/CVQISFieldCompareStrNoCaseImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace {

std::shared_ptr<CISPDTestDouble> MakeDriver(const wchar_t* name, LONG level, bool container,
                                            const wchar_t* typeText = L"")
{
    auto d = std::make_shared<CISPDTestDouble>(name, std::vector<std::pair<std::wstring, std::uint32_t>>{});
    d->level = level;
    d->container = container;
    d->typeText = typeText;
    return d;
}

class ISSortTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QB_DATA_DIR has to be a string literal, as it is joined to the suffix at compile time.
        // The folder setting is shared state and is changed again when the suite ends.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    CVQISImplExPtr Item(const std::wstring& name, const std::shared_ptr<CISPDTestDouble>& driver)
    {
        auto item = tree.Add(root->GetID(), name);
        item->AddISPD(driver);
        return item;
    }
    CVQISImplExPtr Folder(const std::wstring& name) { return Item(name, m_folder); }
    CVQISImplExPtr File(const std::wstring& name) { return Item(name, m_file); }
    CVQISImplExPtr VirtualFolder(const std::wstring& name) { return Item(name, m_virtual); }

    // Reads the path part and not the display name, so an alias can change the order without
    // changing the names compared.
    static std::vector<std::wstring> Names(const CVQISCol& col)
    {
        std::vector<std::wstring> names;
        for (const CVQISPtr& item : col)
            names.push_back(GetISStringAttr(item, L"SDARPart"));
        return names;
    }

    // The tree must be declared before root, whose initialiser adds to it.
    CISTreeTestBuilder tree;
    CVQISImplExPtr root = tree.Add(0, L"");
    std::shared_ptr<CISPDTestDouble> m_folder = MakeDriver(L"DrvFSDir", kISPDLevelStorage, true, L"Folder");
    std::shared_ptr<CISPDTestDouble> m_file = MakeDriver(L"DrvFSFile", kISPDLevelStorage, false, L"File");
    std::shared_ptr<CISPDTestDouble> m_virtual = MakeDriver(L"DrvVD", kISPDLevelContent, true, L"Virtual folder");
};

TEST_F(ISSortTest, GroupsStayInOrderInBothDirections)
{
    CVQISCol col;
    auto big = File(L"big");
    PutISUInt64Attr(*big, L"FileSize", 900);
    auto small = File(L"small");
    PutISUInt64Attr(*small, L"FileSize", 5);
    auto sized = Folder(L"sized");
    PutISUInt64Attr(*sized, L"FileSize", 7);
    for (const CVQISPtr& item : {CVQISPtr(big), CVQISPtr(Folder(L"dir")), CVQISPtr(VirtualFolder(L"v1")),
                                 CVQISPtr(File(L"nosize")), CVQISPtr(small), CVQISPtr(sized)})
        col.Add(item);

    CVQISColExPtr sorted;
    // A missing size sorts before any size: dir stands before sized (7), and nosize before small
    // (5) and big (900).
    ASSERT_TRUE(SortISColByAttr(col, L"FileSize", true, sorted));
    EXPECT_EQ(Names(*sorted), (std::vector<std::wstring>{L"v1", L"dir", L"sized", L"nosize", L"small", L"big"}));
    // Descending turns the order round inside each group: sized now precedes dir, and the files
    // run 900, 5, none. The groups themselves stay put, with v1 in front.
    ASSERT_TRUE(SortISColByAttr(col, L"FileSize", false, sorted));
    EXPECT_EQ(Names(*sorted), (std::vector<std::wstring>{L"v1", L"sized", L"dir", L"big", L"small", L"nosize"}));
    EXPECT_EQ(Names(col).front(), L"big"); // the input stays as it was
}

TEST_F(ISSortTest, TextSortsLowerKeysUnlessCaseSensitive)
{
    CVQISCol col;
    for (const wchar_t* name : {L"cherry", L"Banana", L"apple"})
        col.Add(File(name));
    CVQISColExPtr sorted;
    // The fourth argument switches case sensitivity and the fifth the direction. Without case the
    // order is alphabetical; with case Banana comes first, since capital letters have lower codes
    // than small ones.
    SortISColByText(sorted, col, L"SDAAls", false, true);
    EXPECT_EQ(Names(*sorted), (std::vector<std::wstring>{L"apple", L"Banana", L"cherry"}));
    SortISColByText(sorted, col, L"SDAAls", true, true);
    EXPECT_EQ(Names(*sorted), (std::vector<std::wstring>{L"Banana", L"apple", L"cherry"}));
    // An alias counts for "SDAAls"; a String attribute by its own name.
    tree.SetAlias(std::static_pointer_cast<CVQISImplEx>(col.GetAt(0)), L"aardvark");
    ASSERT_TRUE(SortISColByAttr(col, L"SDAAls", true, sorted));
    EXPECT_EQ(Names(*sorted).front(), L"cherry");
}

TEST_F(ISSortTest, UnregisteredNamesAndUnsortableTypes)
{
    CVQISCol empty;
    CVQISColExPtr sorted;
    // With nothing to sort, the unknown name does not matter and the call succeeds with an empty
    // result. With items in the collection it fails and leaves the result pointer alone.
    ASSERT_TRUE(SortISColByAttr(empty, L"NoSuchAttr", true, sorted));
    EXPECT_TRUE(sorted->IsEmpty());

    CVQISCol col;
    auto a = File(L"a");
    auto b = File(L"b");
    col.Add(b);
    col.Add(a);
    col.Add(b);
    sorted.reset();
    EXPECT_FALSE(SortISColByAttr(col, L"NoSuchAttr", true, sorted));
    EXPECT_EQ(sorted, nullptr);
    // This attribute gives no sort key, so the call succeeds and keeps the input order, but takes
    // each item once: b, a, b becomes b, a.
    ASSERT_TRUE(SortISColByAttr(col, L"RdOnly", true, sorted));
    EXPECT_EQ(Names(*sorted), (std::vector<std::wstring>{L"b", L"a"}));
    ASSERT_TRUE(SortISColByAttr(col, L"ModDate", true, sorted));
    EXPECT_EQ(sorted->GetCount(), 3u); // repeated entries stay when sorting by a key
}

// A comparer that is no order at all: its answers depend on the call count.
struct SDegenerateCompare : CVQISFieldCompareI {
    unsigned calls = 0;
    // The product wraps modulo 2^32, and the remainder 0, 1 or 2 becomes -1, 0 or 1 on conversion
    // to int. The first call gives 2654435761 >> 7 = 20737779, which divides by 3, so it answers
    // -1.
    int Compare(const CVQISPtr&, const CVQISPtr&) override { return (++calls * 2654435761u >> 7) % 3 - 1; }
};

TEST_F(ISSortTest, AnyComparerGivesAPermutationOfTheRows)
{
    std::vector<CVQISPtr> rows;
    // Every third row is a folder, so an index alone tells later which group its row belongs to.
    for (int i = 0; i < 10000; ++i) {
        if (i % 3 == 0)
            rows.push_back(Folder(L"d"));
        else
            rows.push_back(File(L"f"));
    }
    rows.push_back(VirtualFolder(L"v"));
    // std::sort has undefined behaviour with answers like these, so the sort under test has to
    // cope with them by itself and still return each row once.
    SDegenerateCompare comparer;
    std::vector<int> order;
    for (bool ascending : {true, false}) {
        ASSERT_TRUE(GetISSortOrderByField(rows, comparer, ascending, order));
        ASSERT_EQ(order.size(), rows.size());
        // The virtual folder was added last, at index 10000, and has to come first in both
        // directions.
        EXPECT_EQ(order.front(), 10000);
        // Sorting a copy of the result must give 0, 1, 2 and so on without gaps, which proves that
        // no index is lost or repeated.
        std::vector<int> seen = order;
        std::sort(seen.begin(), seen.end());
        std::vector<int> all(rows.size());
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(seen, all);
        // Folders before files whatever the comparer says.
        const auto firstFile = std::find_if(order.begin() + 1, order.end(), [](int i) { return i % 3 != 0; });
        EXPECT_TRUE(std::all_of(firstFile, order.end(), [](int i) { return i % 3 != 0; }));
    }
}

// Values by item name, counting the reads; a name without a value cannot be had.
struct SNamedValues : CVQISFieldTextGenI {
    std::map<std::wstring, RKAttrVariant> values;
    int reads = 0;
    std::wstring GetText(const CVQISPtr&) override { return {}; }
    HRESULT GetValue(const CVQISPtr& item, RKAttrVariant& value) override
    {
        ++reads;
        const auto found = values.find(GetISStringAttr(item, L"SDARPart"));
        if (found == values.end())
            return E_FAIL;
        value = found->second;
        return S_OK;
    }
};

// Sorting by a field reads each item's value once, and orders values of any kind in one
// strict weak order: values that cannot be had, null (or no text), then by kind and value.
TEST_F(ISSortTest, FieldSortsReadEachItemOnceInAStrictWeakOrder)
{
    // NaN compares false with every number, itself included, so plain comparisons would leave its
    // place open. The sort has to give it a fixed one, after 0.5.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SCase {
        const char* label;
        bool textComparer;
        std::map<std::wstring, RKAttrVariant> values;
        // The name "none" has no entry in the values, so its read fails. In the first case kind
        // goes before size: the integers 3 and 5 stand before 0.5, and texts come last with Beta
        // before alpha. The second case ignores case and keeps null apart from the empty text.
        std::vector<std::wstring> ascending;
    } cases[] = {
        {"values",
         false,
         {{L"null", std::monostate{}}, {L"five", std::uint64_t{5}}, {L"three", std::uint64_t{3}}, {L"nan", nan},
          {L"half", 0.5}, {L"Beta", std::wstring(L"Beta")}, {L"alpha", std::wstring(L"alpha")}},
         {L"none", L"null", L"three", L"five", L"half", L"nan", L"Beta", L"alpha"}},
        {"texts without case",
         true,
         {{L"null", std::monostate{}}, {L"Beta", std::wstring(L"Beta")}, {L"alpha", std::wstring(L"alpha")},
          {L"CHARLIE", std::wstring(L"CHARLIE")}, {L"empty", std::wstring()}},
         {L"none", L"null", L"empty", L"alpha", L"Beta", L"CHARLIE"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto values = std::make_shared<SNamedValues>();
        values->values = c.values;
        std::shared_ptr<CVQISFieldCompareI> comparer;
        if (c.textComparer)
            comparer = std::make_shared<CVQISFieldCompareStrNoCaseImpl>(values);
        else
            comparer = std::make_shared<CVQISFieldCompareGenAttrImpl>(values);
        // Given in reverse of the order expected.
        std::vector<CVQISPtr> rows;
        // Reversed input means that a sort leaving the rows alone, or treating neighbours as
        // equal, cannot pass the ascending run. All rows are files, so they form one group and
        // descending is the exact reverse.
        for (auto name = c.ascending.rbegin(); name != c.ascending.rend(); ++name)
            rows.push_back(File(*name));
        for (bool ascending : {true, false}) {
            values->reads = 0;
            std::vector<int> order;
            ASSERT_TRUE(GetISSortOrderByField(rows, *comparer, ascending, order));
            // One read per row means that the values are fetched before comparing, however many
            // comparisons follow.
            EXPECT_EQ(values->reads, static_cast<int>(rows.size()));
            std::vector<std::wstring> names;
            for (int i : order)
                names.push_back(GetISStringAttr(rows[static_cast<std::size_t>(i)], L"SDARPart"));
            std::vector<std::wstring> expected = c.ascending;
            if (!ascending)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(names, expected) << ascending;
        }
    }
}

TEST_F(ISSortTest, DriverLookupsFollowLevelsAndAttachmentOrder)
{
    auto archive = File(L"a.7z");
    // The archive already has its storage driver from File, so the content driver is the second
    // one attached.
    archive->AddISPD(MakeDriver(L"Drv7Z", kISPDLevelContent, true, L"7z archive"));
    auto inner = Folder(L"inner");
    auto song = File(L"song.mp3");
    song->AddISPD(MakeDriver(L"DrvMp3", kISPDLevelContent, false, L"MP3 audio"));

    CVQISPDPtr driver;
    // The false answer means "no container at this level", not "no driver", so a caller must not
    // take the handed-out driver as proof of a container.
    EXPECT_FALSE(IsContainerAtLevel(archive, kISPDLevelStorage, &driver));
    EXPECT_EQ(driver, m_file); // handed out even though it is no container
    EXPECT_TRUE(IsContainerAtLevel(inner, kISPDLevelStorage));
    // The search goes past the plain file driver attached first and stops at the one that is a
    // container.
    ASSERT_TRUE(FindContainerISPD(archive, &driver));
    EXPECT_EQ(std::wstring(driver->GetName()), L"Drv7Z");
    // The song has the type texts File and MP3 audio, and the content driver's text wins. With a
    // storage driver alone its text is used, and without any driver the type is empty.
    EXPECT_EQ(GetISTypeName(song), L"MP3 audio");
    EXPECT_EQ(GetISTypeName(inner), L"Folder");
    EXPECT_EQ(GetISTypeName(tree.Add(root->GetID(), L"bare")), L"");
    EXPECT_TRUE(ItemHasDriver(song, L"DrvMp3"));
    // Driver names are compared with regard to case.
    EXPECT_FALSE(ItemHasDriver(song, L"drvmp3"));
}

} // namespace
