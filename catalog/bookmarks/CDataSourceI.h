#pragma once
// The bookmark links of a catalogue: (folder id, item id) pairs. Each operation answers an
// HRESULT; a detached data source gives the internal error.

#include "platform/win/WinTypes.h"

#include <vector>

namespace VQBkmFolders {

class CDataSourceI {
public:
    virtual ~CDataSourceI() = default;
    // The items of the folder in the order the table gives them.
    virtual HRESULT GetFolderItems(ULONGLONG folderId, std::vector<ULONGLONG>& ids) = 0;
    // A link that exists already stays one link.
    virtual HRESULT AddItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) = 0;
    virtual HRESULT RemoveItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) = 0;
    // The links of the items, from every folder.
    virtual HRESULT DeleteItems(const std::vector<ULONGLONG>& ids) = 0;
};

} // namespace VQBkmFolders
