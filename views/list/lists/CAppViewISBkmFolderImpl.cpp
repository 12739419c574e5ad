#include "views/list/lists/CAppViewISBkmFolderImpl.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogGuids.h"
#include "core/resources/VQResources.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/CVQCatModuleISI.h"
#include "uifw/commands/CAppCommandsInfoImpl.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/displays/CVQISListCtrlWrapperReport.h"
#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"
#include "views/list/images/CISImageListPixmaps.h"

#include <string>

namespace QBUI {

CAppViewISBkmFolderImpl::CAppViewISBkmFolderImpl(int viewId, SCatListViewEnv env)
    : CAppViewCatListBaseImpl(viewId, kIconId, std::move(env)), m_commands(CreateBkmFolderViewCommandsInfo())
{
}

CAppViewISBkmFolderImpl::~CAppViewISBkmFolderImpl() = default;

bool CAppViewISBkmFolderImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CAppViewISBkmFolderI::GetIID())
        return Answer<CAppViewISBkmFolderI>(out);
    return CAppViewCatListBaseImpl::QueryInterface(iid, out);
}

std::wstring CAppViewISBkmFolderImpl::GetTitle() { return LoadResStringOrThrow(kTitleId); }

void CAppViewISBkmFolderImpl::OnCreated()
{
    CAppViewCatListBaseImpl::OnCreated();
    if (auto* list = dynamic_cast<CVQISListCtrlWrapperLV*>(GetDisplays().list))
        list->InitialiseDisplay(GetDragSupport(), nullptr);
    if (auto* report = dynamic_cast<CVQISListCtrlWrapperReport*>(GetDisplays().report))
        report->InitialiseDisplay();
    if (auto* thumbs = dynamic_cast<CVQISListCtrlWrapperThumbs*>(GetDisplays().thumbs))
        thumbs->InitialiseDisplay(GetDragSupport());
}

HRESULT CAppViewISBkmFolderImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        VQVerifyNotNull(catalog.get());
        CVQCatModulePtr module;
        VQVerify(catalog->GetModule(GUID_CM_ISBkmFolders, &module) && module);
        m_bookmarks = VQQueryInterface<VQBkmFolders::CCatModuleI>(module, IID_VQBkmFoldersCatModuleI);
        VQVerifyNotNull(m_bookmarks.get());
        m_items = catalog->GetISModule();
        m_rows = std::make_shared<CISListDataAccessISColImpl>(SISListDataEnv{CatalogModel(), Env().navigation, nullptr});
        const HRESULT hr = CAppViewCatListBaseImpl::Initialise(catalog);
        if (SUCCEEDED(hr)) {
            CVQISPtr root;
            ThrowIfFailed(m_bookmarks->GetRootFolder(root));
            VQVerifyNotNull(root.get());
            ShowFolder(root->GetID(), false);
            UpdateInManager();
        }
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

void CAppViewISBkmFolderImpl::Release()
{
    CAppViewCatListBaseImpl::Release();
    if (m_rows)
        m_rows->SetItems({});
    m_bookmarks.reset();
    m_items.reset();
}

void CAppViewISBkmFolderImpl::ShowFolder(ULONGLONG folderId, bool keepPosition)
{
    if (!m_bookmarks || !m_rows)
        return;
    try {
        m_folderId = folderId;
        std::vector<ULONGLONG> ids;
        ThrowIfFailed(m_bookmarks->GetFolderItems(folderId, ids));
        SISKeyArray keys;
        keys.reserve(ids.size());
        for (const ULONGLONG id : ids)
            keys.emplace_back(static_cast<LONGLONG>(id), 0);
        m_rows->SetItems(keys);
        if (keepPosition)
            RefreshKeepFocus();
        else
            ReloadAndShow(SISKey(), true);
        UpdateInManager();
    } catch (const CVQError&) {
    }
}

void CAppViewISBkmFolderImpl::UpdateViewBarCaption()
{
    if (!m_bookmarks || !GetViewBar() || m_folderId == 0)
        return;
    try {
        CVQISPtr folder;
        VQVerifyNotNull(m_items.get());
        ThrowIfFailed(m_items->GetIS(m_folderId, folder));
        VQVerifyNotNull(folder.get());
        const std::wstring title = FormatStringID(kFolderTitleId, GetISDisplayName(folder));
        const std::wstring subtitle = FormatStringID(kCountSubtitleId, std::to_wstring(GetItemCount()));
        GetViewBar()->SetTitle(QString::fromStdWString(title), QString::fromStdWString(subtitle));
        GetViewBar()->SetIcon(MakeImagePixmap(*LoadIconFromCommonRC(kIconId, 2), 32));
    } catch (const CVQError&) {
    } catch (const CVQRCError&) {
    }
}

bool CAppViewISBkmFolderImpl::GetContextTarget(const SISKey&, std::shared_ptr<CVQISColEx>& items,
                                               RKUIMFC::CAppCommandsInfoI*& extra,
                                               std::shared_ptr<RKUIMFC::CContextCmdFilterI>& filter)
{
    items.reset();
    filter.reset();
    extra = m_commands.get();
    return true;
}

void CAppViewISBkmFolderImpl::OnItemsChanged(const CVQMVCMsgISChangedImpl& message)
{
    UpdateChangedRows(message);
    // The folder's own record may follow records of its members in the same message: it is
    // looked for among all of them before the rows are merely redrawn.
    const SISKey own(static_cast<LONGLONG>(m_folderId), 0);
    for (const SISChangeRecord& record : message.GetISRefs()) {
        if (m_folderId != 0 && record.key == own && (record.value2 & kMembersChanged) != 0) {
            ShowFolder(m_folderId, true);
            return;
        }
    }
    RedrawChangedRows(message);
}

void CAppViewISBkmFolderImpl::OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message)
{
    if (!m_rows)
        return;
    m_rows->RemoveItems(message.GetISRefs());
    RefreshKeepFocus();
    UpdateInManager();
}

} // namespace QBUI
