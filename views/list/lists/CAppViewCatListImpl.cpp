/*
 * Shows the children of one catalogue folder as rows and keeps that folder in step with the
 * item-view model's current item. The rows object holds the folder and exists from initialisation
 * to release; without it the view has no folder and its handlers do nothing. A reload takes its
 * folder from one of two places: a pending folder, noted while the layout is read or after a
 * deletion and used once, or else the current item. Going up changes the current item in the
 * model, and the model's message then brings the new rows, so navigation here and elsewhere takes
 * the same path.
 */
#include "views/list/lists/CAppViewCatListImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/archive/VQArchive.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/resources/VQResources.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/ISParentChain.h"
#include "model/origins/ISInfoOrigin.h"
#include "uifw/commands/CContextCmdFilterI.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/displays/CVQISListCtrlWrapperReport.h"
#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"
#include "views/list/images/CISImageListPixmaps.h"
#include "views/list/images/CVQISImgLstHolder.h"

#include <QWidget>

namespace QBUI {

namespace {

// The menu beside the rows: only "properties" (161) and "select in item view" (132).
class CFolderMenuFilter : public RKUIMFC::CContextCmdFilterI {
public:
    bool IsAllowed(DWORD commandId) override { return commandId == 161 || commandId == 132; }
};

} // namespace

CAppViewCatListImpl::CAppViewCatListImpl(int viewId, SCatListViewEnv env)
    : CAppViewCatListBaseImpl(viewId, kIconId, std::move(env))
{
}

bool CAppViewCatListImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == GetIID())
        return Answer<CAppViewCatListImpl>(out);
    return CAppViewCatListBaseImpl::QueryInterface(iid, out);
}

std::wstring CAppViewCatListImpl::GetTitle() { return LoadResStringOrThrow(kTitleId); }

// The base runs first because it makes the drag support that the displays are set up with. The
// list view the manager finds lends its column layout; when there is none, the null pointer gives
// the default columns.
void CAppViewCatListImpl::OnCreated()
{
    CAppViewCatListBaseImpl::OnCreated();
    std::shared_ptr<CAppViewCatListImpl> model;
    if (const auto manager = Env().viewManager.lock())
        model = VQQueryInterface<CAppViewCatListImpl>(FindAppViewByKind(*manager, kAppViewCatList), GetIID());
    InitialiseDisplays(model.get());
}

// The rows must exist before the base runs, since the base attaches them to the displays. An error
// while making them becomes the return code and leaves the view uninitialised.
HRESULT CAppViewCatListImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        m_rows = std::make_shared<CISListDataAccessISImpl>(SISListDataEnv{CatalogModel(), Env().navigation, nullptr});
        m_rows->SetLeadsNavigation(LeadsNavigation());
    } catch (const CVQError& error) {
        return error.GetCode();
    }
    // A folder kept in the layout is where the user left off: the front list's one is the
    // current item again, which the tree and the panes then show too.
    const bool restored = m_pending;
    // Filling the rows uses up the pending folder and clears m_pending, which is why the flag was
    // copied before this call.
    const HRESULT hr = CAppViewCatListBaseImpl::Initialise(catalog);
    if (hr == S_OK && restored) {
        RunHandlerGuarded(L"CAppViewCatListImpl::Initialise", [&] {
            const auto manager = Env().viewManager.lock();
            // Only the list view the manager finds for this kind sets the current item, so other
            // restored lists keep their folders without moving it.
            if (manager && FindAppViewByKind(*manager, kAppViewCatList).get() == this)
                MakeFolderCurrent();
        });
    }
    return hr;
}

// The rows go last, so they are still there while the base releases. From then on GetFolder
// answers false and ReloadContents returns at once.
void CAppViewCatListImpl::Release()
{
    CAppViewCatListBaseImpl::Release();
    m_rows.reset();
}

bool CAppViewCatListImpl::GetFolder(CVQISPtr& folder) const { return m_rows && m_rows->GetFolder(folder); }

