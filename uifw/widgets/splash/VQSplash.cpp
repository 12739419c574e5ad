/*
 * Keeps one process-wide splash between ShowSplash and HideSplash. The held flag records that a
 * splash was started, apart from whether a window exists, because loading the bitmap can fail.
 */
#include "uifw/widgets/splash/VQSplash.h"

#include "platform/ui/executor/GuiThread.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/splash/CSplashWnd.h"

#include <QApplication>
#include <QPointer>

namespace {

struct SSplashHolder {
    bool held = false;
    QPointer<CSplashWnd> window;
};

SSplashHolder& Holder()
{
    static SSplashHolder holder;
    return holder;
}

} // namespace

bool ShowSplash(UINT bitmapId)
{
    if (!qApp || !QBUI::IsGuiThread())
        return false;
    SSplashHolder& holder = Holder();
    if (holder.held)
        return true;
    // Set before the window exists and before events are processed below, so a ShowSplash call
    // made from one of those events returns early.
    holder.held = true;
    const QPixmap bitmap = CSplashWnd::LoadSplashBitmap(bitmapId);
    if (bitmap.isNull())
        return true;
    auto* window = new CSplashWnd(bitmap);
    // Closing deletes the window; the QPointer in the holder then reads null instead of dangling.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    holder.window = window;
    QApplication::processEvents();
    return true;
}

bool HideSplash(QWidget* activate)
{
    SSplashHolder& holder = Holder();
    if (!holder.held)
        return false;
    if (!activate)
        activate = GetThreadMainWindow();
    if (activate) {
        activate->activateWindow();
        activate->raise();
    }
    if (CSplashWnd* window = holder.window.data()) {
        // Must come before close(), whose event is otherwise ignored.
        window->AllowClose();
        window->close();
    }
    holder.window.clear();
    holder.held = false;
    return true;
}

bool IsSplashShown()
{
    const CSplashWnd* window = Holder().window.data();
    return window && window->isVisible();
}
