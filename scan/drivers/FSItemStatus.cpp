/*
 * Reads one item's attributes with a single statx call, filling the caller's record only on
 * success, and passes times in seconds through the local calendar and back.
 */
#include "scan/drivers/FSItemStatus.h"

#include "core/text/VQPathText.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

HRESULT ReadFSItemStatus(const std::wstring& path, SFSItemStatus& status)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, qbwin::WideToUtf8(path).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                &sx) != 0)
        return qbwin::HResultFromErrno(errno);
    SFSItemStatus read;
    read.mode = sx.stx_mode;
    read.size = static_cast<ULONGLONG>(sx.stx_size);
    // Not every file system records a creation time; without the mask bit the field keeps its
    // default.
    if (sx.stx_mask & STATX_BTIME)
        read.creationTime = static_cast<LONGLONG>(sx.stx_btime.tv_sec);
    read.lastWriteTime = static_cast<LONGLONG>(sx.stx_mtime.tv_sec);
    // Read-only means no write bit for owner, group or others: mode 0444 is, 0644 is not.
    read.readOnly = (sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    const std::wstring name = PathGetFileName(WithoutTrailingSeparator(path));
    read.hidden = !name.empty() && name[0] == L'.';
    status = std::move(read);
    return S_OK;
}

LONGLONG FSTimeToDateValue(LONGLONG seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&t, &local))
        return seconds;
    // With -1, mktime works out for itself whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t back = std::mktime(&local);
    return back == static_cast<std::time_t>(-1) ? seconds : static_cast<LONGLONG>(back);
}
