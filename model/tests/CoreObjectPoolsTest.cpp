/*
 * Checks the pools that hold drivers, scan services and spaces, the property sets of the objects
 * in them, and the collection that lists them. The first tests build pools of their own, so their
 * registrations stay apart. The ProcessPools tests work on the pools shared by the whole process,
 * which are filled once for the suite and not emptied between tests. What one of those tests
 * registers is therefore seen by the ones after it, and their order matters.
 */
#include "model/coreobjects/CCoreObjectsCol.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CScanSvcTestDouble.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"
#include "core/text/VQStrHelpers.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using CScanSvc = CScanSvcTestDouble;
using CPlainObject = CPlainScanSvcTestDouble;

// The least a space object needs in order to be registered. The tests use only its name, so the
// two fill methods answer E_NOTIMPL.
class CSpace : public CVQCoreObjectBaseImpl<CVQISPDSpaceI> {
public:
    using CVQCoreObjectBaseImpl<CVQISPDSpaceI>::CVQCoreObjectBaseImpl;
    std::wstring GetAccessorName() const override { return L"AccFS"; }
    HRESULT FillISPDArray(const VQScan::SScanQueueElement&, const VQScan::SScanParams&, std::vector<CVQISPDPtr>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT FillScanSvcArray(const VQScan::SScanQueueElement&, const VQScan::SScanParams&,
                             std::vector<CVQScanSvcPtr>&) override
    {
        return E_NOTIMPL;
    }
    void ExcludeScanService(const std::wstring&) override {}
    void ClearExcludedScanServices() override {}
};

// A driver without attributes. Each call makes a new object, so two calls with the same name and
// version give two distinct objects a pool has to compare by content.
std::shared_ptr<CISPDTestDouble> Driver(const wchar_t* name, WORD version)
{
    return std::make_shared<CISPDTestDouble>(name, std::vector<std::pair<std::wstring, std::uint32_t>>{}, S_OK,
                                             version);
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. A failed read is
// recorded and the calling test goes on.
LONG IntOf(const CVQPropSetPtr& set, PropID id)
{
    LONG v = -1;
    EXPECT_TRUE(set->GetValueInt(id, v));
    return v;
}

// This pool compares objects by identity: the same pointer is refused, while a second object named
// SS_CRC is accepted. A look-up by name then gives the one registered first, and names are
// case-sensitive.
TEST(CoreObjectPools, ListPoolRefusesTheSameObjectTwiceAndKeepsNamesakesInOrder)
{
    CVQCoreObjectsPoolScanSvcImpl pool;
    auto first = std::make_shared<CScanSvc>(L"SS_CRC", false, true);
    auto second = std::make_shared<CScanSvc>(L"SS_CRC", true, true);
    EXPECT_TRUE(pool.Register(first));
    EXPECT_FALSE(pool.Register(first));
    EXPECT_EQ(pool.GetCount(), 1u);
    EXPECT_TRUE(pool.Register(second));
    EXPECT_EQ(pool.GetCount(), 2u);
    EXPECT_EQ(pool.GetByName(L"SS_CRC"), first);
    EXPECT_EQ(pool.GetByName(L"ss_crc"), nullptr);
    EXPECT_EQ(pool.GetByNameVersion(L"SS_CRC", 0x0100), nullptr);
    EXPECT_EQ(pool.GetAt(1), second);
    // Two objects are registered, so 0 and 1 are the valid indexes and 2, the count itself,
    // already throws.
    EXPECT_THROW(pool.GetAt(2), CVQError);
}

TEST(CoreObjectPools, VersionedPoolFindsTheHighestVersionAndEnumeratesInRegistrationOrder)
{
    CVQCoreObjectsPoolISPDImpl pool;
    auto v2 = Driver(L"DrvMp3", 0x0200);
    auto v1 = Driver(L"DrvMp3", 0x0100);
    // The name is the beginning of "DrvMp3" and its version is higher than both of the others, so
    // a look-up comparing only part of the name would pick the wrong driver.
    auto other = Driver(L"DrvMp", 0x0300);
    ASSERT_TRUE(pool.Register(v2));
    ASSERT_TRUE(pool.Register(v1));
    ASSERT_TRUE(pool.Register(other));
    // A new object, but its name and version are already taken by v1. Unlike the list pool, this
    // one refuses it for that alone.
    EXPECT_FALSE(pool.Register(Driver(L"DrvMp3", 0x0100)));

    EXPECT_EQ(pool.GetCount(), 3u);
    EXPECT_EQ(pool.GetByName(L"DrvMp3"), v2);
    EXPECT_EQ(pool.GetByName(L"DrvMp"), other);
    EXPECT_EQ(pool.GetByNameVersion(L"DrvMp3", 0x0100), v1);
    // Version 0x0300 exists only under the name DrvMp, so name and version have to match on the
    // same driver.
    EXPECT_EQ(pool.GetByNameVersion(L"DrvMp3", 0x0300), nullptr);
    EXPECT_EQ(pool.GetByName(L"DrvMp4"), nullptr);
    // Positions follow the order of registration and not the versions: 0x0200 comes before 0x0100.
    EXPECT_EQ(pool.GetAt(0), v2);
    EXPECT_EQ(pool.GetAt(1), v1);
    EXPECT_EQ(pool.GetAt(2), other);
}

// For "song.mp3" DrvA declines, DrvB passes the first test and fails the second, and DrvC is taken
// although DrvD would accept too. "photo.jpg" fails with the first three and falls to DrvD.
TEST(CoreObjectPools, FindForFileTakesTheFirstDriverWhoseTestsAccept)
{
    CVQCoreObjectsPoolISPDImpl pool;
    auto declines = Driver(L"DrvA", 0x0100);
    declines->fileTest = [](const std::wstring&) { return false; };
    auto failsSecond = Driver(L"DrvB", 0x0100);
    failsSecond->fileTest = [](const std::wstring& n) { return n.ends_with(L".mp3"); };
    failsSecond->secondFileTest = [](const std::wstring&) { return false; };
    auto accepts = Driver(L"DrvC", 0x0100);
    accepts->fileTest = [](const std::wstring& n) { return n.ends_with(L".mp3"); };
    auto later = Driver(L"DrvD", 0x0100);
    later->fileTest = [](const std::wstring&) { return true; };
    for (const auto& d : {declines, failsSecond, accepts, later})
        pool.Register(d);

    CVQISPDPtr found;
    ASSERT_EQ(pool.FindForFile(L"song.mp3", found), S_OK);
    EXPECT_EQ(found, accepts);
    ASSERT_EQ(pool.FindForFile(L"photo.jpg", found), S_OK);
    EXPECT_EQ(found, later);

    CVQCoreObjectsPoolISPDImpl empty;
    // With no driver to accept the file the answer is E_FAIL.
    EXPECT_EQ(empty.FindForFile(L"song.mp3", found), E_FAIL);
}

TEST(CoreObjectPools, FindForFileAsksDriversGoingByExtensionOncePerExtension)
{
    // Registration order: an mp3 driver by extension, a driver asked for every file that
    // takes "live*" names, a second driver by extension taking mp3 and ogg, one going by
    // extension with a second test (asked every time, as the test reads more than the name).
    CVQCoreObjectsPoolISPDImpl pool;
    // Counts the calls of the first driver's test. As that driver is the first in line, the count
    // shows how often the pool asks instead of using an answer it already has.
    int mp3Asked = 0;
    auto mp3 = Driver(L"DrvMp3", 0x0100);
    mp3->byExtension = true;
    mp3->fileTest = [&](const std::wstring& n) {
        ++mp3Asked;
        // Takes the text from the last dot on, so "a.mp3.ogg" gives ".ogg" and "dot." gives ".". A
        // name without a dot gives an empty text, because substr may start at the very end of the
        // string.
        return EqualsNoCase(n.substr(n.rfind(L'.') == std::wstring::npos ? n.size() : n.rfind(L'.')), L".mp3");
    };
    // Does not go by extension, so it has to be asked for each name: "live.ogg" is its file, but
    // "track.ogg", with the same extension, is not.
    auto live = Driver(L"DrvLive", 0x0100);
    live->fileTest = [](const std::wstring& n) { return n.starts_with(L"live"); };
    auto audio = Driver(L"DrvAudio", 0x0100);
    audio->byExtension = true;
    audio->fileTest = [](const std::wstring& n) { return n.ends_with(L".mp3") || n.ends_with(L".ogg"); };
    auto checked = Driver(L"DrvChecked", 0x0100);
    checked->byExtension = true;
    checked->fileTest = [](const std::wstring& n) { return n.ends_with(L".txt"); };
    // Tells apart names with one extension: "keep.txt" passes and "drop.txt" does not. The answer
    // for ".txt" alone must not decide for this driver.
    checked->secondFileTest = [](const std::wstring& n) { return n.starts_with(L"keep"); };
    for (const auto& d : {mp3, live, audio, checked})
        pool.Register(d);

    // A null expected driver stands for a look-up that fails with E_FAIL and gives no driver.
    const struct {
        const wchar_t* name;
        CVQISPDPtr expected;
    } cases[] = {
        {L"song.mp3", mp3},     {L"SONG.MP3", mp3},      {L"live.mp3", mp3}, // the first by extension wins
        {L"live.ogg", live},    {L"track.ogg", audio},   {L"live", live},    // an earlier driver asked per file
        {L"keep.txt", checked}, {L"drop.txt", nullptr},  {L"noext", nullptr}, {L"dot.", nullptr},
        {L"a.mp3.ogg", audio},  {L"archive.ogg.mp3", mp3},
    };
    // The second round repeats the same names. Its results must not change, and after 24 look-ups
    // the first driver's count must still be 5.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            CVQISPDPtr found;
            const HRESULT hr = pool.FindForFile(c.name, found);
            EXPECT_EQ(hr, c.expected ? S_OK : E_FAIL) << qbwin::WideToUtf8(c.name);
            EXPECT_EQ(found, c.expected) << qbwin::WideToUtf8(c.name);
        }
    }
    // Extensions seen: .mp3 (any case), .ogg, "", .txt, "." : asked once each.
    EXPECT_EQ(mp3Asked, 5);