// Only notes the folder; nothing is looked up or shown until the next ReloadContents, so this can
// run before a catalogue is open.
void CAppViewCatListImpl::SetPendingFolder(const GUID& catalog, ULONGLONG folderId)
{
    m_pendingCatalog = catalog;
    m_pendingFolder = folderId;
    m_pending = true;
}

void CAppViewCatListImpl::ShowPendingFolder()
{
    RunHandlerGuarded(L"CAppViewCatListImpl::ShowPendingFolder", [&] {
        ReloadAndShow(SISKey(), true);
        UpdateInManager();
    });
}

// An empty list keeps its selection state untouched. Otherwise the old selection is cleared first,
// so that the first row ends up as the only selected one.
void CAppViewCatListImpl::SelectFirstRow()
{
    RunHandlerGuarded(L"CAppViewCatListImpl::SelectFirstRow", [&] {
        SISKey key;
        if (GetItemCount() == 0 || !GetCurrentDisplay()->GetItemKeyAt(0, key))
            return;
        GetCurrentDisplay()->ClearSelection();
        GetCurrentDisplay()->SetItemSelFocus(key, true, true);
    });
}

void CAppViewCatListImpl::ReloadContents()
{
    if (!m_rows)
        return;
    CVQISPtr folder;
    if (m_pending) {
        // Cleared before the lookup, so a pending folder is tried once even when it can't be
        // loaded; the next reload follows the current item.
        m_pending = false;
        const auto catalogModel = CatalogModel();
        const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
        if (catalog) {
            const auto module = catalog->GetISModule();
            // An item id means something only within its own catalogue, so the GUID is compared
            // first and a mismatch skips the lookup. With another catalogue open, or the folder
            // gone, the disc root is shown instead.
            if (*catalog->GetCatalogGUID() != m_pendingCatalog || FAILED(module->GetIS(m_pendingFolder, folder))
                || !folder)
                module->GetRootIS(CVQCatalog::kRootKindDiscs, folder);
        }
    } else if (const auto model = ISViewModel()) {
        if (FAILED(model->LoadCurrentIS(folder)))
            folder.reset();
    }
    // When no folder was found the rows keep the one they had.
    if (folder)
        m_rows->SetFolder(folder);
}

// Loads the shown folder afresh by its id, so changed data appears without jumping to the current
// item, which may be a different folder. A pending folder takes precedence, and a folder that can
// no longer be loaded falls back to ReloadContents.
void CAppViewCatListImpl::RereadContents()
{
    CVQISPtr shown;
    const auto catalogModel = CatalogModel();
    const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
    CVQISPtr folder;
    if (m_pending || !catalog || !GetFolder(shown) || !shown || FAILED(catalog->GetISModule()->GetIS(shown->GetID(), folder))
        || !folder) {
        ReloadContents();
        return;
    }
    m_rows->SetFolder(folder);
}

// Writes a flag byte, 0 for no folder, or 1 followed by the catalogue GUID and the 64-bit folder
// id. LoadViewState reads the same order, so the two must change together.
void CAppViewCatListImpl::SaveViewState(CVQCADataWriteI& out)
{
    CVQISPtr folder;
    const auto catalogModel = CatalogModel();
    const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
    const bool shown = catalog && GetFolder(folder) && folder;
    WriteStreamByte(out, static_cast<BYTE>(shown ? 1 : 0));
    if (!shown)
        return;
    WriteStreamGUID(out, *catalog->GetCatalogGUID());
    WriteStreamQWord(out, folder->GetID());
}

void CAppViewCatListImpl::LoadViewState(CVQCADataReadI& in)
{
    // A list that showed no folder kept none: it follows the current item.
    BYTE shown = 0;
    ReadStreamByte(in, shown);
    if (shown == 0)
        return;
    GUID catalog{};
    ULONGLONG folderId = 0;
    ReadStreamGUID(in, catalog);
    ReadStreamQWord(in, folderId);
    SetPendingFolder(catalog, folderId);
}

