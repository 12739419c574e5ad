/*
 * Links a drag-and-drop controller to Qt. CaptureMouse installs an application-wide event filter
 * that translates mouse, key and activation events into window messages, and Deliver hands these
 * to the controller until ReleaseMouse takes the filter away. The other methods do the Qt side of
 * a drag: finding the host window under a point, measuring and repainting it, setting the cursor
 * and moving a floating image. Points are in global screen coordinates throughout. The filter lets
 * every event through, so widgets still receive their input during a drag.
 */
#include "uifw/widgets/dnd/CDragDropHookQtImpl.h"

#include "platform/ui/events/CWidgetMsgFilter.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dnd/CDragImagePixmap.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace QBUI {

namespace {

// Where the image's top left corner sits relative to the cursor.
const QPoint kImageOffset(1, 1);

QPoint ToQPoint(SPoint p) { return QPoint(p.x, p.y); }
SPoint ToSPoint(QPoint p) { return SPoint{p.x(), p.y()}; }

// Combines held buttons and modifiers into MK_* flags. Qt leaves the released button out of a
// release event's buttons, so letting go of the left button with Ctrl held gives MK_CONTROL alone.
UINT KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

} // namespace

CDragDropHookQtImpl::CDragDropHookQtImpl(RKUIMFC::CDragDropController& controller, QWidget* window)
    : m_controller(controller), m_window(window)
{
}

CDragDropHookQtImpl::~CDragDropHookQtImpl()
{
    // The hook may be destroyed during a drag or after the application object, so it undoes only
    // what is still in force and only while there is an application.
    if (m_filtering && qApp)
        qApp->removeEventFilter(this);
    if (m_cursorSet && qApp)
        QGuiApplication::restoreOverrideCursor();
}

void CDragDropHookQtImpl::Hook(RKUIMFC::CDragDropController& controller, QWidget* window)
{
    // Ownership of the hook passes to the controller.
    controller.HookWindow(std::make_unique<CDragDropHookQtImpl>(controller, window));
}

