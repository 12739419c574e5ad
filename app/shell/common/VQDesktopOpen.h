#pragma once
// Opening files, folders and addresses with the desktop's opener (xdg-open, the target one
// argument of an argument vector, never a command line) while the program watches it: when
// the opener cannot be started or ends with a status other than 0, a warning box names the
// target and tells why (the status's meaning and the last line the opener wrote to its error
// output, "no method available for opening ..." say). GUI thread only.

#include <string>

class QWidget;

namespace QBUI {

// xdg-open's exit statuses.
inline constexpr int kOpenerNotStarted = -1;
inline constexpr int kOpenerSyntax = 1;
inline constexpr int kOpenerNoFile = 2;
inline constexpr int kOpenerNoTool = 3;
inline constexpr int kOpenerActionFailed = 4;

// Starts the opener on the target and returns at once; a failure shows its box later (the
// opener may wait for the program it started). False, with the box shown, when it cannot be
// started; false for an empty target.
bool OpenOnDesktopWatched(const std::wstring& target, QWidget* owner);

// The box's text for the target: status kOpenerNotStarted or the opener's exit status, with
// the last line of its error output.
std::wstring DesktopOpenFailureText(const std::wstring& target, int status, const std::string& errorOutput);

} // namespace QBUI
