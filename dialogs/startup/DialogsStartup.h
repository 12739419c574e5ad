#pragma once
// What the program installs of this library once the main window is made
// (SAppEnvironment::installWindows): the category dialogs behind commands 134 and 163 and
// the quick-search options popup behind 774.

namespace QBUI {

class CMainFrame;

// Fills the library's fields of the main window's seams, keeping the others' fields.
void FillDialogSeams(CMainFrame& frame);

} // namespace QBUI
