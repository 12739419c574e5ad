#pragma once
// Disk folders listed ahead of the scan on one worker thread: the folder driver asks for the
// subfolders of each folder it lists, in the order it lists them, and takes each listing when
// the scan reaches that subfolder (breadth-first, so in the same order). The scan thread
// meanwhile writes the items of the folders before. A listing is handed out once: a step
// tried again reads the disk itself. Folders the scan passes by (taken out of order or never)
// are dropped, and the worker reads at most kMaxAhead folders beyond those taken, so memory
// stays bounded (a folder asked for and not read yet costs its path, beside the scan's own
// queued element for it). The worker is stopped and joined when the object goes.

#include "scan/drivers/CFSFolderListing.h"

#include "platform/win/WinTypes.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CFSFolderReadAhead {
public:
    static constexpr std::size_t kMaxAhead = 256;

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

private:
    struct SJob;
    void Work(std::stop_token stop);

    std::mutex m_lock;
    std::condition_variable_any m_changed;
    std::deque<std::shared_ptr<SJob>> m_jobs; // in the order asked for, taken ones removed
    std::size_t m_next = 0;                   // the first job in m_jobs the worker has not started
    std::jthread m_worker;                    // last: started when everything else is made
};
