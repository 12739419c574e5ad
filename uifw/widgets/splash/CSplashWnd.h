#pragma once
// The splash window: the splash bitmap in a frameless window that stays on top, centred on
// the screen. The user may drag it with the mouse, but neither a click nor the window
// manager's close (Alt+F4) takes it down: only the owner's AllowClose, then close().
// GUI thread only.

#include "platform/win/WinTypes.h"

#include <QPoint>
#include <QSplashScreen>

class CSplashWnd : public QSplashScreen {
    Q_OBJECT
public:
    explicit CSplashWnd(const QPixmap& bitmap);

    // The bitmap of the common resource module by id; null when it is missing or no
    // picture.
    static QPixmap LoadSplashBitmap(UINT bitmapId);

    void AllowClose() { m_allowClose = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_allowClose = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
