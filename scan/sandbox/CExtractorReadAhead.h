#pragma once
// Extractor work done ahead of the scan, so that several extractors decode at once where a
// scan meets many media files. The scan plans, in the order it will reach the files, the
// requests their readers will make (a picture's thumbnail or header, a song's tags, a
// video's stream records, a PDF's or an HTML page's text: see PlanMediaReadAhead); worker
// threads hand them to the pool's extractors, one request per worker at a time, and keep the
// replies. When a reader then makes the same request for the same file (the readers of
// ExtractorRequests.h all ask through here), it takes that reply instead of asking an
// extractor itself: at once when it is there, after waiting for the worker at it, or not at
// all when no worker has begun it (the reader runs it then: it is the scan's turn).
//
// Each request keeps the limits of a file as without read-ahead (the pool's wall time, the
// extractor's own limits): a file that stops its extractor costs that file only, and its
// reader is handed the same failure and text as if it had asked itself. The workers open
// the files themselves (never following a link); a file they cannot open is left to its
// reader, which then says why. The one member of a single compressed file (a ".pdf.gz")
// is read ahead too, under the name the scan gives the member: its worker unpacks it as the
// archive storage does, into memory of its own, and hands the extractor those bytes; a
// member larger than kMaxMemberBytes, or a file that is no such stream, is left to its
// reader.
//
// The documents of an archive of several members are read ahead by one job per archive
// (RequestArchiveMembers): its worker opens the archive itself and unpacks the members
// planned in one pass through it, in the archive's order, each into memory of its own,
// handing each to an extractor in turn. The scan reaches them in its own order, long after
// the archive was listed (its folders are listed as it reaches them): their replies are
// handed out by member, not in the order planned, and passing other requests drops none of
// them. A member the scan reaches before its worker began it is left to its reader, and
// skipped by the worker. The job ends its pass early (what it has not begun is left to the
// readers) when its archive cannot be read as listed, and before a member while the replies
// of archive members not taken and the member being decoded hold more than
// kMaxArchiveHeldBytes (counted apart from kMaxHeldBytes, since the scan takes them late).
// Archive jobs come before the files planned in order, on half the workers at most. A job
// is stopped between blocks of a member it unpacks, not while its archive is listed or
// passed through to the members planned (the scan itself opens an archive so).
//
// Memory stays bounded: the workers run at most kMaxAhead requests beyond the next one the
// scan takes (stopped there, they go on when kResumeAhead remain), and rest while the
// replies not yet taken and the members being decoded hold more than kMaxHeldBytes. A
// request the scan passes by (it took a later one) is dropped, and stopped if still running.
// The workers start with the first request planned (a scan without media files starts
// none) and are stopped and joined when the object goes; a running request is then stopped
// at once, its extractor killed.

#include "scan/sandbox/CExtractorPool.h"
#include "scan/sandbox/ExtractorProtocol.h"

#include "core/files/CVQFileI.h"
#include "platform/win/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace VQScan::Extractor {

// What the pool answered a request: its code, its reply, and the text of its failure. For a
// picture's thumbnail, also the JPEG the scan stores, made of the reply's pixels on the
// worker once the reply is there (null when the reply holds no thumbnail, or was taken
// before the worker made it: its reader then makes it, or says why there is none).
struct SReadAheadResult {
    HRESULT hr = E_FAIL;
    SMessage reply;
    std::wstring failure;
    CVQFilePtr thumbnailJpeg;
};

class CExtractorReadAhead {
public:
    // Far enough ahead that a document begun there (a PDF takes up to a second) is mostly
    // done when the scan reaches it; what the replies hold stays within kMaxHeldBytes.
    static constexpr std::size_t kMaxAhead = 256;
    // Workers stopped at kMaxAhead go on once the scan is this close to the first request
    // not begun.
    static constexpr std::size_t kResumeAhead = kMaxAhead / 2;
    static constexpr std::uint64_t kMaxHeldBytes = 96u << 20;
    static constexpr std::uint64_t kMaxMemberBytes = 32u << 20;
    static constexpr std::uint64_t kMaxArchiveHeldBytes = 32u << 20;
    // The most members of one archive planned (the first ones the scan lists).
    static constexpr std::size_t kMaxArchiveMembers = kMaxAhead;

    // A member of an archive to read ahead: its path as the scan names it, its item index in
    // the archive's reader with its stored path and size as listed (checked against the
    // worker's own listing), and the request its reader will make.
    struct SArchiveMember {
        std::wstring path;
        std::size_t index = 0;
        std::wstring storedPath;
        std::uint64_t size = 0;
        SMessage request;
    };

