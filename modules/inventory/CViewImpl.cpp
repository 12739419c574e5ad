/*
 * Builds the inventory view's window from two stacked panes and brings it to life in two steps.
 * MakeWindow creates the panes and keeps pointers to them; OnCreated then binds the controller and
 * fills the list, so it has to come after the window exists. From then on the window's resize
 * handler alone places the panes.
 */
#include "modules/inventory/CViewImpl.h"

#include "core/errors/VQError.h"
#include "modules/inventory/CViewItemDetailsImpl.h"
#include "modules/inventory/CViewItemListImpl.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QResizeEvent>

#include <algorithm>
#include <memory>

namespace QBUI::Inventory {

namespace {

// The view's window: the details pane keeps its height at the bottom, the list takes what
// is left above it.
class CInventoryViewWnd : public QWidget {
public:
    using QWidget::QWidget;
    void SetPanes(QWidget* list, QWidget* details)
    {
        m_list = list;
        m_details = details;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int cx = event->size().width();
        const int cy = event->size().height();
        // An empty size, a resize before SetPanes, or a pane already destroyed (its QPointer is
        // then null) leaves the layout alone.
        if (cx <= 0 || cy <= 0 || !m_list || !m_details)
            return;
        const int h = m_details->height();
        // With a details height of 100, a window 300 high gives the list 200; one 80 high gives it
        // 0, and the details pane runs 20 past the bottom edge.
        const int top = std::max(cy - h, 0);
        m_details->setGeometry(0, top, cx, h);
        m_list->setGeometry(0, 0, cx, top);
    }

private:
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_details;
};

} // namespace

CViewImpl::CViewImpl(int viewId, std::shared_ptr<CViewModelI> viewModel, LendingThemeFn theme)
    : CLendingViewOf(viewId, kTitle, std::move(viewModel), std::move(theme))
{
}

CViewImpl::~CViewImpl() = default;

QWidget* CViewImpl::MakeWindow(QWidget* parent)
{
    // The unique_ptr owns the window until release, so a pane constructor that throws takes the
    // window and the children made so far with it.
    auto window = std::make_unique<CInventoryViewWnd>(parent);
    auto* list = new CViewItemListImpl(m_viewModel, Theme(), window.get());
    auto* details = new CViewItemDetailsImpl(window.get());
    QBUI::SetWidgetId(list, kListId);
    QBUI::SetWidgetId(details, kDetailsId);
    list->setGeometry(0, 0, 100, 100);
    // This height is what resizeEvent reads back later; the widths and the list's size only hold
    // until the first resize.
    details->setGeometry(0, 0, 100, kDetailsHeight);
    window->SetPanes(list, details);
    m_list = list;
    m_details = details;
    return window.release();
}

void CViewImpl::OnCreated()
{
    VQVerify(m_list && m_details);
    // The controller into the window, its clones into the panes (the window's children).
    BindViewWindow();
    m_details->Viewport().BindWindow(m_details->Host());
    m_list->Viewport().BindWindow(m_list->Host());
    m_list->Fill();
}

} // namespace QBUI::Inventory
