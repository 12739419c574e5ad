#pragma once
// A small pool of reusable objects lent to one user at a time. The process-wide pool
// (GetAttrGroupSerializerPool) lends the block serializers of attribute groups; the
// start-up registration configures it.
//
// Acquire answers E_FAIL at once when every object is lent and lent objects are never
// reclaimed (hold limit kHoldForever). AcquireWaiting waits for a Release instead, so a
// burst of threads loading items at once never fails; it is safe because no holder
// keeps an object beyond the one save or load it was lent for.

#include "model/groups/CRKGenPoolObjectI.h"
#include "platform/win/WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CRKGenPool {
public:
    using Creator = std::function<std::shared_ptr<CRKGenPoolObjectI>()>;
    static constexpr DWORD kHoldForever = 0xFFFFFFFF;

    // A pool of block serializers of format 2.0.
    CRKGenPool();
    explicit CRKGenPool(Creator creator);
    ~CRKGenPool();
    CRKGenPool(const CRKGenPool&) = delete;
    CRKGenPool& operator=(const CRKGenPool&) = delete;

    HRESULT Acquire(std::shared_ptr<CRKGenPoolObjectI>& out);
    // As Acquire, but when every object is lent it waits until one is given back.
    // E_FAIL only when the pool may hold no object at all, or a new object fails its Init.
    HRESULT AcquireWaiting(std::shared_ptr<CRKGenPoolObjectI>& out);
    void Release(const std::shared_ptr<CRKGenPoolObjectI>& object);
    void Configure(DWORD maximum, DWORD holdLimitMs, DWORD retryIntervalMs);

    std::size_t GetFreeCount() const;
    std::size_t GetLentCount() const;

private:
    struct SEntry {
        std::shared_ptr<CRKGenPoolObjectI> object;
        std::uint64_t tick = 0;
    };
    enum class ETry { Got, Failed, Exhausted };

    ETry TryAcquireLocked(std::shared_ptr<CRKGenPoolObjectI>& out, HRESULT& hr);
    void ReclaimLocked();
    std::uint64_t Stamp() const;
    static std::uint64_t Now();

    Creator m_creator;
    DWORD m_maximum = 0;
    DWORD m_retryIntervalMs = 50;
    DWORD m_holdLimitMs = 600;
    std::vector<SEntry> m_free;
    std::vector<SEntry> m_lent;
    mutable std::mutex m_lock;
    std::condition_variable m_released;
};

// The process-wide pool of block serializers; "Dead Reference Detected" after exit.
CRKGenPool& GetAttrGroupSerializerPool();
