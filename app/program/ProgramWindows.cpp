/*
 * Registers the view factories at once and stores a callback that fills the main window's seams
 * later, when a frame is there to fill. Both halves go through the libraries in the same order.
 */
#include "app/program/ProgramWindows.h"

#include "app/shell/application/VQAppEnvironment.h"
#include "dialogs/scan/startup/ScanDialogsStartup.h"
#include "dialogs/startup/DialogsStartup.h"
#include "modules/startup/ModulesStartup.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "views/list/startup/ListViewStartup.h"
#include "views/nav/startup/NavViewStartup.h"

void InstallProgramWindows(SAppEnvironment& env)
{
    // A window handler whose user action fails says so in a box where the user acted.
    InstallActionFailureBoxes();
    QBUI::RegisterListViewFactories();
    QBUI::RegisterNavViewFactories();
    QBUI::RegisterScanDialogViewFactories();
    QBUI::RegisterDialogViewFactories();
    QBUI::RegisterModuleViewFactories();
    // The lambda captures nothing, so it stays valid after this function has returned.
    env.installWindows = [](QBUI::CMainFrame& frame) {
        QBUI::FillListViewSeams(frame);
        QBUI::FillNavViewSeams(frame);
        QBUI::FillScanDialogSeams(frame);
        QBUI::FillDialogSeams(frame);
        QBUI::FillModuleSeams(frame);
    };
}
