#include "scan/base/FSItemStatus.h"

#include "core/text/VQPathText.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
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

// What the C library's local-time functions were last told the zone is: TZ as it stands and
// the names and offsets the library loaded for it. Whatever changes the zone localtime_r
// reads (a new TZ, a system zone reloaded by tzset, localtime or mktime) changes these.
struct SZoneSeen {
    bool tzSet = false;
    std::string tz;
    const char* names[2] = {nullptr, nullptr};
    long standardOffset = 0;
    int daylight = 0;

    bool IsCurrent() const
    {
        const char* now = ::getenv("TZ");
        if (tzSet != (now != nullptr) || (now && tz != now))
            return false;
        return names[0] == ::tzname[0] && names[1] == ::tzname[1] && standardOffset == ::timezone &&
               daylight == ::daylight;
    }

    void Remember()
    {
        const char* now = ::getenv("TZ");
        tzSet = now != nullptr;
        tz = now ? now : "";
        names[0] = ::tzname[0];
        names[1] = ::tzname[1];
        standardOffset = ::timezone;
        daylight = ::daylight;
    }
};

constexpr std::time_t kHour = 3600;
// Offsets differ by at most 26 hours, so a local time can be read twice only within that
// distance of a change of offset; the zone is looked at every 6 hours over 30 hours each way.
constexpr std::time_t kProbeStep = 6 * kHour;
constexpr std::time_t kProbeReach = 30 * kHour;

// An hour whose local times were found unambiguous.
struct SUnambiguousHour {
    std::time_t hour = 0;
    bool valid = false;
};

// The hours found unambiguous in the zone the library had loaded then, one per slot by the
// hour's number: a file's two times (made when installed, changed when built) lie in hours
// of their own, and the files of a folder share a few; a system's files, a few thousand in
// all (a stock /usr: 3,266), which the slots hold nearly all of.
struct SKnownHours {
    static constexpr std::size_t kSlots = 4096;
    SZoneSeen loaded;
    SUnambiguousHour slots[kSlots];

    SUnambiguousHour& SlotOf(std::time_t hour)
    {
        return slots[static_cast<std::size_t>(hour / kHour) % kSlots];
    }
};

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
    // remembered, per thread, and their instants come back as they are while the zone the
    // library has loaded stays the one they were found in (localtime_r alone costs more than
    // the rest of a file's attributes).
    // On the heap, made by the threads that ask only (every thread would carry it otherwise).
    thread_local std::unique_ptr<SKnownHours> knownHours;
    if (!knownHours)
        knownHours = std::make_unique<SKnownHours>();
    SKnownHours& known = *knownHours;
    const std::time_t t = static_cast<std::time_t>(seconds);
    const std::time_t hour = t - ((t % kHour) + kHour) % kHour;
    if (!known.loaded.IsCurrent()) {
        known = SKnownHours{};
        known.loaded.Remember();
    }
    SUnambiguousHour& slot = known.SlotOf(hour);
    if (slot.valid && slot.hour == hour)
        return seconds;
    std::tm local{};
    if (!::localtime_r(&t, &local))
        return seconds;
    if (HourIsUnambiguous(hour, local)) {
        slot = {hour, true};
        return seconds;
    }
    local.tm_isdst = -1;
    const std::time_t back = std::mktime(&local);
    return back == static_cast<std::time_t>(-1) ? seconds : static_cast<LONGLONG>(back);
}