    // A driver registered later is seen by the next look-up.
    auto text = Driver(L"DrvText", 0x0100);
    text->byExtension = true;
    text->fileTest = [](const std::wstring& n) { return n.ends_with(L".txt"); };
    // "drop.txt" found no driver in either round above. The pool must therefore not go on using
    // what it learned about ".txt" before this registration.
    pool.Register(text);
    CVQISPDPtr found;
    ASSERT_EQ(pool.FindForFile(L"drop.txt", found), S_OK);
    EXPECT_EQ(found, text);
}

TEST(CoreObjectBase, DefaultHooksGiveBothFlagsFalseAndNoTexts)
{
    CPlainObject object(L"Plain", 0x0102);
    EXPECT_TRUE(object.IsSame(L"Plain", 0x0102));
    EXPECT_FALSE(object.IsSame(L"plain", 0x0102));
    EXPECT_FALSE(object.IsSame(L"Plain", 0x0100));
    for (const CVQPropSetPtr& set : {object.GetDefaultProps(), object.GetProps()}) {
        // Starts as true, so reading false proves that the set holds the flag and wrote it. The
        // texts, by contrast, are absent and not merely empty.
        bool flag = true;
        ASSERT_TRUE(set->GetValueBool(kCOPropConfigurable, flag));
        EXPECT_FALSE(flag);
        ASSERT_TRUE(set->GetValueBool(kCOPropSwitchable, flag));
        EXPECT_FALSE(flag);
        PropValue v;
        EXPECT_FALSE(set->GetValue(kCOPropDisplayName, v));
        EXPECT_FALSE(set->GetValue(kCOPropDescription, v));
    }
    // The object's own sets, not copies; no option ids, so nothing is applied.
    EXPECT_EQ(object.GetProps(), object.GetProps());
    auto given = std::make_shared<CVQPropSetImpl>();
    given->SetValue(kCOPropSwitchable, PropValue(true));
    // Succeeds although nothing is taken over: the given set holds only a flag the object does not
    // list among its options, so the flag stays false.
    EXPECT_TRUE(object.ApplyProps(given));
    bool switchable = true;
    object.GetProps()->GetValueBool(kCOPropSwitchable, switchable);
    EXPECT_FALSE(switchable);
}

