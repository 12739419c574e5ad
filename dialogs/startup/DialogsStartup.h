#pragma once
// What the program installs of this library once the main window is made
// (SAppEnvironment::installWindows): the category dialogs behind commands 134 and 163,
// the quick-search options popup behind 774, the search form behind 801, the options
// sheet behind 181 and the exchange wizard behind 121 and 122.

namespace QBUI {

class CMainFrame;

// Installs the factory of the search form (view kind 14).
void RegisterDialogViewFactories();

// Fills the library's fields of the main window's seams, keeping the others' fields.
void FillDialogSeams(CMainFrame& frame);

} // namespace QBUI
