#pragma once
// The schedule of the automatic update check and the links its result may open.

#include <cstdint>
#include <string>

class CVQAppSettings;

// The check period in days for "AutoSoftUpdatePeriod": 1 one day, 2 seven days, 3 thirty
// days, any other value 0 days.
int GetUpdatePeriodDays(int periodSetting);

// Whether the automatic check is due at `now` (seconds since 1970): "DoAutoSoftUpdate" is
// set, now is later than "LastSoftwareUpdateDate" and the whole days between them exceed
// the period.
bool IsUpdateCheckDue(const CVQAppSettings& settings, std::int64_t now);

// An address the update result may open in the browser: "http://" or "https://" (any case)
// and a host, no blanks or control characters. Anything else (file:, javascript:, a
// command) is never handed to the desktop.
bool IsWebLink(const std::wstring& address);
