#pragma once
// The list of the items that belong to one bookmark folder of the open catalogue (view kind
// 10). Other views tell it which folder to list (ShowFolder); after binding it lists the
// catalogue's root bookmark folder. A change of the folder's members, announced as a change
// of the folder item with detail bit 1, lists them again keeping the position; a deleted
// member leaves the list without the folder being read again.

#include "app/views/CAppViewISBkmFolderI.h"
#include "views/list/lists/CAppViewISColListBaseImpl.h"

class CVQCatModuleISI;

namespace VQBkmFolders {
class CCatModuleI;
}

namespace QBUI {

class CAppViewISBkmFolderImpl : public CAppViewISColListBaseImpl, public CAppViewISBkmFolderI {
public:
    static constexpr int kIconId = 148;
    static constexpr UINT kTitleId = 5159;
    // The bar: the folder's name, the member count.
    static constexpr UINT kFolderTitleId = 5160;
    static constexpr UINT kCountSubtitleId = 5161;
    // The change-detail bit of a change of the folder's members.
    static constexpr LONG kMembersChanged = 1;

    CAppViewISBkmFolderImpl(int viewId, SCatListViewEnv env);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    std::wstring GetTitle() override;
    void OnCreated() override;
    // Needs the catalogue's bookmark-folders module (E_FAIL without it; the list stays
    // empty); lists the root bookmark folder.
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override;
    void Release() override;

    // Nothing before binding; the rows stay as they were when the members cannot be read.
    void ShowFolder(ULONGLONG folderId, bool keepPosition) override;
    ULONGLONG GetFolderID() override { return m_folderId; }

protected:
    void UpdateViewBarCaption() override;
    void OnItemsChanged(const CVQMVCMsgISChangedImpl& message) override;
    // The folder listed (with its catalogue), listed again when the layout comes back with
    // the same catalogue.
    void SaveViewState(CVQCADataWriteI& out) override;
    void LoadViewState(CVQCADataReadI& in) override;

private:
    std::shared_ptr<VQBkmFolders::CCatModuleI> m_bookmarks;
    std::shared_ptr<CVQCatModuleISI> m_items;
    ULONGLONG m_folderId = 0;
    GUID m_catalogGuid{};
    GUID m_pendingCatalog{};
    ULONGLONG m_pendingFolder = 0;
};

} // namespace QBUI
