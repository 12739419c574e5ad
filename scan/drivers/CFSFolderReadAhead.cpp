#include "scan/drivers/CFSFolderReadAhead.h"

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

CFSFolderReadAhead::CFSFolderReadAhead() : m_worker([this](std::stop_token stop) { Work(stop); })
{
}

CFSFolderReadAhead::~CFSFolderReadAhead()
{
    m_worker.request_stop();
    m_changed.notify_all();
    // The jthread joins here, before the jobs and the lock go.
    m_worker = std::jthread();
}

void CFSFolderReadAhead::Request(const std::wstring& path)
{
    {
        const std::lock_guard guard(m_lock);
        auto job = std::make_shared<SJob>();
        job->path = FolderKey(path);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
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
    // Room for the worker to read further ahead.
    m_changed.notify_all();
    if (!started) {
        // The worker is behind: reading it here is quicker than waiting.
        guard.unlock();
        result = CFSFolderListing::Read(path, listing);
        return true;
    }
    m_changed.wait(guard, [&] { return job->done; });
    result = job->result;
    listing = std::move(job->listing);
    return true;
}

void CFSFolderReadAhead::Work(std::stop_token stop)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait(guard, stop, [&] { return m_next < m_jobs.size() && m_next < kMaxAhead; });
        if (stop.stop_requested())
            return;
        const std::shared_ptr<SJob> job = m_jobs[m_next++];
        guard.unlock();
        CFSFolderListing listing;
        const HRESULT result = CFSFolderListing::Read(job->path, listing);
        guard.lock();
        job->listing = std::move(listing);
        job->result = result;
        job->done = true;
        m_changed.notify_all();
    }
}
