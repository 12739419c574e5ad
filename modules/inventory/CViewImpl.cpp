#include "modules/inventory/CViewImpl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "modules/inventory/CViewItemDetailsImpl.h"
#include "modules/inventory/CViewItemListImpl.h"
#include "platform/ui/events/CWidgetMsgFilter.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QResizeEvent>

#include <algorithm>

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
        if (cx <= 0 || cy <= 0 || !m_list || !m_details)
            return;
        const int h = m_details->height();
        const int top = std::max(cy - h, 0);
        m_details->setGeometry(0, top, cx, h);
        m_list->setGeometry(0, 0, cx, top);
    }

private:
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_details;
};

std::wstring FirstLine(UINT id)
{
    std::wstring text;
    if (!LoadResString(id, text))
        return {};
    return text.substr(0, text.find(L'\n'));
}

} // namespace

CViewImpl::CViewImpl(int viewId, std::shared_ptr<CViewModelI> viewModel, LendingThemeFn theme)
    : CVQAppViewBaseImpl(viewId, 0, false), m_viewModel(std::move(viewModel)), m_theme(std::move(theme))
{
    VQVerifyNotNull(m_viewModel);
}

CViewImpl::~CViewImpl()
{
    // The window may outlive the view: its messages no longer reach the viewport.
    delete m_routing.data();
}

CViewItemListImpl* CViewImpl::GetListPane() const { return m_list.data(); }

CViewItemDetailsImpl* CViewImpl::GetDetailsPane() const { return m_details.data(); }

QWidget* CViewImpl::CreateViewWidget(QWidget* parent)
{
    auto* window = new CInventoryViewWnd(parent);
    window->setWindowTitle(QString::fromStdWString(FirstLine(kTitle)));
    try {
        auto* list = new CViewItemListImpl(m_viewModel, m_theme ? m_theme() : nullptr, window);
        auto* details = new CViewItemDetailsImpl(window);
        qbui::SetWidgetId(list, kListId);
        qbui::SetWidgetId(details, kDetailsId);
        list->setGeometry(0, 0, 100, 100);
        details->setGeometry(0, 0, 100, kDetailsHeight);
        window->SetPanes(list, details);
        m_list = list;
        m_details = details;
    } catch (const CVQError&) {
        delete window;
        return nullptr;
    }
    m_window = window;
    return window;
}

void CViewImpl::OnCreated()
{
    CHostWndI* host = GetWnd();
    VQVerifyNotNull(host);
    VQVerify(m_list && m_details);
    // The controller into the window, its clones into the panes (the window's children).
    BindWindow(host);
    if (m_window && !m_routing)
        m_routing = RouteWidgetMessages(m_window.data(), *this);
    m_details->Viewport().BindWindow(m_details->Host());
    m_list->Viewport().BindWindow(m_list->Host());
    m_list->Fill();
}

} // namespace QBUI::Inventory
