#include "modules/persons/CViewImpl.h"

#include "core/errors/VQError.h"
#include "modules/persons/CViewItemDetailsImpl.h"
#include "modules/persons/CViewItemListImpl.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>

#include <algorithm>
#include <memory>

namespace QBUI::Persons {

namespace {

// The view's window: the splitter fills it. The list gets a seventh of the window's height and
// the details pane the rest (each at least 100 high) until the window has settled at its first
// real size, then the bar is the user's: a resize keeps the list's height and gives the details
// pane the difference. A view is made before it has a size, and is shown and laid out by its
// container in steps: the size is taken as settled once the events of those steps were
// handled (a low-priority event comes after them).
class CPersonsViewWnd : public QWidget {
public:
    using QWidget::QWidget;
    void SetSplitter(QSplitter* splitter) { m_splitter = splitter; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != SettledEventType())
            return QWidget::event(event);
        m_settlePosted = false;
        if (!m_split && isVisible() && height() > 0) {
            Split(height());
            m_split = true;
        }
        return true;
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int cx = event->size().width();
        const int cy = event->size().height();
        if (cx <= 0 || cy <= 0 || !m_splitter)
            return;
        m_splitter->resize(cx, cy);
        if (m_split)
            return;
        Split(cy);
        PostSettled();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        PostSettled();
    }

private:
    static QEvent::Type SettledEventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void PostSettled()
    {
        if (m_split || m_settlePosted || !isVisible() || height() <= 0)
            return;
        m_settlePosted = true;
        QCoreApplication::postEvent(this, new QEvent(SettledEventType()), Qt::LowEventPriority);
    }
    void Split(int cy)
    {
        if (!m_splitter)
            return;
        const int list = std::max(cy / 7, CViewImpl::kMinPaneHeight);
        const int details = std::max(cy / 5, CViewImpl::kMinPaneHeight);
        m_splitter->setSizes({list, std::max(cy - list - m_splitter->handleWidth(), details)});
    }

    QPointer<QSplitter> m_splitter;
    bool m_split = false;
    bool m_settlePosted = false;
};

} // namespace

CViewImpl::CViewImpl(int viewId, std::shared_ptr<CViewModelI> viewModel, LendingThemeFn theme)
    : CLendingViewOf(viewId, kTitle, std::move(viewModel), std::move(theme))
{
}

CViewImpl::~CViewImpl() = default;

QSplitter* CViewImpl::GetSplitter() const { return m_splitter.data(); }

QWidget* CViewImpl::MakeWindow(QWidget* parent)
{
    auto window = std::make_unique<CPersonsViewWnd>(parent);
    auto* splitter = new QSplitter(Qt::Vertical, window.get());
    QBUI::SetWidgetId(splitter, kSplitterId);
    splitter->setChildrenCollapsible(false);
    auto* list = new CViewItemListImpl(m_viewModel, Theme(), splitter);
    auto* details = new CViewItemDetailsImpl(splitter);
    QBUI::SetWidgetId(list, kListId);
    QBUI::SetWidgetId(details, kDetailsId);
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
    return window.release();
}

void CViewImpl::OnCreated()
{
    VQVerify(m_list && m_details);
    BindViewWindow();
    m_details->SetFormHandlers();
    m_list->Fill();
}

} // namespace QBUI::Persons
