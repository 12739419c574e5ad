#pragma once
// What the lending views share: no icon and only the framework's view interface (they take
// no part in opening and closing catalogues), their window made by the derived view with the
// view's title as its text (for a view whose id has no string of its own), the controller
// plugged into that window with its messages routed through the view's viewport, and the
// theme given to their lists.

#include "modules/common/LendingViewTheme.h"
#include "uifw/mvc/CMFCViewport.h"
#include "views/list/base/CVQAppViewBaseImpl.h"

#include "core/errors/VQError.h"

#include <QPointer>

#include <memory>

namespace QBUI {
class CWidgetMsgFilter;
}

namespace QBUI {

class CLendingViewBase : public CVQAppViewBaseImpl, public RKMVC::CMFCViewport {
public:
    ~CLendingViewBase() override;

protected:
    // titleId: the command string whose first line is the window's text.
    CLendingViewBase(int viewId, UINT titleId, LendingThemeFn theme);

    // The window with its panes; a missing language string throws CVQRCError.
    virtual QWidget* MakeWindow(QWidget* parent) = 0;
    // MakeWindow's window with the title; null (nothing kept) when it throws CVQError.
    QWidget* CreateViewWidget(QWidget* parent) final;

    // Plugs the controller into the view's window (and clones of it into the windows of the
    // kit below it) and routes the window's messages through the viewport.
    void BindViewWindow();
    // The theme now; null for none.
    CAppThemeInfoBase* Theme() const { return m_theme ? m_theme() : nullptr; }

private:
    UINT m_titleId;
    LendingThemeFn m_theme;
    QPointer<QWidget> m_window;
    QPointer<QBUI::CWidgetMsgFilter> m_routing;
};

// A lending view over its view model, with a list pane and a details pane.
template <class ViewModel, class ListPane, class DetailsPane>
class CLendingViewOf : public CLendingViewBase {
public:
    // Null before CreateWnd and once the window is gone.
    ListPane* GetListPane() const { return m_list.data(); }
    DetailsPane* GetDetailsPane() const { return m_details.data(); }

protected:
    // The view model must not be null (the internal error).
    CLendingViewOf(int viewId, UINT titleId, std::shared_ptr<ViewModel> viewModel, LendingThemeFn theme)
        : CLendingViewBase(viewId, titleId, std::move(theme)), m_viewModel(std::move(viewModel))
    {
        VQVerifyNotNull(m_viewModel);
    }

    std::shared_ptr<ViewModel> m_viewModel;
    QPointer<ListPane> m_list;
    QPointer<DetailsPane> m_details;
};

} // namespace QBUI
