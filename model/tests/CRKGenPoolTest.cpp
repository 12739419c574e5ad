/*
 * Tests the object pool by itself with simple counted objects, then the process-wide serializer
 * pool through the saving and loading of attribute groups. The checks rest on how many objects
 * were created, lent and free, which shows whether the pool reuses objects and keeps to its
 * maximum. Threaded tests gather their failures in atomics and judge them after joining.
 */
#include "testsupport/model/AttrGroupTestProviders.h"

#include "core/archive/VQArchive.h"
#include "model/groups/CRKGenPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace attrtest;

namespace {

// Stays valid and revalidates without error, so that Init's result is the one thing about the
// object that a test can vary.
class CCountedObject : public CRKGenPoolObjectI {
public:
    explicit CCountedObject(HRESULT init) : m_init(init) {}
    HRESULT Init() override { return m_init; }
    void Reset() override {}
    bool IsValid() const override { return true; }
    HRESULT Revalidate() override { return S_OK; }

private:
    HRESULT m_init;
};

// The pool's factory captures this and reads init at each creation, so a test may change init
// after building the struct. The pool is declared last and is thus destroyed before the members
// its factory uses.
struct SCountingPool {
    std::atomic<int> created{0};
    HRESULT init = S_OK;
    CRKGenPool pool{[this] {
        ++created;
        return std::make_shared<CCountedObject>(init);
    }};
};

TEST(RKGenPool, EleventhObjectFailsAtOnceWhileTenAreLent)
{
    SCountingPool p;
    p.pool.Configure(10, CRKGenPool::kHoldForever, 20);
    std::vector<std::shared_ptr<CRKGenPoolObjectI>> lent(10);
    for (auto& o : lent)
        ASSERT_EQ(p.pool.Acquire(o), S_OK);
    // Nothing is ever given back here, so an Acquire that waited for a Release would
    // never answer: E_FAIL itself shows that it did not wait, and no eleventh object was made.
    std::shared_ptr<CRKGenPoolObjectI> extra;
    EXPECT_EQ(p.pool.Acquire(extra), E_FAIL);
    EXPECT_FALSE(extra);
    EXPECT_EQ(p.created, 10);

    // A given-back object is lent again instead of a new one being made.
    p.pool.Release(lent[3]);
    ASSERT_EQ(p.pool.Acquire(extra), S_OK);
    EXPECT_EQ(extra, lent[3]);
    EXPECT_EQ(p.created, 10);
    // Giving an object back twice must not let it be lent to two users.
    p.pool.Release(extra);
    p.pool.Release(extra);
    EXPECT_EQ(p.pool.GetFreeCount(), 1u);
    // lent[3] is already free, so this gives it back yet again; the free count must still end at
    // 10 and not 11.
    for (auto& o : lent)
        p.pool.Release(o);
    EXPECT_EQ(p.pool.GetLentCount(), 0u);
    EXPECT_EQ(p.pool.GetFreeCount(), 10u);
}

TEST(RKGenPool, NoObjectWithoutConfigurationAndFailedInitIsReturned)
{
    SCountingPool p;
    std::shared_ptr<CRKGenPoolObjectI> o;
    EXPECT_EQ(p.pool.Acquire(o), E_FAIL);
    EXPECT_EQ(p.pool.AcquireWaiting(o), E_FAIL); // and does not wait forever
    p.init = E_OUTOFMEMORY;
    p.pool.Configure(2, CRKGenPool::kHoldForever, 20);
    // Init's own code reaches the caller, and the lent count of 0 shows that the failed object
    // does not use up a place.
    EXPECT_EQ(p.pool.Acquire(o), E_OUTOFMEMORY);
    EXPECT_EQ(p.pool.GetLentCount(), 0u);
}

TEST(RKGenPool, WaitingAcquireServesManyThreadsWithinTheMaximum)
{
    SCountingPool p;
    p.pool.Configure(3, CRKGenPool::kHoldForever, 20);
    std::atomic<int> held{0}, maxHeld{0}, failures{0};
    std::vector<std::jthread> threads;
    // Sixteen threads share three objects, so most of them have to wait for a Release.
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                std::shared_ptr<CRKGenPoolObjectI> o;
                if (p.pool.AcquireWaiting(o) != S_OK || !o) {
                    ++failures;
                    continue;
                }
                const int now = ++held;
                int seen = maxHeld.load();
                // Raises maxHeld to now unless another thread has stored as much already; a failed
                // exchange reloads seen and the test is repeated.
                while (now > seen && !maxHeld.compare_exchange_weak(seen, now)) {
                }
                // Counted down before the Release. Afterwards another thread could already hold
                // the same object, and held could reach 4 without any fault of the pool.
                --held;
                p.pool.Release(o);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    // An upper bound, because whether three threads ever hold objects at the same moment depends
    // on scheduling.
    EXPECT_LE(maxHeld, 3);
    EXPECT_LE(p.created, 3);
}

TEST(RKGenPool, OverdueObjectIsForgottenNotLentTwice)
{
    SCountingPool p;
    // With a maximum of one, the second Acquire can succeed only once the first object has passed
    // its hold limit of 10 and no longer counts.
    p.pool.Configure(1, 10, 5);
    std::shared_ptr<CRKGenPoolObjectI> first, second;
    ASSERT_EQ(p.pool.Acquire(first), S_OK);
    ASSERT_EQ(p.pool.Acquire(second), S_OK); // after the hold limit, a new object
    EXPECT_NE(first, second);
    p.pool.Release(first); // the forgotten holder gives it back: not taken in
    EXPECT_EQ(p.pool.GetFreeCount(), 0u);
    p.pool.Release(second);
    EXPECT_EQ(p.pool.GetFreeCount(), 1u);
}

class SerializerPoolUse : public ::testing::Test {
protected:
    void SetUp() override { GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20); }
};

