#pragma once
// The bookmark-folders module as the bookmark views use it: the folders are items below
// the root of root kind 3 ("Bookmark Folders"); a folder holds links to catalogued items.

#include "catalog/module/CVQCatModuleI.h"
#include "model/item/CVQISI.h"

#include <vector>

namespace VQBkmFolders {

// The root kind of the bookmark folders in the item tree.
inline constexpr UINT kRootKindBookmarks = 3;

class CCatModuleI : public CVQCatModuleI {
public:
    // Each of these answers E_UNEXPECTED while the module is not attached.
    virtual HRESULT GetRootFolder(CVQISPtr& root) = 0;
    virtual HRESULT GetFolderItems(ULONGLONG folderId, std::vector<ULONGLONG>& ids) = 0;
    // E_INVALIDARG for folder 0; S_OK and nothing changed for no ids.
    virtual HRESULT AddItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) = 0;
    virtual HRESULT RemoveItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) = 0;
};

} // namespace VQBkmFolders
