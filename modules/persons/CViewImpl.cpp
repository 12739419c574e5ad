#include "modules/persons/CViewImpl.h"

#include "core/errors/VQError.h"
#include "modules/persons/CViewItemDetailsImpl.h"
#include "modules/persons/CViewItemListImpl.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QResizeEvent>
#include <QSplitter>

#include <algorithm>
#include <memory>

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
    qbui::SetWidgetId(splitter, kSplitterId);
    splitter->setChildrenCollapsible(false);
    auto* list = new CViewItemListImpl(m_viewModel, Theme(), splitter);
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
