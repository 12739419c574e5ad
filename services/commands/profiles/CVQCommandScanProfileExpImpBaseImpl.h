#pragma once
// What the scan-profile export and import share: the chosen profiles of a profile
// collection, copied stream by stream, unchanged, into a target storage (a file per
// profile, named like its stream, replaced when it exists).

#include "scan/profiles/CProfilesManager.h"

#include "core/storage/CVQStorageI.h"
#include "core/uicontext/CVQCommandI.h"

#include <memory>
#include <string>
#include <vector>

class CVQCommandScanProfileExpImpBaseImpl : public CVQCommandI,
                                            public std::enable_shared_from_this<CVQCommandScanProfileExpImpBaseImpl> {
public:
    // The command interface; hold the command in a shared pointer first.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void SetProfileSet(std::shared_ptr<VQScan::CProfilesManager> collection) { m_collection = std::move(collection); }
    // The profiles to copy, in order.
    void SetProfileIDs(const std::vector<GUID>& ids) { m_ids = ids; }
    // Export: the target folder; import: where the profiles came from (kept for reference).
    void SetFolderPath(const std::wstring& path) { m_folderPath = path; }
    const std::wstring& GetFolderPath() const { return m_folderPath; }

protected:
    // True when every chosen profile was copied; the first failure stops the copy (profiles
    // copied before it stay). diskFolder: the target is a disk folder, where a stream name
    // that holds a separator or a NUL, or starts with a dot, is refused.
    bool CopyProfiles(CVQStorageI& target, bool diskFolder);

    std::wstring m_folderPath;
    std::shared_ptr<VQScan::CProfilesManager> m_collection;
    std::vector<GUID> m_ids;
};
