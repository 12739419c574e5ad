#include "model/groups/CRKGenPool.h"

#include "core/errors/VQSingleton.h"
#include "model/groups/CVQISAttrGroupBlockSerializer20Impl.h"

#include <algorithm>
#include <chrono>

CRKGenPool::CRKGenPool()
    : CRKGenPool([] { return std::make_shared<CVQISAttrGroupBlockSerializer20Impl>(); })
{
}

CRKGenPool::CRKGenPool(Creator creator) : m_creator(std::move(creator)) {}

CRKGenPool::~CRKGenPool() = default;

std::uint64_t CRKGenPool::Stamp() const
{
    // Stamps only serve reclaiming; without a hold limit the clock is not read at all
    // (it costs more than the rest of a lend on some machines).
    return m_holdLimitMs == kHoldForever ? 0 : Now();
}

std::uint64_t CRKGenPool::Now()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

CRKGenPool::ETry CRKGenPool::TryAcquireLocked(std::shared_ptr<CRKGenPoolObjectI>& out, HRESULT& hr)
{
    while (!m_free.empty()) {
        SEntry entry = std::move(m_free.front());
        m_free.erase(m_free.begin());
        if (!entry.object->IsValid())
            continue; // dropped
        entry.tick = Stamp();
        out = entry.object;
        m_lent.push_back(std::move(entry));
        hr = S_OK;
        return ETry::Got;
    }
    if (m_lent.size() < m_maximum) {
        std::shared_ptr<CRKGenPoolObjectI> object = m_creator ? m_creator() : nullptr;
        if (!object) {
            hr = E_FAIL;
            return ETry::Failed;
        }
        hr = object->Init();
        if (FAILED(hr))
            return ETry::Failed;
        if (!object->IsValid()) {
            hr = E_FAIL;
            return ETry::Failed;
        }
        m_lent.push_back({object, Stamp()});
        out = std::move(object);
        hr = S_OK;
        return ETry::Got;
    }
    hr = E_FAIL;
    return ETry::Exhausted;
}

// An object held longer than the hold limit is forgotten rather than lent again: its
// holder may still be using it, and two users of one serializer would corrupt both.
// Forgetting it makes room for a new object under the maximum.
void CRKGenPool::ReclaimLocked()
{
    const std::uint64_t now = Now();
    std::erase_if(m_lent, [&](const SEntry& e) { return now - e.tick > m_holdLimitMs; });
}

HRESULT CRKGenPool::Acquire(std::shared_ptr<CRKGenPoolObjectI>& out)
{
    std::unique_lock lock(m_lock);
    HRESULT hr = E_FAIL;
    for (;;) {
        if (TryAcquireLocked(out, hr) != ETry::Exhausted)
            return hr;
        if (m_holdLimitMs == kHoldForever || m_maximum == 0)
            return E_FAIL;
        ReclaimLocked();
        if (TryAcquireLocked(out, hr) != ETry::Exhausted)
            return hr;
        // The lock is let go while waiting, so that Release can run.
        m_released.wait_for(lock, std::chrono::milliseconds(m_retryIntervalMs));
    }
}

HRESULT CRKGenPool::AcquireWaiting(std::shared_ptr<CRKGenPoolObjectI>& out)
{
    std::unique_lock lock(m_lock);
    HRESULT hr = E_FAIL;
    for (;;) {
        if (TryAcquireLocked(out, hr) != ETry::Exhausted)
            return hr;
        if (m_maximum == 0)
            return E_FAIL;
        if (m_holdLimitMs != kHoldForever) {
            ReclaimLocked();
            if (TryAcquireLocked(out, hr) != ETry::Exhausted)
                return hr;
            m_released.wait_for(lock, std::chrono::milliseconds(m_retryIntervalMs));
        } else {
            m_released.wait(lock);
        }
    }
}

void CRKGenPool::Release(const std::shared_ptr<CRKGenPoolObjectI>& object)
{
    if (!object)
        return;
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_lent.begin(), m_lent.end(),
                               [&](const SEntry& e) { return e.object == object; });
        // An object the pool no longer counts as lent (given back twice, or forgotten by
        // a reclaim) is not taken in again: it would exceed the maximum or be lent twice.
        if (it == m_lent.end())
            return;
        if (object->IsValid())
            m_free.push_back({object, Stamp()});
        m_lent.erase(it);
    }
    m_released.notify_one();
}

void CRKGenPool::Configure(DWORD maximum, DWORD holdLimitMs, DWORD retryIntervalMs)
{
    {
        std::lock_guard lock(m_lock);
        if (m_holdLimitMs == kHoldForever && holdLimitMs != kHoldForever) {
            // Objects lent without a stamp start their hold now.
            const std::uint64_t now = Now();
            for (SEntry& e : m_lent)
                e.tick = now;
        }
        m_maximum = maximum;
        m_holdLimitMs = holdLimitMs;
        m_retryIntervalMs = retryIntervalMs;
    }
    m_released.notify_all();
}

std::size_t CRKGenPool::GetFreeCount() const
{
    std::lock_guard lock(m_lock);
    return m_free.size();
}

std::size_t CRKGenPool::GetLentCount() const
{
    std::lock_guard lock(m_lock);
    return m_lent.size();
}

CRKGenPool& GetAttrGroupSerializerPool()
{
    return CVQSingletonHolder<CRKGenPool>::Instance();
}
