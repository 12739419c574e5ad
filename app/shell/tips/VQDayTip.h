#pragma once
// The tip of the day: the tips file of the rcdll folder in the tip-of-the-day dialog,
// started where the user left off, with the show-at-start-up choice kept in the settings
// record ("DayTipNextTip", "DayTipShowAtStartUp"; the settings file is written at the next
// save of the record).
//
// A tip's hyperlinks act by their tag: "homepage" runs command 203 and "mailsupport"
// command 209 through the links' command runner; a tag of decimal digits whose number is
// above zero shows that help topic; any other tag does nothing.

#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

class CHtmlHelpHlpr;
class CVQAppSettings;
class QWidget;

namespace QBUI {

inline constexpr UINT kCommandHomePage = 203;
inline constexpr UINT kCommandMailSupport = 209;

struct SDayTipLinks {
    // Runs a command of the main window; none: the command links do nothing.
    std::function<void(UINT command)> runCommand;
    // The program's help; none: the help links do nothing.
    std::shared_ptr<CHtmlHelpHlpr> help;
};

// Runs the tip-of-the-day dialog modally, its hyperlinks acting through the links (a copy
// is kept while it runs); atStartUp changes nothing (kept for the callers).
void ShowDayTip(CVQAppSettings& settings, int atStartUp, const SDayTipLinks& links, QWidget* parent = nullptr);

// A hyperlink of a tip was followed.
void OnDayTipLink(const std::wstring& tag, const SDayTipLinks& links);

} // namespace QBUI
