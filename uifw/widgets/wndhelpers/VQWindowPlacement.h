#pragma once
// A window's placement kept as text in the settings: ten decimal integers separated by
// commas: show command, flags, minimised x, y, maximised x, y, then the normal rectangle
// as left, right, top, bottom (right before top, as stored files have it).

#include "core/settings/CVQSettingsFileI.h"

#include <QList>
#include <QRect>

#include <optional>
#include <string>

class QWidget;

// Show commands as the text stores them.
enum : int {
    kPlacementShowNormal = 1,
    kPlacementShowMinimized = 2,
    kPlacementShowMaximized = 3,
};

struct SWindowPlacement {
    int showCmd = kPlacementShowNormal;
    int flags = 0;
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;
    QRect normal; // the window's normal (restored) geometry
};

std::wstring FormatWindowPlacement(const SWindowPlacement& placement);
// None unless the text is exactly ten integers separated by commas (blanks allowed around
// them), each within the range of a 32-bit integer.
std::optional<SWindowPlacement> ParseWindowPlacement(const std::wstring& text);
// Whether the rectangle meets any of the screens' rectangles, or any screen of the desktop
// (not only the primary one).
bool MeetsAnyScreen(const QRect& rect, const QList<QRect>& screens);
bool IsOnAnyScreen(const QRect& rect);

// Reads the value and applies it to the window (geometry and minimised or maximised
// state; showing the window stays the caller's). False, window untouched, when the value
// is missing or malformed or its normal rectangle is off every screen.
bool LoadWindowPlacement(CVQSettingsFileI& settings, const std::wstring& valueName, QWidget* window);
// Stores the window's placement as text; false when it cannot be stored.
bool SaveWindowPlacement(CVQSettingsFileI& settings, const std::wstring& valueName, const QWidget* window);

// Moves a window without sizing or activating it; sizes it without moving or activating.
void MoveWindowTo(QWidget* window, const QPoint& point);
void ResizeWindowTo(QWidget* window, const QSize& size);
