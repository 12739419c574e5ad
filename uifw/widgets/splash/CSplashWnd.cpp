/*
 * A splash window that refuses to close until its owner permits it, and that follows the left
 * mouse button while it is held.
 */
#include "uifw/widgets/splash/CSplashWnd.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

CSplashWnd::CSplashWnd(const QPixmap& bitmap) : QSplashScreen(bitmap, Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splash"));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPixmap CSplashWnd::LoadSplashBitmap(UINT bitmapId)
{
    QPixmap pixmap;
    try {
        const auto image = LoadBitmapFromCommonRC(bitmapId);
        // Data that cannot be decoded leaves the pixmap null, the same answer as for a missing
        // resource.
        pixmap.loadFromData(image->png->data(), static_cast<uint>(image->png->size()), "PNG");
    } catch (const CVQRCError&) {
        return {};
    } catch (const CVQError&) {
        return {};
    }
    return pixmap;
}

void CSplashWnd::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open, so close() has no effect before AllowClose.
    if (m_allowClose)
        QSplashScreen::closeEvent(event);
    else
        event->ignore();
}

// QSplashScreen hides itself on a click; here a click starts a drag instead.
void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Pressing at (500,300) with the frame at (400,250) stores (100,50); moving to (520,310)
        // then puts the window at (420,260).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    event->accept();
}

void CSplashWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}

void CSplashWnd::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    event->accept();
}
