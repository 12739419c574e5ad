#include "scan/drivers/fs/CFSFolderReadAhead.h"

#include <algorithm>

namespace {

// The path without trailing separators (but "/" itself), as CFSFolderListing keeps it: a
// folder's path may be asked for with one and taken without, or the other way round.
std::wstring FolderKey(const std::wstring& path)
{
    std::size_t length = path.size();
    while (length > 1 && path[length - 1] == L'/')
        --length;
    return path.substr(0, length);
}

} // namespace

struct CFSFolderReadAhead::SJob {
    std::wstring path;
    bool done = false;
    HRESULT result = E_FAIL;
    CFSFolderListing listing;
};

CFSFolderReadAhead::CFSFolderReadAhead()
{
    // One processor is the scan's own.
    const std::size_t processors = std::thread::hardware_concurrency();
    const std::size_t count = std::clamp<std::size_t>(processors > 1 ? processors - 1 : 0, kMinWorkers, kMaxWorkers);
    m_workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        m_workers.emplace_back([this](std::stop_token stop) { Work(stop); });
}

CFSFolderReadAhead::~CFSFolderReadAhead()
{
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    m_workerWake.notify_all();
    // The workers are joined here, before the jobs and the lock go.
    for (std::jthread& worker : m_workers)
        worker = std::jthread();
}

void CFSFolderReadAhead::WakeWorkerIfDue()
{
    if (m_resting <= m_wakeups || m_next >= m_jobs.size())
        return;
    if (m_next >= (m_full ? kResumeAhead : kMaxAhead))
        return;
    ++m_wakeups;
    m_workerWake.notify_one();
}

void CFSFolderReadAhead::Request(const std::wstring& path)
{
    auto job = std::make_shared<SJob>();
    job->path = FolderKey(path);
    const std::lock_guard guard(m_lock);
    m_jobs.push_back(std::move(job));
    WakeWorkerIfDue();
}

bool CFSFolderReadAhead::Take(const std::wstring& path, HRESULT& result, CFSFolderListing& listing)
{
    const std::wstring key = FolderKey(path);
    std::unique_lock guard(m_lock);
    const auto found =
        std::find_if(m_jobs.begin(), m_jobs.end(), [&](const std::shared_ptr<SJob>& job) { return job->path == key; });
    if (found == m_jobs.end())
        return false;
    const std::size_t at = static_cast<std::size_t>(found - m_jobs.begin());
    const std::shared_ptr<SJob> job = *found;
    const bool started = at < m_next;
    // The folders asked for before this one were passed by; this one is handed out once.
    m_jobs.erase(m_jobs.begin(), m_jobs.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    m_next = started ? m_next - (at + 1) : 0;
    // Room for the workers to read further ahead.
    WakeWorkerIfDue();
    if (!started) {
        // The workers are behind: reading it here is quicker than waiting.
        guard.unlock();
        result = CFSFolderListing::Read(path, listing);
        return true;
    }
    if (!job->done) {
        ++m_takersWaiting;
        m_jobDone.wait(guard, [&] { return job->done; });
        --m_takersWaiting;
    }
    result = job->result;
    listing = std::move(job->listing);
    return true;
}

std::size_t CFSFolderReadAhead::GetFoldersRead()
{
    const std::lock_guard guard(m_lock);
    return m_read;
}

void CFSFolderReadAhead::Work(std::stop_token stop)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (m_next >= m_jobs.size() || m_next >= kMaxAhead) {
            m_full = m_next >= kMaxAhead;
            ++m_resting;
            m_workerWake.wait(guard, stop, [&] { return m_wakeups > 0; });
            --m_resting;
            if (m_wakeups > 0)
                --m_wakeups;
            m_full = false;
            if (stop.stop_requested())
                return;
            continue;
        }
        const std::shared_ptr<SJob> job = m_jobs[m_next++];
        guard.unlock();
        CFSFolderListing listing;
        const HRESULT result = CFSFolderListing::Read(job->path, listing);
        guard.lock();
        job->listing = std::move(listing);
        job->result = result;
        job->done = true;
        ++m_read;
        if (m_takersWaiting > 0)
            m_jobDone.notify_all();
    }
}