void CDragDropHookQtImpl::CaptureMouse()
{
    // Qt can grab the mouse only for a visible widget. The filter is installed either way, so
    // events that reach the program's other widgets are still seen.
    if (m_window && m_window->isVisible())
        m_window->grabMouse();
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void CDragDropHookQtImpl::ReleaseMouse()
{
    if (!qApp)
        return;  // the application is gone, and with it the grab and the filter
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // Another widget may have taken the grab since, and its grab must stay.
    if (m_window && QWidget::mouseGrabber() == m_window)
        m_window->releaseMouse();
    if (m_cursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

SPoint CDragDropHookQtImpl::GetCursorPos()
{
    return ToSPoint(QCursor::pos());
}

CHostWndI* CDragDropHookQtImpl::WindowFromPoint(SPoint point)
{
    // The image goes where the cursor is first, so that it cannot be the widget found.
    if (m_image && m_image->isVisible())
        PlaceImage(point);
    // The widget at the point is often a child inside a host, so the walk goes up to the nearest
    // host. It ends at the window, because the parent of a window is its owner: a dialog without a
    // host must not answer with a host of the window behind it.
    for (QWidget* w = QApplication::widgetAt(ToQPoint(point)); w; w = w->parentWidget()) {
        if (CWidgetHostWnd* host = CWidgetHostWnd::HostOf(w))
            return host;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool CDragDropHookQtImpl::GetWindowRect(CHostWndI* window, SRect& rect)
{
    QWidget* w = CWidgetHostWnd::WidgetOf(window);
    if (!w || !w->isVisible())
        return false;
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    // The right and bottom edges lie just outside the widget: one at (100, 50), 200 wide and 30
    // high, gives 100, 50, 300, 80.
    rect = SRect{topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height()};
    return true;
}

void CDragDropHookQtImpl::RedrawWindow(CHostWndI* window)
{
    // Unlike update, repaint draws at once, without waiting for the event loop.
    if (QWidget* w = CWidgetHostWnd::WidgetOf(window))
        w->repaint();
}

void CDragDropHookQtImpl::BeginDragImage(const RKUIMFC::CDragImagePtr& image)
{
    const auto* pixmap = dynamic_cast<const CDragImagePixmap*>(image.get());
    // No image, or one of another kind, leaves an empty pixmap. DragImageEnter then shows nothing,
    // and the drag goes on without a picture.
    m_pixmap = pixmap ? pixmap->Pixmap() : QPixmap();
    if (!m_image) {
        // A parentless tool tip window floats above the others. The input and focus flags keep it
        // from taking the mouse or the activation from the windows beneath it.
        m_image = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                                        Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
        m_image->setObjectName(QStringLiteral("dragImage"));
        m_image->setAttribute(Qt::WA_TranslucentBackground);
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setAttribute(Qt::WA_ShowWithoutActivating);
        m_image->setWindowOpacity(0.75);
    }
    m_image->setPixmap(m_pixmap);
    m_image->resize(m_pixmap.size());
}

void CDragDropHookQtImpl::PlaceImage(SPoint point)
{
    // With the cursor at (400, 300) the image starts at (401, 301), so its corner does not cover
    // the cursor's point.
    m_image->move(ToQPoint(point) + kImageOffset);
}

void CDragDropHookQtImpl::DragImageEnter(CHostWndI* /*window*/, SPoint point)
{
    if (!m_image || m_pixmap.isNull())
        return;
    PlaceImage(point);
    m_image->show();
    m_image->raise();
}

void CDragDropHookQtImpl::DragImageMove(SPoint point)
{
    if (m_image && m_image->isVisible())
        PlaceImage(point);
}

void CDragDropHookQtImpl::DragImageLeave(CHostWndI* /*window*/)
{
    if (m_image)
        m_image->hide();
}

void CDragDropHookQtImpl::EndDragImage()
{
    m_image.reset();
    m_pixmap = QPixmap();
}

void CDragDropHookQtImpl::SetCursor(RKUIMFC::EDragCursor cursor)
{
    const QCursor shape(cursor == RKUIMFC::EDragCursor::Arrow ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    // Qt stacks override cursors. One is pushed for the whole drag and then only changed, so the
    // single restore in ReleaseMouse brings back the earlier cursor.
    if (m_cursorSet) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        m_cursorSet = true;
    }
}

void CDragDropHookQtImpl::Deliver(UINT message, WPARAM wparam, SPoint point)
{
    const bool ok = RunHandlerGuarded(L"drag and drop", [&] { m_controller.OnHookedMessage(message, wparam, point); });
    // A drag whose target failed does not stay half-ended.
    if (!ok)
        RunHandlerGuarded(L"drag and drop", [&] { m_controller.CancelDrag(); });
}

// Translates events in two steps. Activation changes of the application go to the application
// object, which is no widget, so they have to be handled before the widget test that drops the
// duplicate input.
bool CDragDropHookQtImpl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ApplicationDeactivate:
        Deliver(WM_ACTIVATEAPP, 0, GetCursorPos());
        return false;
    case QEvent::ApplicationStateChange:
        // Any state but active counts as leaving the program; the 0 is the message's value for an
        // application that loses activation.
        if (static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            Deliver(WM_ACTIVATEAPP, 0, GetCursorPos());
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Qt passes these events on to the child widgets as well; the comparison lets only the
        // hooked window's own event through.
        if (watched == m_window)
            Deliver(WM_ACTIVATE, 0, GetCursorPos());
        return false;
    default:
        break;
    }
    // Input reaches a widget after its platform window: only the widget's copy counts.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<const QMouseEvent*>(event);
        // The event's own position is used, since the cursor may have moved on by the time a
        // queued event is handled.
        const SPoint point = ToSPoint(e->globalPosition().toPoint());
        const WPARAM keys = KeyStateOf(e->buttons(), e->modifiers());
        // A middle button press or release sends no message, though a held middle button still
        // shows in the key flags of the others.
        if (event->type() == QEvent::MouseMove)
            Deliver(WM_MOUSEMOVE, keys, point);
        else if (e->button() == Qt::LeftButton)
            Deliver(event->type() == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP, keys, point);
        else if (e->button() == Qt::RightButton)
            Deliver(event->type() == QEvent::MouseButtonPress ? WM_RBUTTONDOWN : WM_RBUTTONUP, keys, point);
        break;
    }
    case QEvent::KeyPress: {
        const auto* e = static_cast<const QKeyEvent*>(event);
        // Keys without a virtual key code give 0 and are not reported.
        if (const UINT key = VirtualKeyOfQtKey(e->key()))
            Deliver(WM_KEYDOWN, key, GetCursorPos());
        break;
    }
    default:
        break;
    }
    // Answering true here would keep the event from the widget it was meant for.
    return false;
}

} // namespace QBUI
