// The program's own QApplication (not the widget tests' shared one): an exception that
// escapes an event handler is logged and ends the loop with a non-zero exit code.

#include "app/shell/application/CGuardedApplication.h"
#include "app/shell/application/CVQApp.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "testsupport/ScopedTempDir.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(AppEventLoop, AHandlerThrowingInsideTheLoopIsLoggedAndFailsTheRun)
{
    ScopedTempDir dir;
    OpenApplicationLog(L"quillbrook.log", dir.WPath());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "AppEventLoopTest";
    char* argv[] = {name, nullptr};
    CGuardedApplication qtApp(argc, argv);
    CVQApp app(SAppEnvironment{});

    bool later = false;
    QTimer::singleShot(0, [] { throw CVQError(E_FAIL, L"a handler failed"); });
    QTimer::singleShot(10000, [&] { later = true; });
    EXPECT_EQ(app.Run(), CVQApp::kExitFailure);
    EXPECT_TRUE(CGuardedApplication::HasEventLoopFailed());
    EXPECT_FALSE(later);

    // Any other exception as well.
    QTimer::singleShot(0, [] { throw std::runtime_error("out of luck"); });
    EXPECT_EQ(app.Run(), CVQApp::kExitFailure);

    CRKLog::Instance().Close();
    const std::string log = ScopedTempDir::Read(dir.Path() / "quillbrook.log");
    EXPECT_NE(log.find("Function: CVQApp::Run."), std::string::npos) << log;
    EXPECT_NE(log.find("a handler failed"), std::string::npos) << log;
    EXPECT_NE(log.find("out of luck"), std::string::npos) << log;
}
