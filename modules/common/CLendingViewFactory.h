#pragma once
// What the factories of the lending views share: per view a view model, the view's
// controller and the view with its window as a child of the container's window, then the
// view model is loaded before the view is handed out, so a catalogue without the lending
// module gets no view.

#include "modules/common/LendingViewTheme.h"
#include "uifw/views/CAppViewFactoryI.h"

#include <memory>

namespace QBUI {

template <class ViewModel, class Controller, class View>
class CLendingViewFactory : public RKUIMFC::CAppViewFactoryI {
public:
    // theme: the list header's look (the program's by default).
    explicit CLendingViewFactory(LendingThemeFn theme = &GetProgramLendingTheme) : m_theme(std::move(theme)) {}

    // The internal error (CVQError E_FAIL) without an open catalogue whose lending module
    // answers its interface, or when the window cannot be made; the outputs are then left
    // alone and nothing of the view is kept.
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override
    {
        auto viewModel = std::make_shared<ViewModel>();
        auto controller = std::make_shared<Controller>();
        auto created = std::make_shared<View>(viewId, viewModel, m_theme);
        std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, 0);
        created->SetController(controller);
        viewModel->Load();
        view = std::move(created);
        window = std::move(wnd);
    }

private:
    LendingThemeFn m_theme;
};

} // namespace QBUI
