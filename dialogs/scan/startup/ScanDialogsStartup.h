#pragma once
// What the program installs of this library at start-up: the scan dialogs and the seams they fill (the library has no view kind).
// The program calls RegisterScanDialogViewFactories before it makes the application object and FillScanDialogSeams
// once the main window is made (SAppEnvironment::installWindows).

namespace QBUI {

class CMainFrame;

// Installs the factories of the library's view kinds (InstallAppViewFactory).
void RegisterScanDialogViewFactories();
// Fills the library's fields of the main window's seams, keeping the others' fields.
void FillScanDialogSeams(CMainFrame& frame);

} // namespace QBUI