bool CAppViewCatListImpl::CanGoUp()
{
    try {
        CVQISPtr folder;
        const auto catalogModel = CatalogModel();
        const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
        if (!GetFolder(folder) || !catalog)
            return false;
        CVQISPtr root;
        // An unreadable root does not block going up, because GoUp checks for a parent itself.
        if (FAILED(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root)) || !root)
            return true;
        return root->GetID() != folder->GetID();
    } catch (const CVQError&) {
        return false;
    }
}

void CAppViewCatListImpl::UpdateViewBarCaption()
{
    CVQISPtr folder;
    if (!GetFolder(folder) || !GetViewBar())
        return;
    RunHandlerGuarded(L"CAppViewCatListImpl::UpdateViewBarCaption", [&] {
        std::wstring title = GetISDisplayName(folder);
        CVQInfOriginPtr origin;
        if (HasISInfoOrigin(folder) && GetISInfoOrigin(folder, origin) && origin)
            title += L" (" + GetDriveKindName(origin->GetDriveKind()) + L")";
        std::wstring subtitle = GetISAttrText(folder, L"SDADesc");
        if (subtitle.empty())
            subtitle = LoadResStringOrThrow(kNoDescriptionId);
        const QPixmap icon = ItemIconPixmap(folder, 32);
        // Title, subtitle and icon are all prepared before the bar is touched, so an error while
        // getting them leaves the old caption whole.
        GetViewBar()->SetTitle(QString::fromStdWString(title), QString::fromStdWString(subtitle));
        GetViewBar()->SetIcon(icon);
    });
}

// The key counts as handled even when the folder has no parent, so it is not passed on at the top
// of the tree.
bool CAppViewCatListImpl::OnViewKey(int key, Qt::KeyboardModifiers modifiers, const SISKey&)
{
    if ((key == Qt::Key_PageUp && (modifiers & Qt::ControlModifier)) || key == Qt::Key_Backspace) {
        RunUserActionGuarded(L"CAppViewCatListImpl::OnViewKey", [&] {
            GoUp();
        });
        return true;
    }
    return false;
}

// A null key means the menu was opened beside the rows, so the folder itself becomes the only
// item. For a row's key it answers false with the outputs untouched, and the base takes the
// selection.
bool CAppViewCatListImpl::GetContextTarget(const SISKey& key, std::shared_ptr<CVQISColEx>& items,
                                           RKUIMFC::CAppCommandsInfoI*& extra,
                                           std::shared_ptr<RKUIMFC::CContextCmdFilterI>& filter)
{
    CVQISPtr folder;
    if (!key.IsNull() || !GetFolder(folder))
        return false;
    items = std::make_shared<CVQISColEx>();
    items->Add(folder);
    extra = nullptr;
    filter = std::make_shared<CFolderMenuFilter>();
    return true;
}

bool CAppViewCatListImpl::ShowsCurrentFolder() const
{
    CVQISPtr folder;
    CVQISPtr current;
    const auto model = ISViewModel();
    // Ids are compared, not pointers, since the current item is loaded separately from the folder
    // held by the rows.
    return model && GetFolder(folder) && SUCCEEDED(model->LoadCurrentIS(current)) && current
        && current->GetID() == folder->GetID();
}

void CAppViewCatListImpl::MakeFolderCurrent()
{
    CVQISPtr folder;
    const auto model = ISViewModel();
    // The view's own hint lets Update recognise the resulting message and leave the rows alone.
    if (model && GetFolder(folder))
        model->SetCurrentIS(folder, 0, ObserverHint());
}

// With B shown inside A, this makes A current; Update sees that B is not the current item and
// reloads the rows with A's children. B is then selected, so the user sees where they came from.
// That last step relies on the reload having happened before SetCurrentIS returns.
bool CAppViewCatListImpl::GoUp()
{
    CVQISPtr folder;
    if (!GetFolder(folder))
        return false;
    const CVQISPtr parent = GetISParent(folder);
    if (!parent)
        return false;
    const auto model = ISViewModel();
    VQVerifyNotNull(model.get());
    model->SetCurrentIS(parent, 0, ObserverHint());
    SISKey left;
    VQVerify(GetISRef(*folder, left) == 1);
    return SelectItem(left, true);
}

