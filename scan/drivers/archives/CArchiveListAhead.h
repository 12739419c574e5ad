#pragma once
// Archives listed ahead of the scan on a worker thread: when the folder driver lists a disk
// folder, the archives in it that the scan will list are opened ahead (their listing read,
// a single compressed stream unpacked to its end to learn its size), and the archive driver
// takes the opened reader when the scan reaches the archive, so the scan thread goes on with
// the items before it meanwhile.
//
// Only what opens plainly is handed out: an archive that fails, asks for a password or is a
// help file is opened again by the taker, so its errors, prompts and log lines come out as
// before. The jobs are taken in the order asked for; those asked for before a taken one are
// dropped (the scan passed them by). At most kMaxAhead are held, and the worker rests while
// the listings done and not taken hold kMaxHeldEntries entries, so memory stays bounded.
// The worker is started with the first request and stopped and joined when the object goes.

#include "database/archives/CArchiveReaderI.h"

class CFSFolderListing;

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace VQScan {

struct SScanParams;

class CArchiveListAhead {
public:
    static constexpr std::size_t kMaxAhead = 256;
    static constexpr std::size_t kMaxHeldEntries = std::size_t{1} << 18;

    // lister: opens one archive (C7ZStorageImpl::ListArchive unless a test gives another);
    // called on the worker thread.
    using Lister = HRESULT (*)(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader);
    explicit CArchiveListAhead(Lister lister = nullptr);
    ~CArchiveListAhead();
    CArchiveListAhead(const CArchiveListAhead&) = delete;
    CArchiveListAhead& operator=(const CArchiveListAhead&) = delete;

    // Queues the archive file at path (the disk path the driver opens) to be listed ahead;
    // ignored when kMaxAhead are held already.
    void Request(const std::wstring& path);
    // True with the reader opened ahead for path (its end is waited for when the worker is
    // at it); the requests before it are dropped. False when it was not asked for, was
    // dropped, was not begun yet (dropped now) or did not open plainly: the caller opens it.
    bool Take(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader);
    // How many archives were handed out from ahead.
    std::size_t GetTaken() const;

    // The list-ahead of the scan on this thread (innermost scope), or null.
    static CArchiveListAhead* Current();

    // While it lives, the scan on this thread lists its archives ahead.
    class CScope {
    public:
        CScope();
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
        CArchiveListAhead* Get() const { return m_ahead.get(); }

    private:
        std::unique_ptr<CArchiveListAhead> m_ahead;
        CArchiveListAhead* m_outer;
    };

private:
    struct SJob;
    void Work(std::stop_token stop);

    Lister m_lister;
    mutable std::mutex m_lock;
    std::condition_variable_any m_workerWake;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<SJob>> m_jobs; // in the order asked for, taken ones removed
    std::size_t m_heldEntries = 0;            // of the listings done and not taken
    bool m_resting = false;
    std::size_t m_taken = 0;
    std::jthread m_worker; // last: started with the first request
};

// Asks the scan's list-ahead (if any) for the archives of the listed disk folder that the
// scan will list: regular files that the archive driver, enabled in the scan, takes and
// lists by their names.
void PlanArchiveListAhead(const SScanParams& params, const CFSFolderListing& listing);

} // namespace VQScan
