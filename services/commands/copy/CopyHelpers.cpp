/*
 * Scales byte counts to LONG progress values and checks single target names.
 */
#include "services/commands/copy/CopyHelpers.h"

#include <limits>

namespace VQCopy {

int ProgressShift(std::uint64_t total)
{
    // A total of 3 GiB (3221225472) exceeds 2147483647; shifted once it is 1610612736, so the
    // result is 1.
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<LONG>::max());
    int shift = 0;
    while ((total >> shift) > kMax)
        ++shift;
    return shift;
}

LONG ToProgress(std::uint64_t bytes, int shift)
{
    return static_cast<LONG>(bytes >> shift);
}

bool IsSafeTargetPart(std::wstring_view part)
{
    if (part.empty() || part == L"." || part == L"..")
        return false;
    // The explicit length 2 keeps the NUL in the search set; without it the set would end after
    // '/'.
    return part.find_first_of(std::wstring_view(L"/\0", 2)) == std::wstring_view::npos;
}

} // namespace VQCopy