    // workers: how many requests run at once (at least one). cancelled is asked (on the
    // taking thread) while a reader waits for a worker's reply.
    CExtractorReadAhead(std::shared_ptr<CExtractorPool> pool, unsigned workers, std::function<bool()> cancelled);
    ~CExtractorReadAhead();
    CExtractorReadAhead(const CExtractorReadAhead&) = delete;
    CExtractorReadAhead& operator=(const CExtractorReadAhead&) = delete;

    const CExtractorPool* GetPool() const { return m_pool.get(); }

    // Plans request for the file at path (a request planned twice counts once).
    void Request(const std::wstring& path, SMessage request);
    // Plans request for the one member of the single compressed file at compressedPath,
    // taken under memberPath (the member's path as the scan names it).
    void RequestMember(const std::wstring& memberPath, const std::wstring& compressedPath, SMessage request);
    // Plans the members of the archive at archivePath as one job (see above); members
    // planned already, and those beyond kMaxArchiveMembers, are left out.
    void RequestArchiveMembers(const std::wstring& archivePath, std::vector<SArchiveMember> members);
    // True with the pool's answer when request was planned for path and a worker ran it
    // (waited for when it is running; E_ABORT when cancelled meanwhile); the requests
    // planned before it are dropped. False when it was not planned, was dropped or taken,
    // was not begun yet, or its worker could not open the file: the caller runs it.
    bool Take(const std::wstring& path, const SMessage& request, SReadAheadResult& result);

    // How many requests the workers finished, how many were handed out from ahead, and how
    // many workers run.
    std::size_t GetDone() const;
    std::size_t GetTaken() const;
    std::size_t GetWorkerCount() const;

    // The read-ahead of the scan on this thread (innermost scope), or null.
    static CExtractorReadAhead* Current();

    // While it lives, the readers on this thread take from a read-ahead over the scan's
    // pool (GetExtractorPool), made when that pool decodes outside the program with more
    // than one extractor: one worker per extractor. cancelled: the scan's cancel request.
    class CScope {
    public:
        explicit CScope(std::function<bool()> cancelled);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
        CExtractorReadAhead* Get() const { return m_readAhead.get(); }

    private:
        std::unique_ptr<CExtractorReadAhead> m_readAhead;
        CExtractorReadAhead* m_outer;
    };

private:
    struct SJob;
    struct SMemberJob;
    struct SArchiveJob;
    static std::string KeyOf(const std::wstring& path, const SMessage& request);
    void Plan(const std::wstring& path, std::wstring source, SMessage request);
    // The descriptor the job's extractor reads (-1 when the worker leaves it to the reader);
    // memberBytes: what an unpacked member holds, counted as held while it runs.
    int OpenJobFile(const SJob& job, const std::stop_token& stop, std::uint64_t& memberBytes);
    void Work(std::stop_token stop);
    // Runs the archive job's members; m_lock held on entry and on return.
    void RunArchive(SArchiveJob& archive, std::unique_lock<std::mutex>& guard, const std::stop_token& stop);
    // The member's reply, taken; m_lock held.
    bool TakeMember(const std::shared_ptr<SMemberJob>& member, std::unique_lock<std::mutex>& guard,
                    SReadAheadResult& result);
    void StartWorkers(); // m_lock held
    bool CanStart() const; // m_lock held
    bool CanStartArchive() const; // m_lock held
    void Drop(const std::shared_ptr<SJob>& job);

    std::shared_ptr<CExtractorPool> m_pool;
    unsigned m_workerCount;
    std::function<bool()> m_cancelled;

    mutable std::mutex m_lock;
    std::condition_variable_any m_workerWake;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<SJob>> m_jobs; // in the order planned, taken ones removed
    std::unordered_map<std::string, std::shared_ptr<SJob>> m_index;
    std::size_t m_next = 0;        // the first job in m_jobs no worker has begun
    std::uint64_t m_heldBytes = 0; // of the replies done and not taken
    std::deque<std::shared_ptr<SArchiveJob>> m_archives; // not begun yet
    std::unordered_map<std::string, std::shared_ptr<SMemberJob>> m_members; // not taken yet
    std::uint64_t m_archiveHeldBytes = 0; // of the archive members' replies, and those decoding
    unsigned m_archivesRunning = 0;
    std::size_t m_done = 0;
    std::size_t m_taken = 0;
    std::vector<std::jthread> m_workers; // last: started with the first request
};

} // namespace VQScan::Extractor
