/*
 * Lists the members of one bookmark folder as rows. Binding fetches the bookmark and item modules,
 * makes the rows and then picks the first folder; ShowFolder is the one path by which a folder's
 * members become rows, whether the call comes from binding, from another view or from a change
 * message. The folder id in m_folderId drives the bar caption, the saved layout and the matching
 * of change messages. A folder read from the layout waits in the pending fields until a catalogue
 * is bound.
 */
#include "views/list/lists/CAppViewISBkmFolderImpl.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "core/archive/VQArchive.h"
#include "core/resources/VQResources.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/CVQCatModuleISI.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "views/list/bar/CISListViewBarCtrl.h"

#include <string>
#include <vector>

namespace QBUI {

// The row menu adds "locate in catalogue" (165), "remove from" (219) and "move to" (220)
// the bookmark folder.
CAppViewISBkmFolderImpl::CAppViewISBkmFolderImpl(int viewId, SCatListViewEnv env)
    : CAppViewISColListBaseImpl(viewId, kIconId, std::move(env), CreateBkmFolderViewCommandsInfo())
{
}

bool CAppViewISBkmFolderImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    // The answer is typed as the interface asked for: with two base classes their addresses can
    // differ, and a void pointer may only be cast back to the type it was made from.
    if (iid == CAppViewISBkmFolderI::GetIID())
        return Answer<CAppViewISBkmFolderI>(out);
    return CAppViewISColListBaseImpl::QueryInterface(iid, out);
}

std::wstring CAppViewISBkmFolderImpl::GetTitle() { return LoadResStringOrThrow(kTitleId); }

void CAppViewISBkmFolderImpl::OnCreated()
{
    CAppViewISColListBaseImpl::OnCreated();
    InitialiseDisplays(nullptr);
}

// Errors thrown as CVQError come back as their code, while a failure of the base binding is
// returned as it is, before any folder is chosen.
HRESULT CAppViewISBkmFolderImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        VQVerifyNotNull(catalog.get());
        CVQCatModulePtr module;
        VQVerify(catalog->GetModule(GUID_CM_ISBkmFolders, &module) && module);
        m_bookmarks = VQQueryInterface<VQBkmFolders::CCatModuleI>(module, IID_VQBkmFoldersCatModuleI);
        VQVerifyNotNull(m_bookmarks.get());
        m_items = catalog->GetISModule();
        m_catalogGuid = *catalog->GetCatalogGUID();
        // The rows must exist before the base binds, because GetDataAccess hands out m_rows.
        CreateRows();
        const HRESULT hr = CAppViewISColListBaseImpl::Initialise(catalog);
        if (SUCCEEDED(hr)) {
            CVQISPtr root;
            ThrowIfFailed(m_bookmarks->GetRootFolder(root));
            VQVerifyNotNull(root.get());
            // The folder of the layout when it is of this catalogue and still there.
            ULONGLONG shown = root->GetID();
            // The member list read here is thrown away; the call only proves that the saved id
            // still names a readable bookmark folder. If any test fails, the root stays chosen.
            std::vector<ULONGLONG> members;
            CVQISPtr kept;
            if (m_pendingFolder != 0 && m_pendingCatalog == m_catalogGuid
                && SUCCEEDED(m_items->GetIS(m_pendingFolder, kept)) && kept
                && SUCCEEDED(m_bookmarks->GetFolderItems(m_pendingFolder, members)))
                shown = m_pendingFolder;
            // Cleared whether it was used or not, so a saved folder counts for one successful
            // binding and a later one starts at the root.
            m_pendingFolder = 0;
            ShowFolder(shown, false);
            UpdateInManager();
        }
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

// The base goes first and empties the rows, then the modules are dropped. m_folderId keeps its old
// value, so it is the null m_bookmarks that tells the other methods no catalogue is bound.
void CAppViewISBkmFolderImpl::Release()
{
    CAppViewISColListBaseImpl::Release();
    m_bookmarks.reset();
    m_items.reset();
}

