/*
 * Opens queued archives on one worker thread so that their readers can be ready when the scan asks
 * for them. Request appends a job and starts or wakes the worker; Work lists jobs in queue order,
 * and Take removes a job along with those before it. The queue, the job fields and the entry count
 * are guarded by one mutex, released while an archive is listed. CScope makes an instance current
 * for its thread.
 */
#include "scan/drivers/archives/CArchiveListAhead.h"

#include "database/archives/C7ZStorageImpl.h"

#include <algorithm>

namespace VQScan {

namespace {

// Each thread has its own pointer, so the worker does not see the one set on the scan thread.
thread_local CArchiveListAhead* t_listAhead = nullptr;

} // namespace

// A job is shared, because the worker may still be listing it after Take has removed it from the
// queue.
struct CArchiveListAhead::SJob {
    std::wstring path;
    bool begun = false;
    bool done = false;
    std::shared_ptr<CArchiveReaderI> reader; // when done and opened plainly
    std::size_t entries = 0;                 // counted in m_heldEntries while held
};

CArchiveListAhead::CArchiveListAhead(Lister lister) : m_lister(lister ? lister : &C7ZStorageImpl::ListArchive) {}

CArchiveListAhead::~CArchiveListAhead()
{
    // There is a thread only if a Request got as far as starting it. It is joined while the
    // members it uses still exist.
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}

void CArchiveListAhead::Request(const std::wstring& path)
{
    bool wake = false;
    {
        const std::lock_guard guard(m_lock);
        if (m_jobs.size() >= kMaxAhead)
            return;
        auto job = std::make_shared<SJob>();
        job->path = path;
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable())
            m_worker = std::jthread([this](std::stop_token stop) { Work(std::move(stop)); });
        // A worker that is busy or just started needs no signal: it looks through the queue under
        // the lock before it waits.
        wake = m_resting && m_heldEntries < kMaxHeldEntries;
    }
    if (wake)
        m_workerWake.notify_one();
}

bool CArchiveListAhead::Take(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader)
{
    reader.reset();
    std::unique_lock guard(m_lock);
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const auto& job) { return job->path == path; });
    if (found == m_jobs.end())
        return false;
    const std::shared_ptr<SJob> job = *found;
    // The ones before it were passed by; a worker at one of them finds it gone.
    for (auto it = m_jobs.begin(); it != found; ++it)
        m_heldEntries -= (*it)->entries;
    // With A, B and C queued, taking C drops all three, so a later Take of A returns false.
    m_jobs.erase(m_jobs.begin(), std::next(found));
    if (job->begun)
        m_jobDone.wait(guard, [&] { return job->done; });
    m_heldEntries -= job->entries;
    job->entries = 0;
    reader = std::move(job->reader);
    if (reader)
        ++m_taken;
    // A worker that rested for the entries held goes on.
    const bool wake = m_resting && m_heldEntries < kMaxHeldEntries &&
                      std::any_of(m_jobs.begin(), m_jobs.end(), [](const auto& j) { return !j->begun; });
    guard.unlock();
    if (wake)
        m_workerWake.notify_one();
    return reader != nullptr;
}

std::size_t CArchiveListAhead::GetTaken() const
{
    const std::lock_guard guard(m_lock);
    return m_taken;
}

void CArchiveListAhead::Work(std::stop_token stop)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        std::shared_ptr<SJob> job;
        const auto next = [&] {
            const auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [](const auto& j) { return !j->begun; });
            // The limit is tested before a job starts, not after: with 262143 entries held another
            // archive is still listed, however large, and the total may pass 262144.
            job = it != m_jobs.end() && m_heldEntries < kMaxHeldEntries ? *it : nullptr;
            return job != nullptr;
        };
        m_resting = true;
        const bool due = m_workerWake.wait(guard, stop, next);
        m_resting = false;
        if (!due)
            return; // stopping
        job->begun = true;
        const std::wstring path = job->path;
        guard.unlock();
        std::shared_ptr<CArchiveReaderI> reader;
        // Success codes other than S_OK count as failures too, so the caller of Take gets no
        // reader and opens the archive itself.
        if (m_lister(path, reader) != S_OK)
            reader.reset();
        guard.lock();
        job->done = true;
        const bool held = std::find(m_jobs.begin(), m_jobs.end(), job) != m_jobs.end();
        if (held && reader) {
            // The extra one makes an archive without entries count towards the limit as well.
            job->entries = reader->GetEntries().size() + 1;
            m_heldEntries += job->entries;
            job->reader = std::move(reader);
        }
        // A taker waiting for this job, if any.
        m_jobDone.notify_all();
        if (!held) {
            // Dropped while it was listed: what it read goes away outside the lock.
            guard.unlock();
            reader.reset();
            guard.lock();
        }
    }
}

CArchiveListAhead* CArchiveListAhead::Current()
{
    return t_listAhead;
}

CArchiveListAhead::CScope::CScope() : m_ahead(std::make_unique<CArchiveListAhead>()), m_outer(t_listAhead)
{
    t_listAhead = m_ahead.get();
}

CArchiveListAhead::CScope::~CScope()
{
    // Runs before m_ahead is destroyed, so Current does not return a dead object. Nested scopes
    // must end in reverse order, on the thread that made them.
    t_listAhead = m_outer;
}

} // namespace VQScan
