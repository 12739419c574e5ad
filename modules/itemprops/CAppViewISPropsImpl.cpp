/*
 * Connects a property-grid window with the view model and the item navigation. View-model signals
 * rebuild the grid, refresh its values or reset the navigation; commands from the window run the
 * navigation, which shows an item by setting it in the view model. The window can outlive the view
 * and the view can exist without its window, so handlers hold weak references and methods check
 * m_dialog. The window is made first, and OnCreated then binds the viewport to it.
 */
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
#include "views/nav/navigation/CISNavigationCombo.h"
#include "views/nav/navigation/CISNavigationComboBox.h"
#include "views/nav/views/DetailViewCalls.h"

#include <QMainWindow>
#include <QToolBar>

#include <exception>

namespace QBUI {

CAppViewISPropsImpl::CAppViewISPropsImpl(int viewId, std::shared_ptr<ItemPropsView::CViewModelItemPropsI> viewModel,
                                         SDetailViewEnv env)
    : CDetailViewBaseImpl(viewId, kIconId, std::move(env)), m_viewModel(std::move(viewModel))
{
    VQVerifyNotNull(m_viewModel.get());
    // A view-model signal's handler never lets a failure out into the model's firing: it is logged.
    m_connections[0] = m_viewModel->ConnectRowsRebuilt(
        [this] { RunHandlerGuarded(L"CAppViewISPropsImpl::RebuildGrid", [this] { RebuildGrid(); }); });
    // RefreshRows comes first; if a row fails, the exception skips RefreshShownName as well.
    m_connections[1] = m_viewModel->ConnectChanged(
        [this] { RunHandlerGuarded(L"CAppViewISPropsImpl::RefreshRows", [this] { RefreshRows(); RefreshShownName(); }); });
    m_connections[2] = m_viewModel->ConnectCurrentColChanged(
        [this] { RunHandlerGuarded(L"CAppViewISPropsImpl::ResetNavigation", [this] { ResetNavigation(); }); });
}

void CAppViewISPropsImpl::RefreshShownName()
{
    // Without a navigation or a shown item there is no entry to refresh.
    SISKey shown;
    if (GetNavigation() && GetShownItem(shown))
        GetNavigation()->Refresh({shown});
}

CAppViewISPropsImpl::~CAppViewISPropsImpl()
{
    // The slots capture a bare this, so they are cut before anything else is torn down.
    for (auto& connection : m_connections)
        connection.disconnect();
    // The window may outlive the view: its messages no longer reach the viewport.
    delete m_routing.data();
}

bool CAppViewISPropsImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    // The item-view interface is answered here; every other id goes to the base class.
    if (iid == CAppViewISI::GetIID())
        return Answer<CAppViewISI>(out);
    return CDetailViewBaseImpl::QueryInterface(iid, out);
}

QWidget* CAppViewISPropsImpl::CreateViewWidget(QWidget* parent)
{
    // The window's handlers reach the view only while it lives.
    const std::weak_ptr<CVQAppViewBaseImpl> weak = weak_from_this();
    // Locking gives a null pointer once the view is gone, and the handlers then do nothing;
    // otherwise the returned pointer keeps the view alive for the length of the call.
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
    handlers.themeChanged = ViewCall(weak, &CDetailViewBaseImpl::ApplyTheme);
    handlers.activated = ViewCall(weak, &CDetailViewBaseImpl::Activate);
    // Set before RebuildGrid, which returns at once while m_dialog is null.
    m_dialog = new CISPropsDlg(std::move(handlers), parent);
    RebuildGrid();
    return m_dialog.data();
}

void CAppViewISPropsImpl::OnCreated()
{
    CHostWndI* host = GetWnd();
    VQVerifyNotNull(host);
    m_viewport.BindWindow(host);
    // A second call adds no second filter, so messages are not routed twice.
    if (m_dialog && !m_routing)
        m_routing = RouteWidgetMessages(m_dialog.data(), m_viewport);
}

CISNavigationComboBox* CAppViewISPropsImpl::NavigationComboOfWindow() const
{
    return m_dialog ? &m_dialog->NavigationCombo() : nullptr;
}

QWidget* CAppViewISPropsImpl::ToolBarOfWindow() const { return m_dialog ? &m_dialog->ToolBar() : nullptr; }

void CAppViewISPropsImpl::UpdateWindowControls()
{
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

bool CAppViewISPropsImpl::GetShownItem(SISKey& key) const
{
    // On false the caller's key is left untouched.
    if (m_viewModel->GetCurrentIS().IsNull())
        return false;
    key = m_viewModel->GetCurrentIS();
    return true;
}

void CAppViewISPropsImpl::ShowItem(const SISKey& key) { m_viewModel->SetCurrentIS(key); }

void CAppViewISPropsImpl::OnCommand(UINT id)
{
    // Commands that arrive before the navigation exists are dropped.
    if (!GetNavigation())
        return;
    // An item that cannot be read leaves the view as it was, and the user is told why.
    RunUserActionGuarded(L"CAppViewISPropsImpl::OnCommand", [&] { RunNavigationCommand(id); });
    // The controls are updated after each command, as moving to another item can change which
    // commands are able to run.
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

bool CAppViewISPropsImpl::CanRunCommand(UINT id) const { return CanRunNavigationCommand(id); }

void CAppViewISPropsImpl::OnThemeApplied(CAppThemeInfoBase* theme)
{
    if (theme && m_dialog)
        theme->ApplyToPropertyGrid(m_dialog->Grid());
}

void CAppViewISPropsImpl::RebuildGrid()
{
    // A rebuild signalled before the window exists is not lost: CreateViewWidget calls this again
    // and takes the rows as they are then.
    if (!m_dialog)
        return;
    FillPropGrid(m_dialog->Grid().Model(), m_viewModel->GetRows());
    // Brings the navigation to the shown item before the controls are updated; it is skipped while
    // there is no navigation or no item.
    if (GetNavigation() && !m_viewModel->GetCurrentIS().IsNull())
        GetNavigation()->SyncToItem(m_viewModel->GetCurrentIS());
    m_dialog->Support().UpdateDialogControls();
}

void CAppViewISPropsImpl::RefreshRows()
{
    // A row that fails ends the pass: the rows after it keep their values.
    try {
        for (const CPropItemPtr& row : m_viewModel->GetRows())
            row->Refresh();
    } catch (...) {
        // The grid still has to show the rows refreshed so far. If the third of five rows fails,
        // the first two appear with new values and the last two with their old ones.
        if (m_dialog)
            m_dialog->Grid().RefreshValues();
        // Passed on so that the guard around the signal handler can log it.
        throw;
    }
    if (m_dialog)
        m_dialog->Grid().RefreshValues();
}

} // namespace QBUI