// The object has options 1 and 2, with defaults 10 and 20, and the given set holds 2 and 7. Option
// 1 stays at 10 because the set lacks it, option 2 becomes 99, and 7 is left out. The default set
// keeps its 20, so the defaults remain available.
TEST(CoreObjectBase, ApplyPropsCopiesOnlyTheObjectsOptionsThatTheSetHolds)
{
    CScanSvc object(L"SS_DescRtrv", true, false);
    std::wstring text;
    ASSERT_TRUE(object.GetDefaultProps()->GetValueString(kCOPropDisplayName, text));
    EXPECT_EQ(text, L"Name of SS_DescRtrv");

    auto given = std::make_shared<CVQPropSetImpl>();
    given->SetValue(2, PropValue(LONG{99}));
    given->SetValue(7, PropValue(LONG{77})); // not an option of the object
    EXPECT_TRUE(object.ApplyProps(given));

    EXPECT_EQ(IntOf(object.GetProps(), 1), 10);
    EXPECT_EQ(IntOf(object.GetProps(), 2), 99);
    PropValue v;
    EXPECT_FALSE(object.GetProps()->GetValue(7, v));
    EXPECT_EQ(IntOf(object.GetDefaultProps(), 2), 20);
}

TEST(CoreObjectBase, AScanAppliesOptionsWhileAWindowReadsThem)
{
    auto object = std::make_shared<CScanSvc>(L"SS_CDA", true, true);
    // Atomic because the reader thread counts while the main thread owns the variable. The reader
    // only counts, and the check is made once it has ended.
    std::atomic<int> badReads{0};
    {
        // The inner block limits the life of this thread: the destructor of a jthread requests a
        // stop and then joins, so the loop has to test the token to end at all.
        std::jthread reader([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                CVQPropSetPtr props = object->GetProps();
                LONG a = 0;
                LONG b = 0;
                props->GetValueInt(1, a);
                props->GetValueInt(2, b);
                // Each read sees a whole value: a default or one of the applied ones.
                if (!(a == 10 || (a >= 0 && a < 2000)) || !(b == 20 || (b >= 1000 && b < 3000)))
                    ++badReads;
            }
        });
        // Option 1 runs from 0 to 1999 and option 2 from 1000 to 2999, the ranges the reader
        // accepts. The two values are checked separately, so a reader may see option 1 of one
        // round beside option 2 of another.
        for (LONG i = 0; i < 2000; ++i) {
            auto given = std::make_shared<CVQPropSetImpl>();
            given->SetValue(1, PropValue(i));
            given->SetValue(2, PropValue(i + 1000));
            object->ApplyProps(given);
        }
    } // the reader stops and joins here, also when an assertion above fails
    EXPECT_EQ(badReads.load(), 0);
}

