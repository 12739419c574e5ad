#pragma once
// What the program installs of this library at start-up: the module views' factories and the seams they fill.
// The program calls RegisterModuleViewFactories before it makes the application object and FillModuleSeams
// once the main window is made (SAppEnvironment::installWindows).

namespace QBUI {

class CMainFrame;

// Installs the factories of the library's view kinds (InstallAppViewFactory).
void RegisterModuleViewFactories();
// Fills the library's fields of the main window's seams, keeping the others' fields.
void FillModuleSeams(CMainFrame& frame);

} // namespace QBUI
