#include "platform/ui/executor/GuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <memory>

namespace qbui {

bool IsGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool RunOnGuiThread(const std::function<void()>& fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread()) {
        fn();
        return true;
    }
    // The call event lives in the GUI thread's queue; when the application object goes
    // away first, Qt drops the event and releases this thread, and `ran` stays false.
    bool ran = false;
    std::exception_ptr error;
    const bool queued = QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
            ran = true;
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
    return queued && ran;
}

} // namespace qbui
