/*
 * Ties one executor to the Qt application object and gives free functions that reach its thread. A
 * startup hook makes the executor and registers it in g_appExecutor; its destructor clears the
 * pointer. Callers on other threads take a shared handle to its queue under the mutex and then
 * work through that handle, so the executor may go away while they post or wait.
 */
#include "platform/ui/executor/GuiThread.h"

#include "platform/ui/executor/CQtGuiExecutor.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <mutex>

namespace QBUI {

namespace {

std::mutex& AppExecutorMutex()
{
    static std::mutex mutex;
    return mutex;
}

class CAppGuiExecutor;
CAppGuiExecutor* g_appExecutor = nullptr; // guarded by AppExecutorMutex

// The executor of the application object's thread: made with the application object,
// destroyed with it.
class CAppGuiExecutor : public CQtGuiExecutor {
public:
    CAppGuiExecutor()
    {
        std::lock_guard lock(AppExecutorMutex());
        g_appExecutor = this;
    }
    ~CAppGuiExecutor() override
    {
        std::lock_guard lock(AppExecutorMutex());
        if (g_appExecutor == this)
            g_appExecutor = nullptr;
    }
};

void InstallAppGuiExecutor()
{
    auto* executor = new CAppGuiExecutor();
    // The application object owns the executor and deletes it with its other children.
    executor->setParent(QCoreApplication::instance());
}

} // namespace

// Runs when the application object is created, on its thread.
Q_COREAPP_STARTUP_FUNCTION(InstallAppGuiExecutor)

bool IsGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {

std::shared_ptr<CQtGuiExecutor::SQueue> AppQueue()
{
    // The destructor needs this mutex as well, so the executor cannot vanish between the test and
    // GetQueue. The lock ends before anything is sent; held during a wait, it would block that
    // destructor.
    std::lock_guard lock(AppExecutorMutex());
    return g_appExecutor ? g_appExecutor->GetQueue() : nullptr;
}

} // namespace

bool PostToGuiThread(std::function<void()> fn)
{
    return CQtGuiExecutor::PostVia(AppQueue(), std::move(fn));
}

bool RunOnGuiThread(const std::function<void()>& fn)
{
    if (IsGuiThread()) {
        fn();
        return true;
    }
    const std::shared_ptr<CQtGuiExecutor::SQueue> queue = AppQueue();
    if (!queue)
        return false;
    std::exception_ptr error;
    // Capturing by reference works because SendVia returns only once the task has run or been
    // dropped. The exception is caught inside the task, so it goes to the caller and not to the
    // executor's error sink.
    const bool ran = CQtGuiExecutor::SendVia(queue, [&fn, &error] {
        try {
            fn();
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error)
        std::rethrow_exception(error);
    return ran;
}

} // namespace QBUI