void CAppViewISBkmFolderImpl::ShowFolder(ULONGLONG folderId, bool keepPosition)
{
    if (!m_bookmarks || !Rows())
        return;
    RunHandlerGuarded(L"CAppViewISBkmFolderImpl::ShowFolder", [&] {
        m_folderId = folderId;
        std::vector<ULONGLONG> ids;
        ThrowIfFailed(m_bookmarks->GetFolderItems(folderId, ids));
        // Each member becomes a key with second part 0, so id 7 gives (7, 0); OnItemsChanged
        // builds the folder's own key the same way.
        SISKeyArray keys;
        keys.reserve(ids.size());
        for (const ULONGLONG id : ids)
            keys.emplace_back(static_cast<LONGLONG>(id), 0);
        Rows()->SetItems(keys);
        // A refresh of the same folder keeps the focus, while a newly opened folder is reloaded
        // with an empty key, there being no row to return to.
        if (keepPosition)
            RefreshKeepFocus();
        else
            ReloadAndShow(SISKey(), true);
        UpdateInManager();
    });
}

// Writes one byte, followed by the catalogue GUID and the folder id only when that byte is 1.
// LoadViewState must read the same fields in the same order.
void CAppViewISBkmFolderImpl::SaveViewState(CVQCADataWriteI& out)
{
    const bool shown = m_bookmarks && m_folderId != 0;
    WriteStreamByte(out, static_cast<BYTE>(shown ? 1 : 0));
    if (!shown)
        return;
    WriteStreamGUID(out, m_catalogGuid);
    WriteStreamQWord(out, m_folderId);
}

// Only remembers the folder, since no catalogue need be bound yet; Initialise checks it later. A
// zero byte leaves the pending fields alone, and a pending id of 0 means none.
void CAppViewISBkmFolderImpl::LoadViewState(CVQCADataReadI& in)
{
    BYTE shown = 0;
    ReadStreamByte(in, shown);
    if (shown == 0)
        return;
    ReadStreamGUID(in, m_pendingCatalog);
    ReadStreamQWord(in, m_pendingFolder);
}

void CAppViewISBkmFolderImpl::UpdateViewBarCaption()
{
    // A folder id of 0 means that nothing has been listed yet, so there is no name to show.
    if (!m_bookmarks || !GetViewBar() || m_folderId == 0)
        return;
    RunHandlerGuarded(L"CAppViewISBkmFolderImpl::UpdateViewBarCaption", [&] {
        CVQISPtr folder;
        VQVerifyNotNull(m_items.get());
        ThrowIfFailed(m_items->GetIS(m_folderId, folder));
        VQVerifyNotNull(folder.get());
        const std::wstring title = FormatStringID(kFolderTitleId, GetISDisplayName(folder));
        const std::wstring subtitle = FormatStringID(kCountSubtitleId, std::to_wstring(GetItemCount()));
        GetViewBar()->SetTitle(QString::fromStdWString(title), QString::fromStdWString(subtitle));
        GetViewBar()->SetIcon(BarIcon());
    });
}

void CAppViewISBkmFolderImpl::OnItemsChanged(const CVQMVCMsgISChangedImpl& message)
{
    UpdateChangedRows(message);
    // The folder's own record may follow records of its members in the same message: it is
    // looked for among all of them before the rows are merely redrawn.
    const SISKey own(static_cast<LONGLONG>(m_folderId), 0);
    // With folder 40 listed, a message holding item 7 and then item 40 with value2 = 3 lists the
    // members again, as 3 & 1 is not 0. With value2 = 2 the loop finds nothing and the rows are
    // only redrawn.
    for (const SISChangeRecord& record : message.GetISRefs()) {
        if (m_folderId != 0 && record.key == own && (record.value2 & kMembersChanged) != 0) {
            ShowFolder(m_folderId, true);
            return;
        }
    }
    RedrawChangedRows(message);
}

} // namespace QBUI