TEST_F(SerializerPoolUse, SizeAskedWithoutSaveKeepsNothingLent)
{
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    std::vector<std::shared_ptr<CVQAttrGroupBlockImpl>> groups;
    // More groups than the pool has serializers: if GetBufInfo kept one until a save, the eleventh
    // group would find none left.
    for (int i = 0; i < 25; ++i) {
        groups.push_back(CVQAttrGroupBlockImpl::CreateEmpty(file));
        SBufInfo info;
        groups.back()->GetBufInfo(info);
        EXPECT_EQ(info.length, 21u);
    }
    EXPECT_EQ(GetAttrGroupSerializerPool().GetLentCount(), 0u);
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(*groups.front(), buffer, size);
    // The 21 bytes of data reported above plus the 8 bytes for code and length in front of them.
    EXPECT_EQ(size, 29u);
}

TEST_F(SerializerPoolUse, ManyThreadsSaveAndLoadAtOnce)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    // Every serializer is lent when the threads start, and comes back a little later.
    std::vector<std::shared_ptr<CRKGenPoolObjectI>> busy(10);
    for (auto& o : busy)
        ASSERT_EQ(GetAttrGroupSerializerPool().Acquire(o), S_OK);
    std::atomic<int> failures{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < 24; ++t) {
        threads.emplace_back([&, t] {
            // An exception that left the thread function would end the process, so it is counted
            // as a failure instead.
            try {
                for (int i = 0; i < 200; ++i) {
                    auto g = CVQAttrGroupBlockImpl::CreateEmpty(sda);
                    // The number is unique across threads, since i stays below 1000: thread 3 in
                    // round 7 writes "item 3007". A serializer used by two threads at once would
                    // thus show up as a foreign alias.
                    const std::wstring alias = L"item " + std::to_wstring(t * 1000 + i);
                    g->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", alias));
                    std::vector<BYTE> buffer;
                    std::size_t size = 0;
                    SaveBufSerializable(*g, buffer, size);
                    // Loads into a new group, so the alias compared below can come from nowhere
                    // but the buffer.
                    auto back = CVQAttrGroupBlockImpl::CreateEmpty(sda);
                    CVQISAttributePtr a;
                    if (!LoadBufSerializable(*back, buffer.data(), size) || !back->GetAttribute(L"SDAAls", a) ||
                        std::static_pointer_cast<CVQISAttrString>(a)->GetValue() != alias)
                        ++failures;
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    // Makes it likely that the threads meet a pool with nothing free. The expected results do not
    // depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Has to come before the joins, because the threads need these serializers to finish their
    // work.
    for (auto& o : busy)
        GetAttrGroupSerializerPool().Release(o);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(GetAttrGroupSerializerPool().GetLentCount(), 0u);
    EXPECT_LE(GetAttrGroupSerializerPool().GetFreeCount(), 10u);
}

} // namespace
