#pragma once
// The list of one catalogue folder's children (view kind 1). The folder is the item-view
// model's current item, unless another view handed the list a folder to open on its next
// reload (SetPendingFolder): the list follows every new current item, and when the user goes
// up or activates the list, its folder becomes current. Several lists may be open; all
// follow the same current item.

#include "views/list/lists/CAppViewCatListBaseImpl.h"
#include "views/list/rows/CISListDataAccessISImpl.h"

namespace QBUI {

class CAppViewCatListImpl : public CAppViewCatListBaseImpl {
public:
    // {F0EA6372-45AE-4B77-A663-FA65B85CC394}: the folder list's own class, answered only by it.
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0xF0EA6372, 0x45AE, 0x4B77, {0xA6, 0x63, 0xFA, 0x65, 0xB8, 0x5C, 0xC3, 0x94});
    }
    static constexpr int kIconId = 142;
    static constexpr UINT kTitleId = 5153;
    static constexpr UINT kNoDescriptionId = 10031;

    CAppViewCatListImpl(int viewId, SCatListViewEnv env);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    std::wstring GetTitle() override;
    // The item-view model observed; the displays take their columns from the first folder
    // list, or the default ones.
    void OnCreated() override;
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override;
    void Release() override;
    // 5002 (a new current item): the list reloads while it is shown, also after a change it
    // made itself.
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

    // The next reload opens the folder (the catalogue's root when it is gone or the
    // catalogue is another).
    void SetPendingFolder(const GUID& catalog, ULONGLONG folderId);
    void SelectFirstRow();
    // Reloads at once, opening the pending folder (a list made for a folder shows it
    // without waiting for the next new current item).
    void ShowPendingFolder();
    // The folder's parent becomes current and the folder left is selected; false at the
    // root (nothing happens) or when the folder's row cannot be selected.
    bool GoUp();
    // The folder shown; false while none.
    bool GetFolder(CVQISPtr& folder) const;

    bool CanGoUp() override;

protected:
    CISListDataAccessPtr GetDataAccess() override { return m_rows; }
    void ReloadContents() override;
    // The folder the list shows, read again: not the current item, which another view may
    // have moved elsewhere.
    void RereadContents() override;
    void UpdateViewBarCaption() override;
    // Ctrl+Page Up and Backspace go up (handled even at the root).
    bool OnViewKey(int key, Qt::KeyboardModifiers modifiers, const SISKey& focused) override;
    // Beside the rows: the folder itself, with commands 161 and 132 only.
    bool GetContextTarget(const SISKey& key, std::shared_ptr<CVQISColEx>& items, RKUIMFC::CAppCommandsInfoI*& extra,
                          std::shared_ptr<RKUIMFC::CContextCmdFilterI>& filter) override;
    void MakeFolderCurrent() override;
    // Whether the rows are those of the current item (the folder the list shows is current).
    bool ShowsCurrentFolder() const;
    void OnItemsAdded(const CVQMVCMsgISAddedImpl& message) override;
    void OnItemsChanged(const CVQMVCMsgISChangedImpl& message) override;
    void OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message) override;
    // The folder shown (with its catalogue), opened again when the layout comes back with
    // the same catalogue.
    void SaveViewState(CVQCADataWriteI& out) override;
    void LoadViewState(CVQCADataReadI& in) override;

private:
    std::shared_ptr<CISListDataAccessISImpl> m_rows;
    GUID m_pendingCatalog{};
    ULONGLONG m_pendingFolder = 0;
    bool m_pending = false;
};

using CAppViewCatListPtr = std::shared_ptr<CAppViewCatListImpl>;

} // namespace QBUI