void CAppViewCatListImpl::Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message)
{
    CAppViewCatListBaseImpl::Update(subject, hint, message);
    const auto* current = VQMsgAs<CVQMVCMsgISSetCurrentImpl>(message);
    if (!current || !IsInitialised())
        return;
    const QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(GetWnd());
    // isHidden reports the widget's own hidden state, not whether its parents are visible.
    if (!widget || widget->isHidden())
        return;
    RunHandlerGuarded(L"CAppViewCatListImpl::Update", [&] {
        // The list made its own folder the current item: its rows, and the selection the
        // panes show, stay as they are.
        if (hint == ObserverHint() && ShowsCurrentFolder())
            return;
        // The null key stands for the first row, which is selected only when the message carries a
        // non-zero value.
        ReloadAndShow(SISKey(), current->GetValue() != 0);
        UpdateInManager();
    });
}

void CAppViewCatListImpl::OnItemsAdded(const CVQMVCMsgISAddedImpl& message)
{
    CVQISPtr folder;
    const auto catalogModel = CatalogModel();
    const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
    if (!GetFolder(folder) || !catalog)
        return;
    for (const SISKey& key : message.GetISRefs()) {
        ULONGLONG parent = 0;
        ThrowIfFailed(catalog->GetISModule()->GetISParentID(static_cast<ULONGLONG>(key.id), parent));
        // One new child is enough, as the reload reads the whole folder. For folder 5 and new
        // items with parents 9, 5 and 5, the second item triggers the reload and the third is not
        // looked at.
        if (parent == folder->GetID()) {
            ReloadAndShow(SISKey(), true);
            return;
        }
    }
}

void CAppViewCatListImpl::OnItemsChanged(const CVQMVCMsgISChangedImpl& message)
{
    // The folder's own children changed (an item was moved into it or out of it): its rows
    // are read again.
    CVQISPtr folder;
    SISKey own;
    if (GetFolder(folder) && GetISRef(*folder, own) == 1) {
        for (const SISChangeRecord& record : message.GetISRefs()) {
            // value1 is a set of bits, so the children bit is tested by mask and other changes may
            // be reported along with it.
            if (record.key == own && (record.value1 & CVQCatModuleISI::kDirtyChildren) != 0) {
                RefreshKeepFocus();
                UpdateViewBarCaption();
                UpdateInManager();
                return;
            }
        }
    }
    if (UpdateChangedRows(message)) {
        UpdateViewBarCaption();
        UpdateInManager();
    }
}

void CAppViewCatListImpl::OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message)
{
    CVQISPtr folder;
    if (!GetFolder(folder))
        return;
    SISKey own;
    GetISRef(*folder, own);
    bool hasRow = false;
    for (const SISKey& key : message.GetISRefs()) {
        if (key == own) {
            // The model forgets a current item that is deleted: the list then shows the
            // catalogue's root rather than the rows of a folder that is gone.
            CVQISPtr current;
            const auto model = ISViewModel();
            const auto catalogModel = CatalogModel();
            const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
            // A pending folder is set only when the model has no current item left; otherwise the
            // reload below follows the item the model still has.
            if (catalog && (!model || FAILED(model->LoadCurrentIS(current)) || !current))
                SetPendingFolder(*catalog->GetCatalogGUID(), 0);
            ReloadAndShow(SISKey(), true);
            UpdateViewBarCaption();
            UpdateInManager();
            return;
        }
        // The rows have not been reloaded yet, so a deleted item can still be found in them.
        hasRow = hasRow || m_rows->FindRow(key) >= 0;
    }
    // Checked after the loop, so three deleted rows cost one refresh, and a deleted folder found
    // later in the list still takes the branch above.
    if (hasRow) {
        RefreshKeepFocus();
        UpdateViewBarCaption();
        UpdateInManager();
    }
}

} // namespace QBUI
