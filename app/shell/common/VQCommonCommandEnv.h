#pragma once
// What the common commands of the main window take from the application: the settings
// record and where it is written, the product's addresses, the desktop launcher for
// links, the update check, the dialogs of higher libraries (the options sheet, the report
// dialog, the about box: the window libraries fill them in through the environment's
// installWindows; a command whose dialog is empty is disabled), and what the tips' links
// use. The main window holds it (CMainFrame::GetCommonCommandEnv); the application fills it
// when the window is made, installWindows adds the dialogs, tests fill their own. GUI thread
// only.

#include "app/shell/tips/VQDayTip.h"
#include "core/desktop/CHtmlHelpHlpr.h"
#include "core/desktop/VQLaunch.h"
#include "services/reports/CVQDlgGenerateReportI.h"
#include "services/reports/engine/CReportPresenterI.h"
#include "services/settings/VQAppSettingsFile.h"

#include <functional>
#include <memory>
#include <string>

class CVQAppSettings;
class QWidget;

namespace QBUI {

// The product's web site, support page and support mail address. An empty one disables
// the commands that would open it.
struct SProductAddresses {
    std::wstring web;
    std::wstring support;
    std::wstring mail;
};

// The addresses the build was configured with (QB_WEB_ADDRESS, QB_SUPPORT_ADDRESS,
// QB_SUPPORT_MAIL), each empty unless the build sets it.
SProductAddresses GetBuildProductAddresses();

struct SCommonCommandEnv {
    std::shared_ptr<CVQAppSettings> settings;
    SAppSettingsPlaces settingsPlaces;
    SProductAddresses addresses;
    // Opens web and mail addresses (xdg-open): false when the opener could not be started.
    // Empty: xdg-open runs as a child process whose failure (not started, or an exit code
    // other than 0, e.g. no program for the address) is shown.
    VQLauncher launcher;
    // The update check; manual is set when the user asked for it.
    std::function<void(bool manual)> checkForUpdate;
    // Runs the options sheet (general options, then skins) over the settings record; true
    // when the user confirmed it.
    std::function<bool(QWidget* owner)> runOptions;
    // The report dialog over a catalogue.
    CVQDlgGenerateReportFactory reportDialog;
    // Where a report goes once rendered; empty: the preview window (CReportPresenterQt).
    ISReport::CReportPresenterPtr reportPresenter;
    // Runs the about box.
    std::function<void(QWidget* owner)> aboutBox;
    // What the tip of the day's links run.
    SDayTipLinks dayTipLinks;
    // The help document (Help Contents, 201); none: the command is disabled.
    std::shared_ptr<CHtmlHelpHlpr> help;
};

} // namespace QBUI
