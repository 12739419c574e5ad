/*
 * Decides from the stored settings and a given time whether the automatic update check is due, and
 * filters the addresses that may be opened as web links; the functions keep no state.
 */
#include "app/shell/application/VQUpdateCheck.h"

#include "services/settings/CVQAppSettings.h"

#include <cwctype>

int GetUpdatePeriodDays(int periodSetting)
{
    switch (periodSetting) {
    case 1:
        return 1;
    case 2:
        return 7;
    case 3:
        return 30;
    default:
        return 0;
    }
}

bool IsUpdateCheckDue(const CVQAppSettings& settings, std::int64_t now)
{
    if (!settings.m_bDoAutoSoftUpdate)
        return false;
    const std::int64_t last = settings.m_tLastSoftwareUpdateDate;
    // A last check in the future, as after the clock was set back, is not due; this also keeps the
    // unsigned difference below from wrapping.
    if (now <= last)
        return false;
    // Unsigned: a stored date far in the past must not overflow the difference.
    const std::uint64_t days = (static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(last)) / 86400;
    // Whole days must exceed the period: with period 1, a gap of 47 hours is 1 day and not due, 48
    // hours is 2 days and due.
    return days > static_cast<std::uint64_t>(GetUpdatePeriodDays(settings.m_nAutoSoftUpdatePeriod));
}

bool IsWebLink(const std::wstring& address)
{
    std::wstring lower;
    for (wchar_t c : address) {
        if (c <= L' ' || c == 0x7F || (c >= 0x80 && c < 0xA0))
            return false;
        lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        const std::wstring prefix(scheme);
        if (lower.compare(0, prefix.size(), prefix) == 0)
            return lower.size() > prefix.size() && lower[prefix.size()] != L'/';
    }
    return false;
}
