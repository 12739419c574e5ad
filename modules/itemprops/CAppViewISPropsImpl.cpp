#include "modules/itemprops/CAppViewISPropsImpl.h"

#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "modules/itemprops/CISPropsDlg.h"
#include "platform/ui/events/CWidgetMsgFilter.h"
#include "uifw/propgrid/PropGridFill.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include <QMainWindow>
#include <QToolBar>

#include <exception>

namespace QBUI {

CAppViewISPropsImpl::CAppViewISPropsImpl(int viewId, std::shared_ptr<ItemPropsView::CViewModelItemPropsI> viewModel,
                                         SISPropsViewEnv env)
    : CVQAppViewBaseImpl(viewId, kIconId, true), m_viewModel(std::move(viewModel)), m_env(std::move(env))
{
    VQVerifyNotNull(m_viewModel.get());
    // A view-model signal's handler never lets a failure out into the model's firing: it is logged.
    m_connections[0] = m_viewModel->ConnectRowsRebuilt(
        [this] { RunHandlerGuarded(L"CAppViewISPropsImpl::RebuildGrid", [this] { RebuildGrid(); }); });
    m_connections[1] = m_viewModel->ConnectChanged(
        [this] { RunHandlerGuarded(L"CAppViewISPropsImpl::RefreshRows", [this] { RefreshRows(); }); });
    m_connections[2] = m_viewModel->ConnectCurrentColChanged(
        [this] { RunHandlerGuarded(L"CAppViewISPropsImpl::ResetNavigation", [this] { ResetNavigation(); }); });
}

CAppViewISPropsImpl::~CAppViewISPropsImpl()
{
    for (auto& connection : m_connections)
        connection.disconnect();
    // The window may outlive the view: its messages no longer reach the viewport.
    delete m_routing.data();
}

bool CAppViewISPropsImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CAppViewISI::GetIID())
        return Answer<CAppViewISI>(out);
    return CVQAppViewBaseImpl::QueryInterface(iid, out);
}

QWidget* CAppViewISPropsImpl::CreateViewWidget(QWidget* parent)
{
    // The window's handlers reach the view only while it lives.
    const std::weak_ptr<CVQAppViewBaseImpl> weak = weak_from_this();
    auto self = [weak]() { return std::static_pointer_cast<CAppViewISPropsImpl>(weak.lock()); };
    CISPropsDlg::SHandlers handlers;
    handlers.command = [self](UINT id) {
        if (auto view = self())
            view->OnCommand(id);
    };
    handlers.canRun = [self](UINT id) {
        auto view = self();
        return view && view->CanRunCommand(id);
    };
    handlers.themeChanged = [self] {
        if (auto view = self())
            view->ApplyTheme();
    };
    handlers.activated = [self] {
        if (auto view = self())
            view->Activate();
    };
    m_dialog = new CISPropsDlg(std::move(handlers), parent);
    RebuildGrid();
    return m_dialog.data();
}

void CAppViewISPropsImpl::OnCreated()
{
    CHostWndI* host = GetWnd();
    VQVerifyNotNull(host);
    m_viewport.BindWindow(host);
    if (m_dialog && !m_routing)
        m_routing = RouteWidgetMessages(m_dialog.data(), m_viewport);
}

HRESULT CAppViewISPropsImpl::Initialise(const std::shared_ptr<CVQCatalog>&)
{
    try {
        VQVerifyNotNull(m_env.navigation.get());
        VQVerifyNotNull(m_dialog.data());
        m_initialised = true;
        m_navigation = std::make_unique<CISNavigationCombo>(*m_env.navigation, m_env.itemLoader);
        m_navigation->Attach(&m_dialog->NavigationCombo());
        // The list the other views published before this one was bound.
        ResetNavigation();
        return S_OK;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

void CAppViewISPropsImpl::Release()
{
    m_navigation.reset();
    m_initialised = false;
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

void CAppViewISPropsImpl::OnCommand(UINT id)
{
    if (!m_navigation)
        return;
    // An item that cannot be read leaves the view as it was, and the user is told why.
    RunUserActionGuarded(L"CAppViewISPropsImpl::OnCommand", [&] {
        SISKey key;
        bool found = false;
        if (id == CISPropsDlg::kCmdNextItem)
            found = m_navigation->GoNext(key);
        else if (id == CISPropsDlg::kCmdPreviousItem)
            found = m_navigation->GoPrevious(key);
        else if (id == CISPropsDlg::kCmdNavigationCombo)
            found = m_navigation->OnSelEndOk(key);
        if (found)
            m_viewModel->SetCurrentIS(key);
    });
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

bool CAppViewISPropsImpl::CanRunCommand(UINT id) const
{
    if (!m_navigation)
        return false;
    if (id == CISPropsDlg::kCmdNextItem)
        return m_navigation->CanGoNext();
    if (id == CISPropsDlg::kCmdPreviousItem)
        return m_navigation->CanGoPrevious();
    return false;
}

void CAppViewISPropsImpl::ApplyTheme()
{
    CAppThemeInfoBase* theme = m_env.theme ? m_env.theme() : nullptr;
    if (!theme || !m_dialog)
        return;
    theme->ApplyToPropertyGrid(m_dialog->Grid());
    if (m_env.frame)
        theme->ShareCommandBarsPaint(*m_env.frame, m_dialog->ToolBar());
}

void CAppViewISPropsImpl::RebuildGrid()
{
    if (!m_dialog)
        return;
    FillPropGrid(m_dialog->Grid().Model(), m_viewModel->GetRows());
    if (m_navigation && !m_viewModel->GetCurrentIS().IsNull())
        m_navigation->SyncToItem(m_viewModel->GetCurrentIS());
    m_dialog->Support().UpdateDialogControls();
}

void CAppViewISPropsImpl::RefreshRows()
{
    // A row that fails ends the pass: the rows after it keep their values.
    try {
        for (const CPropItemPtr& row : m_viewModel->GetRows())
            row->Refresh();
    } catch (...) {
        if (m_dialog)
            m_dialog->Grid().RefreshValues();
        throw;
    }
    if (m_dialog)
        m_dialog->Grid().RefreshValues();
}

void CAppViewISPropsImpl::ResetNavigation()
{
    if (!m_navigation)
        return;
    m_navigation->Reset();
    if (!m_viewModel->GetCurrentIS().IsNull())
        m_navigation->SyncToItem(m_viewModel->GetCurrentIS());
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

void CAppViewISPropsImpl::Activate()
{
    if (const std::shared_ptr<RKUIMFC::CAppViewManager> manager = m_env.viewManager.lock()) {
        if (auto self = std::dynamic_pointer_cast<RKUIMFC::CAppViewI>(weak_from_this().lock()))
            manager->SetActiveView(self);
    }
}

} // namespace QBUI
