#include "uifw/widgets/tree/CGenTreeCtrlCBImpl.h"

#include <QMouseEvent>

CGenTreeCtrlCBImpl::CGenTreeCtrlCBImpl(QWidget* owner) : CGenTreeCtrlMFCImpl(owner)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setAllColumnsShowFocus(true);  // the full row shows the selection
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CGenTreeCtrlCBImpl::mouseMoveEvent(QMouseEvent* event)
{
    UINT flags = 0;
    const QPoint p = event->position().toPoint();
    if (const QBUI::HGENNODE node = HitTest(SPoint{p.x(), p.y()}, flags)) {
        // Not SelectNode: the row under the mouse is visible, scrolling to it would jump.
        setCurrentIndex(IndexOfNode(node));
    }
    CGenTreeCtrlMFCImpl::mouseMoveEvent(event);
}

bool CGenTreeCtrlCBImpl::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // While the pop-up is open it gets every press, also those outside it.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!rect().contains(mapFromGlobal(global))) {
            // A press on the owner combo goes no further: the combo would open the pop-up again.
            const QWidget* owner = parentWidget();
            setAttribute(Qt::WA_NoMouseReplay, owner && owner->rect().contains(owner->mapFromGlobal(global)));
            hide();
            event->accept();
            return true;
        }
    }
    return CGenTreeCtrlMFCImpl::event(event);
}
