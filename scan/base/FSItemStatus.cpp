#include "scan/base/FSItemStatus.h"

#include "core/text/VQPathText.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

SFSItemStatus StatusFromStatx(const struct statx& sx, const std::wstring& name)
{
    SFSItemStatus read;
    read.mode = sx.stx_mode;
    read.size = static_cast<ULONGLONG>(sx.stx_size);
    if (sx.stx_mask & STATX_BTIME)
        read.creationTime = static_cast<LONGLONG>(sx.stx_btime.tv_sec);
    read.lastWriteTime = static_cast<LONGLONG>(sx.stx_mtime.tv_sec);
    read.readOnly = (sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    read.hidden = !name.empty() && name[0] == L'.';
    return read;
}

HRESULT ReadStatus(int folder, const char* path, const std::wstring& name, SFSItemStatus& status)
{
    struct statx sx {};
    if (::statx(folder, path, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return qbwin::HResultFromErrno(errno);
    status = StatusFromStatx(sx, name);
    return S_OK;
}

} // namespace

HRESULT ReadFSItemStatus(const std::wstring& path, SFSItemStatus& status)
{
    return ReadStatus(AT_FDCWD, qbwin::WideToUtf8(path).c_str(), PathGetFileName(WithoutTrailingSeparator(path)),
                      status);
}

HRESULT ReadFSItemStatusAt(int folder, const char* name, const std::wstring& wideName, SFSItemStatus& status)
{
    return ReadStatus(folder, name, wideName, status);
}

namespace {

// The instants of one hour whose local times were found unambiguous, in the zone that
// described them (its offset, daylight flag and abbreviation at that hour).
struct SUnambiguousHour {
    std::time_t hour = 0;
    long offset = 0;
    int isDst = 0;
    const char* zone = nullptr;
    bool valid = false;
};

constexpr std::time_t kHour = 3600;
// Offsets differ by at most 26 hours, so a local time can be read twice only within that
// distance of a change of offset; the zone is looked at every 6 hours over 30 hours each way.
constexpr std::time_t kProbeStep = 6 * kHour;
constexpr std::time_t kProbeReach = 30 * kHour;

bool SameZoneState(const std::tm& a, long offset, int isDst, const char* zone)
{
    return a.tm_gmtoff == offset && a.tm_isdst == isDst && a.tm_zone == zone;
}

// Whether no local time of the hour starting at hour can be read as another instant too:
// the zone keeps the same offset from kProbeReach before it to kProbeReach after it.
bool HourIsUnambiguous(std::time_t hour, const std::tm& local)
{
    std::time_t first = 0;
    std::time_t last = 0;
    if (__builtin_sub_overflow(hour, kProbeReach, &first) || __builtin_add_overflow(hour, kHour + kProbeReach, &last))
        return false;
    for (std::time_t probe = first;; probe += kProbeStep) {
        const std::time_t at = std::min(probe, last);
        std::tm other{};
        if (!::localtime_r(&at, &other) || other.tm_gmtoff != local.tm_gmtoff)
            return false;
        if (at == last)
            return true;
    }
}

} // namespace

LONGLONG FSTimeToDateValue(LONGLONG seconds)
{
    // mktime makes the C library look at the zone again on every call (with TZ unset, glibc
    // checks /etc/localtime each time), and it only ever changes an instant whose local time
    // is read twice around a change of offset. The hours known to hold no such local time are
    // remembered, one per thread, and their instants come back as they are.
    thread_local SUnambiguousHour known;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&t, &local))
        return seconds;
    const std::time_t hour = t - ((t % kHour) + kHour) % kHour;
    if (known.valid && known.hour == hour && SameZoneState(local, known.offset, known.isDst, known.zone))
        return seconds;
    if (HourIsUnambiguous(hour, local)) {
        known = {hour, local.tm_gmtoff, local.tm_isdst, local.tm_zone, true};
        return seconds;
    }
    local.tm_isdst = -1;
    const std::time_t back = std::mktime(&local);
    return back == static_cast<std::time_t>(-1) ? seconds : static_cast<LONGLONG>(back);
}
