#pragma once
// The entry point of every scan and update. A caller on a worker thread hands it the paths
// to scan (or the catalogued entries to bring up to date), the parent item and the scan's
// parameters; the scanner opens one catalogue transaction, turns the request into tasks,
// runs them from a first-in first-out queue and commits only when everything succeeded.
// A failure or a cancel rolls everything back and leaves no item of the scan behind.

#include "scan/queue/CScanTaskI.h"
#include "scan/base/SScanParams.h"
#include "scan/origins/SScanRootInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VQScan {

class CScanTaskAddBaseImpl;
class CUpdateVanished;

// One entry of an update: a path and its catalogued item (0: not catalogued yet).
struct SUpdateEntry {
    std::wstring path;
    std::uint64_t itemId = 0;
};

class CISScanner {
public:
    // Scans the paths into a new disc entry below the parent item: a drive root (a mount
    // point) as a whole, else the entry of its medium with the folders down to each path.
    // entryOnly: the entry alone. newEntryId receives the entry's id.
    HRESULT ScanIS(const std::vector<std::wstring>& paths, bool entryOnly, std::uint64_t parentId,
                   const SScanParams& params, std::uint64_t& newEntryId);
    // Brings the entries up to date (update flags 1, 2 and 4 of the update task); the three
    // lists receive the ids deleted, added and changed. Items gone from the medium that
    // carry the user's notes or categories are settled at the end (CUpdateVanished): kept
    // as the params' keep options say, else as the user answers notification 136. A failure
    // leaves its words in the last-error object under the code answered (an entry that
    // could not be reached, logged in the scan log too when the scan logs).
    HRESULT UpdateIS(const std::vector<SUpdateEntry>& entries, std::uint64_t parentId, LONG flags,
                     const std::vector<std::wstring>& keep, std::vector<std::uint64_t>& deleted,
                     std::vector<std::uint64_t>& added, std::vector<std::uint64_t>& changed, const SScanParams& params);
    // The mount point holding the path, with its trailing separator.
    static std::wstring GetPathRoot(const std::wstring& path);

private:
    // One task in a new queue, with a path substitution from storedRoot to substitutionRoot
    // when both are given.
    HRESULT _RunTask(const CScanTaskPtr& task, const std::wstring& storedRoot, const std::wstring& substitutionRoot,
                     const SScanParams& params);
    HRESULT _RunTasks(CScanTaskQueue& queue, const SScanParams& params);
    // The first failure of a service's preprocessing, which ends it; E_ABORT (the user
    // cancelled, e.g. the look-up of an audio CD) ends a scan before any item is made.
    HRESULT _PreprocessServices(const SScanRootInfo& root, bool update, const SScanParams& params);
    HRESULT _AddDisc(const std::wstring& root, const SScanParams& params, CVQISPtr& entry);
    HRESULT _AddFolders(const std::vector<std::wstring>& paths, bool entryOnly, const SScanParams& params,
                        CVQISPtr& entry);
    HRESULT _AddPathUnder(const std::wstring& path, const std::wstring& root, const CVQISPtr& entry,
                          const SScanParams& params);
    HRESULT _GetOrAddIntFolder(const CVQISPtr& parent, const std::wstring& name, const std::wstring& storedRoot,
                               const std::wstring& substitutionRoot, const SScanParams& params, CVQISPtr& item);
    HRESULT _UpdateEntry(const SUpdateEntry& entry, const CVQISPtr& parent, LONG flags,
                         const std::vector<std::wstring>& keep, std::vector<std::uint64_t>& deleted,
                         std::vector<std::uint64_t>& added, std::vector<std::uint64_t>& changed,
                         CUpdateVanished& vanished, const SScanParams& params);
    HRESULT _RunUpdateTask(const SUpdateEntry& entry, const CScanTaskPtr& task, const SScanParams& params);
};

} // namespace VQScan
