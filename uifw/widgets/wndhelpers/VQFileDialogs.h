#pragma once
// Running the program's file dialogs, with one hook for tests and scripted runs: it gets
// each file dialog once it is shown (GUI thread, process-wide; empty for none) and picks or
// cancels; a dialog the hook leaves open is cancelled.

#include <functional>
#include <string>

class QFileDialog;

void SetFileDialogShownHook(std::function<void(QFileDialog& dialog)> hook);
// The dialog's exec result.
int ExecFileDialog(QFileDialog& dialog);
// Runs the dialog; true with the first chosen path when the user took one.
bool ExecFileDialogForPath(QFileDialog& dialog, std::wstring& path);
