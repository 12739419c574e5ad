#include "scan/sandbox/CExtractorReadAhead.h"

#include "scan/sandbox/ExtractorRequests.h"
#include "scan/imaging/ImageThumbnail.h"
#include "scan/sandbox/ExtractorReplies.h"

#include "database/archives/C7ZStorageImpl.h"

#include "core/files/CVQFileFSImpl.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VQScan::Extractor {

namespace {

// How often a reader waiting for a worker asks whether the scan was cancelled.
constexpr std::chrono::milliseconds kTakerPoll{20};

thread_local CExtractorReadAhead* t_readAhead = nullptr;

std::uint64_t ReplyBytes(const SMessage& reply)
{
    std::uint64_t bytes = sizeof reply;
    for (const SValue& value : reply.values)
        bytes += sizeof value + value.bytes.size();
    return bytes;
}

// The thumbnail a reply to request carries, read into thumbnail: false when the reply holds
// none (its reader then reads the reply itself, and says why).
bool ReadAheadThumbnail(const SMessage& request, const SMessage& reply, VQISPreview::SImageThumbnail& thumbnail)
{
    if (request.code != static_cast<std::uint8_t>(ERequest::kImageThumbnail) || request.values.size() != 3)
        return false;
    const std::int64_t boxWidth = request.values[1].integer;
    const std::int64_t boxHeight = request.values[2].integer;
    if (boxWidth < 1 || boxWidth > VQISPreview::kMaxThumbnailSide || boxHeight < 1 ||
        boxHeight > VQISPreview::kMaxThumbnailSide)
        return false;
    return ReadImageThumbnailReply(reply, static_cast<int>(boxWidth), static_cast<int>(boxHeight), thumbnail) == S_OK;
}

// The regular file at path opened for reading, never through a link; -1 otherwise.
int OpenRegularFile(const std::wstring& path)
{
    const int fd = ::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The memory file an archive member is unpacked into: no more than its listed size, and no
// further once stopped answers true.
class CMemberCopy : public CVQFileFSImpl {
public:
    CMemberCopy(int& fd, std::uint64_t maxBytes, std::function<bool()> stopped)
        : CVQFileFSImpl(fd), m_left(maxBytes), m_stopped(std::move(stopped))
    {
    }
    using CVQFileI::Write;
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override
    {
        if (written)
            *written = 0;
        if (m_stopped())
            return E_ABORT;
        if (count > m_left)
            return STG_E_MEDIUMFULL;
        m_left -= count;
        return CVQFileFSImpl::Write(buffer, count, written);
    }

private:
    std::uint64_t m_left;
    std::function<bool()> m_stopped;
};

} // namespace

// A member of an archive job: the same states as a job, and passed once the scan reached it
// (taken, or left to its reader).
struct CExtractorReadAhead::SMemberJob {
    std::string key;
    SArchiveMember member;
    bool passed = false;
    bool running = false;
    bool done = false;
    bool opened = false;
    bool counted = false; // its reply's bytes are in m_archiveHeldBytes
    std::uint64_t bytes = 0;
    SReadAheadResult result;
};

struct CExtractorReadAhead::SArchiveJob {
    std::wstring path;
    std::vector<std::shared_ptr<SMemberJob>> members; // in the archive's order
};

struct CExtractorReadAhead::SJob {
    std::string key;
    std::wstring path;
    std::wstring source; // the compressed file whose one member path names; empty: path itself
    SMessage request;
    std::atomic<bool> dropped{false}; // passed by: its worker stops it
    bool taken = false;               // out of the queue: its reply is no longer held here
    bool done = false;
    bool opened = false;  // the worker opened the file and asked the pool
    bool counted = false; // its reply's bytes are in m_heldBytes
    std::uint64_t bytes = 0;
    SReadAheadResult result;
};

CExtractorReadAhead::CExtractorReadAhead(std::shared_ptr<CExtractorPool> pool, unsigned workers,
                                         std::function<bool()> cancelled)
    : m_pool(std::move(pool)), m_workerCount(std::max(1u, workers)), m_cancelled(std::move(cancelled))
{
}

CExtractorReadAhead::~CExtractorReadAhead()
{
    {
        const std::lock_guard guard(m_lock);
        for (const std::shared_ptr<SJob>& job : m_jobs)
            job->dropped = true;
    }
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    m_workerWake.notify_all();
    // The workers are joined here, before the jobs and the lock go.
    for (std::jthread& worker : m_workers)
        worker = std::jthread();
}

std::string CExtractorReadAhead::KeyOf(const std::wstring& path, const SMessage& request)
{
    std::string key = qbwin::WideToUtf8(path);
    key += '\0';
    key += EncodePayload(request);
    return key;
}

bool CExtractorReadAhead::CanStart() const
{
    return m_next < m_jobs.size() && m_next < kMaxAhead && m_heldBytes <= kMaxHeldBytes;
}

bool CExtractorReadAhead::CanStartArchive() const
{
    // Half the workers at most go through archives: the others keep to the files planned in
    // order.
    return !m_archives.empty() && m_archiveHeldBytes <= kMaxArchiveHeldBytes &&
           m_archivesRunning < (m_workerCount + 1) / 2;
}

void CExtractorReadAhead::StartWorkers()
{
    if (!m_workers.empty())
        return;
    m_workers.reserve(m_workerCount);
    for (unsigned i = 0; i < m_workerCount; ++i)
        m_workers.emplace_back([this](std::stop_token stop) { Work(stop); });
}

void CExtractorReadAhead::Request(const std::wstring& path, SMessage request)
{
    Plan(path, std::wstring(), std::move(request));
}

void CExtractorReadAhead::RequestMember(const std::wstring& memberPath, const std::wstring& compressedPath,
                                        SMessage request)
{
    Plan(memberPath, compressedPath, std::move(request));
}

void CExtractorReadAhead::Plan(const std::wstring& path, std::wstring source, SMessage request)
{
    auto job = std::make_shared<SJob>();
    job->key = KeyOf(path, request);
    job->path = path;
    job->source = std::move(source);
    job->request = std::move(request);
    const std::lock_guard guard(m_lock);
    if (m_members.count(job->key) || !m_index.emplace(job->key, job).second)
        return;
    m_jobs.push_back(std::move(job));
    StartWorkers();
    if (CanStart())
        m_workerWake.notify_one();
}

void CExtractorReadAhead::RequestArchiveMembers(const std::wstring& archivePath, std::vector<SArchiveMember> members)
{
    if (members.size() > kMaxArchiveMembers)
        members.resize(kMaxArchiveMembers);
    std::sort(members.begin(), members.end(),
              [](const SArchiveMember& a, const SArchiveMember& b) { return a.index < b.index; });
    auto archive = std::make_shared<SArchiveJob>();
    archive->path = archivePath;
    const std::lock_guard guard(m_lock);
    for (SArchiveMember& member : members) {
        auto job = std::make_shared<SMemberJob>();
        job->key = KeyOf(member.path, member.request);
        job->member = std::move(member);
        if (m_index.count(job->key) || !m_members.emplace(job->key, job).second)
            continue;
        archive->members.push_back(std::move(job));
    }
    if (archive->members.empty())
        return;
    m_archives.push_back(std::move(archive));
    StartWorkers();
    if (CanStartArchive())
        m_workerWake.notify_one();
}

void CExtractorReadAhead::Drop(const std::shared_ptr<SJob>& job)
{
    job->dropped = true;
    job->taken = true;
    m_index.erase(job->key);
    if (job->counted)
        m_heldBytes -= job->bytes;
    job->counted = false;
}

bool CExtractorReadAhead::Take(const std::wstring& path, const SMessage& request, SReadAheadResult& result)
{
    const std::string key = KeyOf(path, request);
    std::unique_lock guard(m_lock);
    const auto indexed = m_index.find(key);
    if (indexed == m_index.end()) {
        const auto member = m_members.find(key);
        if (member == m_members.end())
            return false;
        const std::shared_ptr<SMemberJob> job = member->second;
        m_members.erase(member);
        return TakeMember(job, guard, result);
    }
    const std::shared_ptr<SJob> job = indexed->second;
    std::size_t at = 0;
    while (m_jobs[at] != job)
        ++at;
    const bool started = at < m_next;
    const bool overHeld = m_heldBytes > kMaxHeldBytes;
    // The requests planned before this one were passed by; this one is handed out once.
    for (std::size_t i = 0; i < at; ++i)
        Drop(m_jobs[i]);
    m_index.erase(indexed);
    job->taken = true;
    if (job->counted)
        m_heldBytes -= job->bytes;
    job->counted = false;
    m_jobs.erase(m_jobs.begin(), m_jobs.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    m_next = started ? m_next - (at + 1) : 0;
    // Workers resting at the bound are woken once half of it is free again, not for each
    // reply taken: one wake-up then starts a run of requests instead of one. Workers resting
    // for the bytes held are woken as soon as these are within the bound again.
    if ((m_next < kResumeAhead || overHeld) && CanStart())
        m_workerWake.notify_all();
    if (!started)
        return false;
    while (!job->done) {
        if (m_cancelled && m_cancelled()) {
            job->dropped = true;
            result = SReadAheadResult{E_ABORT, SMessage{}, L"The scan was cancelled.", nullptr};
            return true;
        }
        m_jobDone.wait_for(guard, kTakerPoll);
    }
    if (!job->opened)
        return false;
    result = std::move(job->result);
    ++m_taken;
    return true;
}

bool CExtractorReadAhead::TakeMember(const std::shared_ptr<SMemberJob>& job, std::unique_lock<std::mutex>& guard,
                                     SReadAheadResult& result)
{
    job->passed = true;
    if (!job->running && !job->done)
        return false; // not begun: its worker skips it
    while (!job->done) {
        if (m_cancelled && m_cancelled()) {
            result = SReadAheadResult{E_ABORT, SMessage{}, L"The scan was cancelled.", nullptr};
            return true;
        }
        m_jobDone.wait_for(guard, kTakerPoll);
    }
    if (job->counted)
        m_archiveHeldBytes -= job->bytes;
    job->counted = false;
    if (CanStartArchive())
        m_workerWake.notify_all();
    if (!job->opened)
        return false;
    result = std::move(job->result);
    ++m_taken;
    return true;
}

std::size_t CExtractorReadAhead::GetDone() const
{
    const std::lock_guard guard(m_lock);
    return m_done;
}

std::size_t CExtractorReadAhead::GetTaken() const
{
    const std::lock_guard guard(m_lock);
    return m_taken;
}

std::size_t CExtractorReadAhead::GetWorkerCount() const
{
    const std::lock_guard guard(m_lock);
    return m_workers.size();
}

int CExtractorReadAhead::OpenJobFile(const SJob& job, const std::stop_token& stop, std::uint64_t& memberBytes)
{
    memberBytes = 0;
    if (job.source.empty())
        return OpenRegularFile(job.path);
    const int compressed = OpenRegularFile(job.source);
    if (compressed < 0)
        return -1;
    int member = ::memfd_create("quillbrook-member", MFD_CLOEXEC);
    std::uint64_t written = 0;
    const HRESULT unpacked =
        member < 0 ? E_FAIL
                   : ExtractCompressedStream(compressed, member, kMaxMemberBytes,
                                             [&stop, &job] { return stop.stop_requested() || job.dropped.load(); },
                                             written);
    ::close(compressed);
    if (FAILED(unpacked) || ::lseek(member, 0, SEEK_SET) != 0) {
        if (member >= 0)
            ::close(member);
        return -1;
    }
    memberBytes = written;
    return member;
}

void CExtractorReadAhead::Work(std::stop_token stop)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_workerWake.wait(guard, stop, [this] { return CanStartArchive() || CanStart(); });
        if (stop.stop_requested())
            return;
        if (CanStartArchive()) {
            const std::shared_ptr<SArchiveJob> archive = m_archives.front();
            m_archives.pop_front();
            ++m_archivesRunning;
            RunArchive(*archive, guard, stop);
            --m_archivesRunning;
            if (CanStartArchive() || CanStart())
                m_workerWake.notify_all();
            continue;
        }
        const std::shared_ptr<SJob> job = m_jobs[m_next++];
        guard.unlock();
        SReadAheadResult result;
        bool opened = false;
        std::uint64_t memberBytes = 0;
        const int fd = OpenJobFile(*job, stop, memberBytes);
        if (memberBytes > 0) {
            guard.lock();
            m_heldBytes += memberBytes;
            guard.unlock();
        }
        if (fd >= 0) {
            opened = true;
            result.hr = m_pool->Run(job->request, fd, job->path, result.reply,
                                    [&stop, &job] { return stop.stop_requested() || job->dropped.load(); });
            ::close(fd);
            if (FAILED(result.hr))
                result.failure = CVQErrorGlobal::Snapshot().GetDescription();
            // Stopped because it was passed by: whoever still wants it asks again.
            if (result.hr == E_ABORT)
                opened = false;
        }
        // A thumbnail's JPEG is made after the reply is handed out: a reader that comes for
        // it meanwhile takes the reply as it is and makes the JPEG itself, without waiting.
        VQISPreview::SImageThumbnail thumbnail;
        const bool encode = opened && SUCCEEDED(result.hr) && ReadAheadThumbnail(job->request, result.reply, thumbnail);
        guard.lock();
        m_heldBytes -= memberBytes;
        if (memberBytes > 0 && CanStart())
            m_workerWake.notify_all();
        job->opened = opened;
        job->bytes = opened ? ReplyBytes(result.reply) : 0;
        job->result = std::move(result);
        job->done = true;
        if (!job->taken) {
            m_heldBytes += job->bytes;
            job->counted = true;
        }
        m_jobDone.notify_all();
        if (encode && !job->taken && !job->dropped.load()) {
            guard.unlock();
            // Made again by its reader when it cannot be made here.
            CVQFilePtr jpeg;
            LONGLONG size = 0;
            if (FAILED(VQISPreview::MakeImageThumbnailJpeg(thumbnail, jpeg)) || FAILED(jpeg->GetSize(size)))
                jpeg.reset();
            thumbnail = {};
            guard.lock();
            if (jpeg && !job->taken && !job->dropped.load()) {
                job->result.thumbnailJpeg = std::move(jpeg);
                job->bytes += static_cast<std::uint64_t>(size);
                if (job->counted)
                    m_heldBytes += static_cast<std::uint64_t>(size);
            }
        }
        // Finished with what it makes of the reply.
        ++m_done;
    }
}

