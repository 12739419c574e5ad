/*
 * Passes each event delivery through DeliverGuarded, which logs an escaping exception by its kind,
 * remembers the failure and asks the event loops to exit.
 */
#include "app/shell/application/CGuardedApplication.h"

#include "app/shell/application/CVQApp.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <atomic>

namespace {

// One flag for the process, because the guard is static; making a new application clears it.
std::atomic<bool> g_failed{false};

constexpr const wchar_t* kRunScope = L"CVQApp::Run";

void Fail()
{
    // The exit call reaches only loops that are running. The flag outlasts it, so CVQApp::Run
    // still answers failure for an exception thrown before the main loop began.
    g_failed = true;
    QCoreApplication::exit(CVQApp::kExitFailure);
}

} // namespace

CGuardedApplication::CGuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    g_failed = false;
}

bool CGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool CGuardedApplication::HasEventLoopFailed()
{
    return g_failed;
}

bool CGuardedApplication::DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(kRunScope, error);
    } catch (const std::exception& error) {
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, std::wstring(kRunScope) + L": unhandled exception: " +
                                                           qbwin::Utf8ToWide(error.what()));
    } catch (...) {
        CRKLog::Instance().LogGPF(kRunScope);
    }
    Fail();
    return false;
}
