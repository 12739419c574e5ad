#pragma once
// Starting helper programs of the desktop (xdg-open, the MIME and desktop database
// updaters). A program is always started from an argument vector, never through a
// shell, so no text of ours or of the user is ever parsed as a command line.

#include <functional>
#include <string>
#include <vector>

// argv[0] is the program (looked up in PATH); true when it was started.
using VQLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Starts the program without waiting for it; a helper thread reaps it when it ends.
bool LaunchDetached(const std::vector<std::string>& argv);

// Opens the desktop's file manager on a folder, or on the folder of a file, through
// xdg-open with the path as one argument (never a command line). False when the folder
// does not exist or the opener cannot be started.
bool ExploreFolder(const std::wstring& path);
