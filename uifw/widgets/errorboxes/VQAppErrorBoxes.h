#pragma once
// The program's message boxes for failures, warnings and messages, with the product name
// as caption. Any thread may call them: the box is shown on the GUI thread while the
// caller waits (a CVQError when there is no GUI thread to show it on).

#include "platform/win/WinTypes.h"

#include <string>

class QWidget;

// The main window of the GUI thread, which boxes shown there belong to; null for none.
void SetAppMainWindow(QWidget* window);
// The calling thread's main window: the one set above on the GUI thread, none elsewhere.
QWidget* GetThreadMainWindow();

// The text of the process-wide last error, or a fixed internal-error text when it has
// none; an error box without owner.
void ShowInternalError();
void ShowAppWarning(const std::wstring& text);
// type: buttons, icon and default button as message-box type flags (kMb* of
// platform/ui/taskdialog/TaskDialogIds.h). Answers the id of the button pressed.
int ShowAppMessage(const std::wstring& text, UINT type);
// The box of a user action that failed (RunUserActionGuarded, uifw/routing/VQHandlerGuard.h):
// the error's text, or the internal-error text for an empty one, owned by the window the
// user acts in (the modal dialog, else the active window, else the main window).
void ShowActionFailure(const std::wstring& text);
// Makes ShowActionFailure the display of failed user actions (the program does at start).
void InstallActionFailureBoxes();
// The critical-error task dialog, whose link writes a mail to the support address
// (GetSupportMailAddress); without an address it has no link.
void ShowCriticalError();
// (VerifyResourceLoaded, the check that a resource was found, is core's: VQError.h.)

// The text the internal-error box shows when the last error has none.
inline constexpr const wchar_t* kInternalErrorBoxText =
    L"Internal error has occured. Please contact product support for assistance.";
