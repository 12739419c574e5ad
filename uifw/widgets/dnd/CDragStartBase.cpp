/*
 * Turns a left press and move on an item into a drag start, and passes key presses on to the same
 * support. HookView makes this object the event filter of both the view, for keys, and its
 * viewport, for the mouse. eventFilter then arms on a press over an item, disarms on release and
 * asks the support once the pointer has moved far enough.
 */
#include "uifw/widgets/dnd/CDragStartBase.h"

#include "platform/ui/events/CWidgetMsgFilter.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace RKUIMFC {

CDragStartBase::~CDragStartBase()
{
    Unhook();
}

void CDragStartBase::Unhook()
{
    if (m_view)
        m_view->removeEventFilter(this);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_view.clear();
    m_viewport.clear();
    m_itemView = nullptr;
}

void CDragStartBase::HookView(QAbstractItemView* view, std::shared_ptr<CDragFeatureSupportI> support)
{
    // The filter must leave the old view first, or that view's events would reach the new support.
    Unhook();
    m_view = view;
    m_viewport = view ? view->viewport() : nullptr;
    m_itemView = view;
    m_support = std::move(support);
    m_armed = false;
    if (view) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
}

bool CDragStartBase::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_view || !m_support)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == m_viewport) {
            const auto* e = static_cast<const QMouseEvent*>(event);
            m_armed = e->button() == Qt::LeftButton && m_itemView->indexAt(e->position().toPoint()).isValid();
            m_pressed = e->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseButtonRelease:
        m_armed = false;
        break;
    case QEvent::MouseMove:
        if (watched == m_viewport && m_armed) {
            const auto* e = static_cast<const QMouseEvent*>(event);
            const QPoint at = e->globalPosition().toPoint();
            // The release may have gone elsewhere, so a move without the left button ends the
            // gesture.
            if (!(e->buttons() & Qt::LeftButton)) {
                m_armed = false;
            } else if ((at - m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before asking, so one press asks at most once, even when the support
                // refuses.
                m_armed = false;
                const SPoint point{at.x(), at.y()};
                RunHandlerGuarded(L"drag start", [&] {
                    if (m_support->CanStartDrag(point, kDragModeLeft))
                        m_support->StartDrag(kDragModeLeft, point);
                });
            }
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_view) {
            // A key that maps to 0 is not passed on.
            if (const UINT key = QBUI::VirtualKeyOfQtKey(static_cast<const QKeyEvent*>(event)->key()))
                RunHandlerGuarded(L"drag key", [&] { m_support->OnKeyDown(key); });
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace RKUIMFC
