#pragma once
// Handing catalogued files, folders and web links to the desktop: the desktop opener
// (xdg-open) gets the path or address as one argument of an argument vector, never a
// command line. What may run code is told apart so that the commands ask first.

#include "core/desktop/VQLaunch.h"

#include <string>

class QWidget;

namespace QBUI {

// True for an address whose scheme is http, https, ftp or mailto (any case): those open
// without a question.
bool IsDirectLinkScheme(const std::wstring& url);
// True for a file that the opener might run: executable by someone, or a desktop entry
// (".desktop", any case).
bool MayRunCode(const std::wstring& path);
// Starts the desktop opener on the target: through the launcher when one is given, else as
// a watched child (OpenOnDesktopWatched). A failure to start, or the watched opener's
// failure later, shows a box owned by owner that names the target and tells why. False
// when it could not be started or the target is empty.
bool OpenOnDesktop(const VQLauncher& launcher, const std::wstring& target, QWidget* owner);

} // namespace QBUI
