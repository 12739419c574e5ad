#pragma once
// Ends a test's application object as the user leaves the program: the main window closes,
// then the application shuts down and goes. Nothing without one.

#include "app/shell/application/CVQApp.h"
#include "app/shell/frame/CMainFrame.h"

#include <memory>

inline void StopApp(std::unique_ptr<CVQApp>& app)
{
    if (!app)
        return;
    if (QBUI::CMainFrame* frame = app->GetMainFrame())
        frame->close();
    app->ExitInstance();
    app.reset();
}
