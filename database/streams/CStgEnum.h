#pragma once
// Hands out every element below a storage, at any depth, one at a time, with the folder
// path that leads to it and the storage that contains it. Works on any storage.
// Construct, then call Next until it answers STRSAFE_E_END_OF_FILE.

#include "core/storage/CVQStorageI.h"
#include "database/streams/CStgAFSTreeNode.h"
#include "database/streams/CStgTreeWalker.h"

#include <memory>
#include <string>

namespace StgEnumHlpr {

class CStgEnum {
public:
    // Raises CVQError when the storage cannot be listed.
    explicit CStgEnum(std::shared_ptr<CVQStorageI> storage);
    CStgEnum(const CStgEnum&) = delete;
    CStgEnum& operator=(const CStgEnum&) = delete;

    // S_OK with the next element; STRSAFE_E_END_OF_FILE after the last. A sub-storage
    // that cannot be opened or listed is handed out itself, then its code answers every
    // later call (the walk ends there).
    // folderPath joins the folder names with the separators of the storages passed.
    HRESULT Next(std::wstring& name, std::wstring& folderPath, LONG& kind,
                 std::shared_ptr<CVQStorageI>& containingStorage);

private:
    std::shared_ptr<CVQStorageI> m_storage;
    std::unique_ptr<CStgAFSTreeNode> m_root;
    std::unique_ptr<CStgTreeWalker> m_walker;
    HRESULT m_pendingError = S_OK;
    bool m_stopped = false;
};

} // namespace StgEnumHlpr
