#pragma once
// The item-properties view (kind 4): the attributes of one catalogue item in a property
// grid, grouped by category, under a toolbar with the item navigation. The rows belong to
// the view model; the view shows them again when they were rebuilt, shows every row's value
// again when the shown item changed elsewhere, and resets its navigation when the
// application's item collection changed. An item chosen through the navigation is shown in
// this view only (the view model's SetCurrentIS). Edits in the grid reach the view's
// controller first (it applies them through their rows).
//
// GUI thread only.

#include "app/views/CAppViewISI.h"
#include "modules/itemprops/CViewModelItemPropsI.h"
#include "uifw/mvc/CController.h"
#include "uifw/mvc/CMFCViewport.h"
#include "views/nav/views/CDetailViewBaseImpl.h"

#include <boost/signals2/connection.hpp>

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QMainWindow;

namespace RKUIMFC {
class CAppViewManager;
}
namespace QBUI {
class CWidgetMsgFilter;
}

namespace QBUI {

class CAppThemeInfoBase;
class CISPropsDlg;
class CISViewNavigationContext;

class CAppViewISPropsImpl : public CDetailViewBaseImpl, public CAppViewISI {
public:
    static constexpr int kIconId = 143;

    // The view model must not be null (the internal error).
    CAppViewISPropsImpl(int viewId, std::shared_ptr<ItemPropsView::CViewModelItemPropsI> viewModel,
                        SDetailViewEnv env);
    ~CAppViewISPropsImpl() override;

    // The controller the window's messages and commands reach first (set before OnCreated).
    void SetController(const RKMVC::CControllerPtr& controller) { m_viewport.SetController(controller); }

    // The framework view, the program's view and the item-view interface.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // Plugs the controller into the window and routes the window's messages through it.
    void OnCreated() override;

    // The view shows one item's attributes: nothing to select, rename or report.
    bool CanSelectAll() override { return false; }
    bool EditItemLabel(const CVQISPtr&) override { return false; }
    void SelectAll() override {}
    bool SelectItems(const SISKeyArray&) override { return false; }
    bool GetSelection(SISKey&, SISKeyArray&) override { return false; }
    bool GetFocusedIS(SISKey&) override { return false; }

    // 920 next item, 921 previous item, 248 the combo's chosen entry: the item found is
    // shown; an item that cannot be read leaves the view as it is.
    void OnCommand(UINT id);
    // Whether 920 / 921 can run (false before Initialise).
    bool CanRunCommand(UINT id) const;

    // Null before CreateWnd and once the window is gone.
    CISPropsDlg* GetDialog() const { return m_dialog.data(); }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    CISNavigationComboBox* NavigationComboOfWindow() const override;
    QWidget* ToolBarOfWindow() const override;
    void UpdateWindowControls() override;
    bool GetShownItem(SISKey& key) const override;
    // Shown in this view only (the view model's SetCurrentIS).
    void ShowItem(const SISKey& key) override;
    void OnRelease() override { UpdateWindowControls(); }
    // The theme on the grid too.
    void OnThemeApplied(CAppThemeInfoBase* theme) override;

private:
    void RebuildGrid();
    void RefreshRows();
    // The navigation's entries after the shown item changed (a rename shows there too).
    void RefreshShownName();

    std::shared_ptr<ItemPropsView::CViewModelItemPropsI> m_viewModel;
    RKMVC::CMFCViewport m_viewport;
    QPointer<CISPropsDlg> m_dialog;
    QPointer<QBUI::CWidgetMsgFilter> m_routing;
    std::array<boost::signals2::scoped_connection, 3> m_connections;
};

} // namespace QBUI
