#pragma once
// What the program installs of this library at start-up: the item list views' factories and the seams they fill.
// The program calls RegisterListViewFactories before it makes the application object and FillListViewSeams
// once the main window is made (SAppEnvironment::installWindows).

namespace QBUI {

class CMainFrame;

// Installs the factories of the library's view kinds (InstallAppViewFactory).
void RegisterListViewFactories();
// Fills the library's fields of the main window's seams, keeping the others' fields.
void FillListViewSeams(CMainFrame& frame);

} // namespace QBUI
