#include "uifw/widgets/tree/CGenTreeCtrlCBImpl.h"

#include <QMouseEvent>

CGenTreeCtrlCBImpl::CGenTreeCtrlCBImpl(QWidget* owner) : CGenTreeCtrlMFCImpl(owner)
{
    // A pop-up: a click outside closes it, and the click that closed it is not replayed
    // onto the combo (which would open it again).
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoMouseReplay);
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