// The pools live as long as the process, so the objects are registered once for the suite.
// Registering them again for each test would be refused as a duplicate and fail the assertions.
class ProcessPools : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_mp3 = Driver(L"DrvMp3", 0x0100);
        s_dir = Driver(L"DrvFSDir", 0x0100);
        s_crc = std::make_shared<CScanSvc>(L"SS_CRC", false, true);
        s_desc = std::make_shared<CScanSvc>(L"SS_DescRtrv", true, true);
        s_plain = std::make_shared<CPlainObject>(L"SS_Plain", 0x0100);
        // Switch flags of the drivers: the directory driver is configurable only.
        s_dir->GetProps()->SetValue(kCOPropConfigurable, PropValue(true));
        ASSERT_TRUE(GetISPDPool().Register(s_mp3));
        ASSERT_TRUE(GetISPDPool().Register(s_dir));
        ASSERT_TRUE(GetScanSvcPool().Register(s_crc));
        ASSERT_TRUE(GetScanSvcPool().Register(s_desc));
        ASSERT_TRUE(GetScanSvcPool().Register(s_plain));
        // Registered so that the look-up by name has a space it could find; the test expects that
        // it does not.
        ASSERT_TRUE(GetISPDSpacePool().Register(std::make_shared<CSpace>(L"ISPDSpaceFS", 0x0100)));
    }
    // Lets go of the fixture's own references only. Nothing is taken out of the pools.
    static void TearDownTestSuite()
    {
        s_mp3.reset();
        s_dir.reset();
        s_crc.reset();
        s_desc.reset();
        s_plain.reset();
    }
    static inline std::shared_ptr<CISPDTestDouble> s_mp3, s_dir;
    static inline std::shared_ptr<CScanSvc> s_crc, s_desc;
    static inline std::shared_ptr<CPlainObject> s_plain;
};