void CExtractorReadAhead::RunArchive(SArchiveJob& archive, std::unique_lock<std::mutex>& guard,
                                     const std::stop_token& stop)
{
    // The scan may have reached every member already.
    if (std::all_of(archive.members.begin(), archive.members.end(),
                    [](const std::shared_ptr<SMemberJob>& job) { return job->passed; }))
        return;
    guard.unlock();
    // An archive reader of its own, opened as the scan opens it when that needs no password
    // (an encrypted listing, and a help file, are left to the scan).
    std::shared_ptr<CArchiveReaderI> reader;
    if (C7ZStorageImpl::ListArchive(archive.path, reader) != S_OK)
        reader.reset();
    guard.lock();
    for (const std::shared_ptr<SMemberJob>& job : archive.members) {
        if (!reader || stop.stop_requested())
            break;
        if (job->passed)
            continue;
        if (m_archiveHeldBytes > kMaxArchiveHeldBytes)
            break;
        job->running = true;
        const SArchiveMember& member = job->member;
        m_archiveHeldBytes += member.size;
        guard.unlock();
        // The member as the scan listed it, unpacked as the scan unpacks it.
        const auto stopped = [&stop] { return stop.stop_requested(); };
        const std::vector<SArchiveEntry>& entries = reader->GetEntries();
        bool unpacked = false;
        int fd = -1;
        if (member.index < entries.size()) {
            const SArchiveEntry& entry = entries[member.index];
            if (entry.path == member.storedPath && entry.size == member.size && !entry.isDir && !entry.isLink &&
                !entry.encrypted)
                fd = ::memfd_create("quillbrook-member", MFD_CLOEXEC);
        }
        if (fd >= 0) {
            const int copyFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            int owned = copyFd;
            if (copyFd >= 0) {
                CMemberCopy copy(owned, member.size, stopped);
                unpacked = reader->Extract(member.index, copy, nullptr) == S_OK && ::lseek(fd, 0, SEEK_SET) == 0;
            }
        }
        SReadAheadResult result;
        bool opened = false;
        if (unpacked) {
            opened = true;
            result.hr = m_pool->Run(member.request, fd, member.path, result.reply, stopped);
            if (FAILED(result.hr))
                result.failure = CVQErrorGlobal::Snapshot().GetDescription();
            if (result.hr == E_ABORT)
                opened = false;
        }
        if (fd >= 0)
            ::close(fd);
        guard.lock();
        m_archiveHeldBytes -= member.size;
        job->opened = opened;
        job->bytes = opened ? ReplyBytes(result.reply) : 0;
        job->result = std::move(result);
        job->running = false;
        job->done = true;
        ++m_done;
        if (!job->passed) {
            m_archiveHeldBytes += job->bytes;
            job->counted = true;
        }
        m_jobDone.notify_all();
        // An archive that does not read as listed: the rest is left to the readers.
        if (!unpacked)
            break;
    }
}

CExtractorReadAhead* CExtractorReadAhead::Current()
{
    return t_readAhead;
}

CExtractorReadAhead::CScope::CScope(std::function<bool()> cancelled) : m_outer(t_readAhead)
{
    std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
    const unsigned size = pool->GetOptions().size;
    if (!pool->DecodesInProcess() && size > 1)
        m_readAhead = std::make_unique<CExtractorReadAhead>(std::move(pool), size, std::move(cancelled));
    t_readAhead = m_readAhead ? m_readAhead.get() : m_outer;
}

CExtractorReadAhead::CScope::~CScope()
{
    t_readAhead = m_outer;
}

} // namespace VQScan::Extractor
