#pragma once
// The drag-and-drop controller's hold on the main window: while a drag runs the window
// grabs the mouse and an application event filter hands the controller the mouse, key and
// activation events (they still reach their widgets). The window under the cursor is
// QApplication::widgetAt up to the nearest widget that has a host window. The drag image is
// a translucent frameless label that never takes input or focus; it sits one pixel right of
// and below the cursor, so that the cursor is never over it.

#include "uifw/dnd/CDragDropController.h"

#include <QObject>
#include <QPointer>
#include <QPixmap>

#include <memory>

class QLabel;
class QWidget;

namespace QBUI {

class CDragDropHookQtImpl : public QObject, public RKUIMFC::CDragDropWndOpsI {
    Q_OBJECT
public:
    // The controller outlives this object (it owns it once hooked).
    CDragDropHookQtImpl(RKUIMFC::CDragDropController& controller, QWidget* window);
    ~CDragDropHookQtImpl() override;

    // Hooks window to controller.
    static void Hook(RKUIMFC::CDragDropController& controller, QWidget* window);

    void CaptureMouse() override;
    void ReleaseMouse() override;
    SPoint GetCursorPos() override;
    CHostWndI* WindowFromPoint(SPoint point) override;
    bool GetWindowRect(CHostWndI* window, SRect& rect) override;
    void RedrawWindow(CHostWndI* window) override;
    void BeginDragImage(const RKUIMFC::CDragImagePtr& image) override;
    void DragImageEnter(CHostWndI* window, SPoint point) override;
    void DragImageMove(SPoint point) override;
    void DragImageLeave(CHostWndI* window) override;
    void EndDragImage() override;
    void SetCursor(RKUIMFC::EDragCursor cursor) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Deliver(UINT message, WPARAM wparam, SPoint point);
    void PlaceImage(SPoint point);

    RKUIMFC::CDragDropController& m_controller;
    QPointer<QWidget> m_window;
    std::unique_ptr<QLabel> m_image;
    QPixmap m_pixmap;
    bool m_filtering = false;
    bool m_cursorSet = false;
};

} // namespace QBUI
