#pragma once
// Disk folders listed ahead of the scan on a few worker threads: the folder driver asks for
// the subfolders of each folder it lists, in the order it lists them, and takes each listing
// when the scan reaches that subfolder (breadth-first, so in the same order). The scan thread
// meanwhile writes the items of the folders before. A listing is handed out once: a step
// tried again reads the disk itself. Folders the scan passes by (taken out of order or never)
// are dropped, and the workers read at most kMaxAhead folders beyond those taken, so memory
// stays bounded (a folder asked for and not read yet costs its path, beside the scan's own
// queued element for it). Once that far ahead they rest until the scan has taken half of
// them: waking a thread costs far more than listing a small folder, so neither side wakes the
// other per folder. The scan takes the listings in order, so one worker that is slow on a
// folder (a large one, or a worker the system has put aside) holds it up; the others list the
// folders after it meanwhile: one worker per free processor, from kMinWorkers to kMaxWorkers.
// The workers are stopped and joined when the object goes.

#include "scan/base/CFSFolderListing.h"

#include "platform/win/WinTypes.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFSFolderReadAhead {
public:
    static constexpr std::size_t kMaxAhead = 256;
    static constexpr std::size_t kResumeAhead = kMaxAhead / 2;
    static constexpr std::size_t kMinWorkers = 2;
    static constexpr std::size_t kMaxWorkers = 4;

    CFSFolderReadAhead();
    ~CFSFolderReadAhead();
    CFSFolderReadAhead(const CFSFolderReadAhead&) = delete;
    CFSFolderReadAhead& operator=(const CFSFolderReadAhead&) = delete;

    // Queues the folder at path (as CFSFolderListing::Read takes it) to be listed ahead.
    void Request(const std::wstring& path);
    // True with the read's result and the listing (valid on success) when path was asked
    // for: as the worker read it (its end is waited for), or read now when the worker has
    // not reached it; the folders asked for before it are dropped. False when it was not
    // asked for, was dropped or was taken already (the caller reads it then).
    bool Take(const std::wstring& path, HRESULT& result, CFSFolderListing& listing);
    // How many folders the workers have listed so far.
    std::size_t GetFoldersRead();

private:
    struct SJob;
    void Work(std::stop_token stop);
    // Wakes a resting worker when there is enough for it to do (m_lock held).
    void WakeWorkerIfDue();

    std::mutex m_lock;
    std::condition_variable_any m_workerWake; // resting workers wait here for jobs
    std::condition_variable m_jobDone;        // a taker waits here for its job
    std::deque<std::shared_ptr<SJob>> m_jobs; // in the order asked for, taken ones removed
    std::size_t m_next = 0;                   // the first job in m_jobs no worker has started
    std::size_t m_resting = 0;                // workers waiting on m_workerWake
    std::size_t m_wakeups = 0;                // of them, woken and not yet up
    bool m_full = false;                      // the last to rest did so kMaxAhead ahead
    int m_takersWaiting = 0;                  // takers waiting on m_jobDone
    std::size_t m_read = 0;                   // folders the workers listed
    std::vector<std::jthread> m_workers;      // last: started when everything else is made
};