TEST_F(ProcessPools, FindCoreObjectByNameSearchesDriversThenServicesButNotSpaces)
{
    CVQCoreObjectPtr found;
    ASSERT_TRUE(FindCoreObjectByName(L"DrvMp3", &found));
    // The result is a pointer to the common interface, so the expected driver is converted to that
    // base before the addresses are compared.
    EXPECT_EQ(found.get(), static_cast<CVQCoreObjectI*>(s_mp3.get()));
    ASSERT_TRUE(FindCoreObjectByName(L"SS_CRC", &found));
    EXPECT_EQ(found.get(), static_cast<CVQCoreObjectI*>(s_crc.get()));
    EXPECT_FALSE(FindCoreObjectByName(L"ISPDSpaceFS", &found));
    // The output is optional, so the call also serves to ask whether a name exists.
    EXPECT_FALSE(FindCoreObjectByName(L"Unknown"));
}

// Flags 0 list everything. Two flags together act as "either one": DrvFSDir is only configurable
// and SS_CRC only switchable, yet both are listed. SS_Plain and DrvMp3 have neither and appear
// only without a filter.
TEST_F(ProcessPools, CollectionListsDriversBeforeServicesFilteredByTheirFlags)
{
    struct SCase {
        DWORD flags;
        std::vector<std::wstring> names;
    };
    const SCase cases[] = {
        {0, {L"DrvMp3", L"DrvFSDir", L"SS_CRC", L"SS_DescRtrv", L"SS_Plain"}},
        {CCoreObjectsCol::kSwitchable, {L"SS_CRC", L"SS_DescRtrv"}},
        {CCoreObjectsCol::kConfigurable, {L"DrvFSDir", L"SS_DescRtrv"}},
        {CCoreObjectsCol::kSwitchable | CCoreObjectsCol::kConfigurable, {L"DrvFSDir", L"SS_CRC", L"SS_DescRtrv"}},
    };
    for (const SCase& c : cases) {
        CCoreObjectsCol col(c.flags);
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < col.GetCount(); ++i) {
            CVQCoreObjectPtr object;
            LONG kind = -1;
            col.GetAt(i, object, kind);
            names.push_back(object->GetName());
            // The names in this suite tell the kind: those beginning with "Drv" are drivers and
            // the others scan services.
            EXPECT_EQ(kind, names.back().starts_with(L"Drv") ? CCoreObjectsCol::kDriver : CCoreObjectsCol::kScanSvc);
        }
        EXPECT_EQ(names, c.names) << "flags " << c.flags;
        CVQCoreObjectPtr object;
        LONG kind = 0;
        // The index equal to the count is the first invalid one. The error is caught by hand
        // because its code is checked as well as its type.
        try {
            col.GetAt(col.GetCount(), object, kind);
            ADD_FAILURE() << "no error past the end";
        } catch (const CVQError& e) {
            EXPECT_EQ(e.GetCode(), E_INVALIDARG);
        }
    }
}

TEST_F(ProcessPools, APropertyOfAnotherKindFailsTheCollection)
{
    auto odd = std::make_shared<CPlainObject>(L"SS_Odd", 0x0100);
    // Stores a number where the collection expects a bool. Filtering by this flag must then throw
    // and not treat 1 as true, while a collection with flags 0 is still built.
    odd->GetProps()->SetValue(kCOPropSwitchable, PropValue(LONG{1}));
    // The object stays in the process pool. This test has to come after the listing test, whose
    // unfiltered list would otherwise hold one name more and whose filter by the switchable flag
    // would throw.
    ASSERT_TRUE(GetScanSvcPool().Register(odd));
    EXPECT_THROW(CCoreObjectsCol(CCoreObjectsCol::kSwitchable), CVQError);
    EXPECT_NO_THROW(CCoreObjectsCol(0));
}

TEST(CoreObjectPoolsLifetime, UseAfterDestructionIsADeadReference)
{
    // Creates the pool so that there is an instance to destroy. After that, a further call has to
    // throw and not quietly build a new one. The document reader pool is used because no other
    // test here needs it afterwards.
    GetDocReaderFactPool();
    CVQSingletonHolder<VQISFTIndex::CVQCoreObjectsPoolDocReaderFactImpl>::Destroy();
    EXPECT_THROW(GetDocReaderFactPool(), std::logic_error);
}

} // namespace
