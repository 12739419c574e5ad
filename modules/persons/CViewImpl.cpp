#include "modules/persons/CViewImpl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "modules/persons/CViewItemDetailsImpl.h"
#include "modules/persons/CViewItemListImpl.h"
#include "platform/ui/events/CWidgetMsgFilter.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QResizeEvent>
#include <QSplitter>

#include <algorithm>

namespace QBUI::Persons {

namespace {

// The view's window: the splitter fills it and gives the list a seventh of the height, the
// details pane the rest, until the user moves the bar between them.
class CPersonsViewWnd : public QWidget {
public:
    using QWidget::QWidget;
    void SetSplitter(QSplitter* splitter)
    {
        m_splitter = splitter;
        QObject::connect(splitter, &QSplitter::splitterMoved, this, [this] { m_userSplit = true; });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int cx = event->size().width();
        const int cy = event->size().height();
        if (cx <= 0 || cy <= 0 || !m_splitter)
            return;
        m_splitter->resize(cx, cy);
        if (m_userSplit)
            return;
        const int list = std::max(cy / 7, CViewImpl::kMinPaneHeight);
        const int details = std::max(cy / 5, CViewImpl::kMinPaneHeight);
        m_splitter->setSizes({list, std::max(cy - list - m_splitter->handleWidth(), details)});
    }

private:
    QPointer<QSplitter> m_splitter;
    bool m_userSplit = false;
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

QSplitter* CViewImpl::GetSplitter() const { return m_splitter.data(); }

CViewItemListImpl* CViewImpl::GetListPane() const { return m_list.data(); }

CViewItemDetailsImpl* CViewImpl::GetDetailsPane() const { return m_details.data(); }

QWidget* CViewImpl::CreateViewWidget(QWidget* parent)
{
    auto* window = new CPersonsViewWnd(parent);
    window->setWindowTitle(QString::fromStdWString(FirstLine(kTitle)));
    try {
        auto* splitter = new QSplitter(Qt::Vertical, window);
        qbui::SetWidgetId(splitter, kSplitterId);
        splitter->setChildrenCollapsible(false);
        auto* list = new CViewItemListImpl(m_viewModel, m_theme ? m_theme() : nullptr, splitter);
        auto* details = new CViewItemDetailsImpl(splitter);
        qbui::SetWidgetId(list, kListId);
        qbui::SetWidgetId(details, kDetailsId);
        for (QWidget* pane : {static_cast<QWidget*>(list), static_cast<QWidget*>(details)})
            pane->setMinimumHeight(kMinPaneHeight);
        splitter->addWidget(list);
        splitter->addWidget(details);
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
        window->SetSplitter(splitter);
        m_splitter = splitter;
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
    // The panes are no windows of the MVC kit: only the view's window takes the controller.
    BindWindow(host);
    if (m_window && !m_routing)
        m_routing = RouteWidgetMessages(m_window.data(), *this);
    m_details->SetFormHandlers();
    m_list->Fill();
}

} // namespace QBUI::Persons
