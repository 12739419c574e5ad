#pragma once
// The report, move, bookmark-folder and web-link dialogs as the main window's commands run
// them (187, 140, 218/220/221, 137); part of FillDialogSeams.

namespace QBUI {

class CMainFrame;

// Fills the fields of these dialogs, keeping the others' fields.
void FillItemDialogSeams(CMainFrame& frame);

} // namespace QBUI
