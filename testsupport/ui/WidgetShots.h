#pragma once

// What widget tests share: screenshots saved as PNG in the build tree, and a text dump of a
// widget tree that tests compare.

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace qbtest {

// The folder screenshots go to: $QB_SCREENSHOT_DIR (set by CTest to <build>/screenshots),
// else ./screenshots. Created when missing.
std::filesystem::path ScreenshotDir();

// Lays out and paints `widget` (showing it if it is hidden), grabs it and saves it as
// <ScreenshotDir>/<name>.png. Returns the file written; throws std::runtime_error when the
// grab is empty or the file cannot be written.
std::filesystem::path SaveScreenshot(QWidget* widget, const std::string& name);

// One line per widget, depth-first in child order, indented two spaces per level:
//   <class> "<object name>" id=<id> "<text>" visible|hidden
// The text is what the user reads on the widget (button, label, line edit, group box title,
// window title of a top-level); id is the control id (0 when none). Widgets that Qt makes
// for its own use (object names starting with "qt_") are left out with their children.
// visible_only leaves out hidden widgets with their children.
std::string DumpWidgetTree(const QWidget* root, bool visible_only = false);

// Processes pending events (posted events, timers that are due) for about `ms` milliseconds.
void PumpEvents(int ms = 0);

// Processes events until done() holds (a worker waiting for the GUI thread is served
// meanwhile), for at most about `limitMs` milliseconds; answers done() at the end.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 20000);

} // namespace qbtest
