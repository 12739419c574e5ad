#pragma once
// What the program installs of this library at start-up: the navigation and detail views' factories and the seams they fill.
// The program calls RegisterNavViewFactories before it makes the application object and FillNavViewSeams
// once the main window is made (SAppEnvironment::installWindows).

namespace QBUI {

class CMainFrame;

// Installs the factories of the library's view kinds (InstallAppViewFactory).
void RegisterNavViewFactories();
// Fills the library's fields of the main window's seams, keeping the others' fields.
void FillNavViewSeams(CMainFrame& frame);

} // namespace QBUI
