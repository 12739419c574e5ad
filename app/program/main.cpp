// The program: the window libraries installed, the application object started on the
// command line's parameters, the event loop, the shut-down. The exit code is 0 after a
// normal end, 1 when start-up failed or an exception escaped an event handler.

#include "app/program/ProgramWindows.h"
#include "app/shell/application/CGuardedApplication.h"
#include "app/shell/application/CVQApp.h"
#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    CGuardedApplication qtApp(argc, argv);
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(qbwin::Utf8ToWide(argv[i]));

    SAppEnvironment env = MakeProgramEnvironment(GetExecutablePath());
    InstallProgramWindows(env);
    CVQApp app(std::move(env));
    int code = CVQApp::kExitFailure;
    if (app.InitInstance(args))
        code = app.Run();
    app.ExitInstance();
    return code;
}
