#include "views/list/lists/CAppViewISSearchResLImpl.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "core/resources/VQResources.h"
#include "uifw/commands/CAppCommandsInfoImpl.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/displays/CVQISListCtrlWrapperReport.h"
#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"
#include "views/list/images/CISImageListPixmaps.h"

#include <string>

namespace QBUI {

CAppViewISSearchResLImpl::CAppViewISSearchResLImpl(int viewId, SCatListViewEnv env)
    : CAppViewCatListBaseImpl(viewId, kIconId, std::move(env)), m_commands(CreateSearchViewCommandsInfo())
{
}

CAppViewISSearchResLImpl::~CAppViewISSearchResLImpl() = default;

bool CAppViewISSearchResLImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == GetIID())
        return Answer<CAppViewISSearchResLImpl>(out);
    if (iid == CSearchResultsViewI::GetIID())
        return Answer<CSearchResultsViewI>(out);
    return CAppViewCatListBaseImpl::QueryInterface(iid, out);
}

std::wstring CAppViewISSearchResLImpl::GetTitle() { return LoadResStringOrThrow(kTitleId); }

void CAppViewISSearchResLImpl::OnCreated()
{
    CAppViewCatListBaseImpl::OnCreated();
    SetDefaultColumnPreset(kDefaultColumnPreset);
    CVQISListCtrlWrapperLV* model = nullptr;
    if (const auto manager = Env().viewManager.lock()) {
        const auto other =
            VQQueryInterface<CAppViewISSearchResLImpl>(FindAppViewByKind(*manager, kAppViewISSearchRes), GetIID());
        if (other && other.get() != this)
            model = dynamic_cast<CVQISListCtrlWrapperLV*>(other->GetDisplays().list);
    }
    if (auto* list = dynamic_cast<CVQISListCtrlWrapperLV*>(GetDisplays().list))
        list->InitialiseDisplay(GetDragSupport(), model);
    if (auto* report = dynamic_cast<CVQISListCtrlWrapperReport*>(GetDisplays().report))
        report->InitialiseDisplay();
    if (auto* thumbs = dynamic_cast<CVQISListCtrlWrapperThumbs*>(GetDisplays().thumbs))
        thumbs->InitialiseDisplay(GetDragSupport());
}

HRESULT CAppViewISSearchResLImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        m_rows = std::make_shared<CISListDataAccessISColImpl>(SISListDataEnv{CatalogModel(), Env().navigation, nullptr});
        const HRESULT hr = CAppViewCatListBaseImpl::Initialise(catalog);
        if (SUCCEEDED(hr)) {
            m_rows->SetItems({});
            ShowItem(SISKey(), true);
            UpdateInManager();
        }
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

void CAppViewISSearchResLImpl::Release()
{
    CAppViewCatListBaseImpl::Release();
    if (m_rows)
        m_rows->SetItems({});
}

void CAppViewISSearchResLImpl::ShowResults(const SISKeyArray& keys)
{
    if (!m_rows || !IsInitialised())
        return;
    try {
        m_rows->SetItems(keys);
        ReloadAndShow(SISKey(), true);
        UpdateInManager();
    } catch (const CVQError&) {
    }
}

void CAppViewISSearchResLImpl::UpdateViewBarCaption()
{
    if (!GetViewBar())
        return;
    try {
        const std::wstring title = FormatStringID(kCountTitleId, std::to_wstring(GetItemCount()));
        GetViewBar()->SetTitle(QString::fromStdWString(title), GetViewBar()->GetSubtitle());
        GetViewBar()->SetIcon(MakeImagePixmap(*LoadIconFromCommonRC(kIconId, 2), 32));
    } catch (const CVQError&) {
    } catch (const CVQRCError&) {
    }
}

bool CAppViewISSearchResLImpl::GetContextTarget(const SISKey&, std::shared_ptr<CVQISColEx>& items,
                                                RKUIMFC::CAppCommandsInfoI*& extra,
                                                std::shared_ptr<RKUIMFC::CContextCmdFilterI>& filter)
{
    items.reset();
    filter.reset();
    extra = m_commands.get();
    return true;
}

void CAppViewISSearchResLImpl::OnItemsChanged(const CVQMVCMsgISChangedImpl& message)
{
    UpdateChangedRows(message);
    RedrawChangedRows(message);
}

void CAppViewISSearchResLImpl::OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message)
{
    if (!m_rows)
        return;
    m_rows->RemoveItems(message.GetISRefs());
    if (IsActiveView())
        PublishRowsToNavigation();
    RefreshKeepFocus();
    UpdateInManager();
}

} // namespace QBUI
