/*
 * Gives a view an empty widget in the window colour and turns keyboard focus on that widget into a
 * request to become the manager's active view. The widget holds the view weakly and forwards its
 * focus to OnSetFocus, which acts only while m_loaded is set, from Initialise until Release.
 * OnCreated needs the window to exist already, since it binds it after attaching the item-view
 * model.
 */
#include "views/nav/views/CAppViewEmptyBaseImpl.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"

#include <QPointer>
#include <QWidget>

namespace QBUI {

namespace {

// The empty window: its focus goes to the view.
class CEmptyViewWnd : public QWidget {
public:
    CEmptyViewWnd(std::weak_ptr<CVQAppViewBaseImpl> view, QWidget* parent) : QWidget(parent), m_view(std::move(view))
    {
        // A plain QWidget takes no focus by default; this accepts it by click and by Tab.
        setFocusPolicy(Qt::StrongFocus);
        // The window colour, as the other panes show it.
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // The cast gives null for a view already gone, so a late focus event is harmless.
        if (const auto view = std::dynamic_pointer_cast<CRKAppViewUICallbackI>(m_view.lock()))
            view->OnSetFocus();
    }

private:
    std::weak_ptr<CVQAppViewBaseImpl> m_view;
};

} // namespace

CAppViewEmptyBaseImpl::CAppViewEmptyBaseImpl(int viewId, std::weak_ptr<RKUIMFC::CAppViewManager> manager)
    : CVQAppViewBaseImpl(viewId, 0, false),
      m_manager(std::move(manager)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_isViewModel(FindAppModel<CVQAppModelISViewImpl>())
{
}

QWidget* CAppViewEmptyBaseImpl::CreateViewWidget(QWidget* parent) { return new CEmptyViewWnd(weak_from_this(), parent); }

void CAppViewEmptyBaseImpl::OnCreated()
{
    SetModel(m_isViewModel.lock());
    BindWindow(GetWnd());
}

HRESULT CAppViewEmptyBaseImpl::Initialise(const std::shared_ptr<CVQCatalog>&)
{
    m_loaded = true;
    return S_OK;
}

void CAppViewEmptyBaseImpl::OnSetFocus()
{
    RunHandlerGuarded(L"CAppViewEmptyBaseImpl::OnSetFocus", [&] {
        const auto manager = m_manager.lock();
        if (!m_loaded || !manager)
            return;
        const auto self = std::static_pointer_cast<RKUIMFC::CAppViewI>(shared_from_this());
        // Reached only when another view is active, so repeated focus events do not activate this
        // one again.
        if (!IsCurrentAppView(*manager, self))
            manager->SetActiveView(self);
    });
}

} // namespace QBUI
