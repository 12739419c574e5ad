#include "dialogs/scan/startup/ScanDialogsStartup.h"

namespace QBUI {

// The scan dialogs bring no view kind.
void RegisterScanDialogViewFactories() {}

// No dialog of the library exists yet: the scan, update and progress dialogs join here.
void FillScanDialogSeams(CMainFrame&) {}

} // namespace QBUI
