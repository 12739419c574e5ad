/*
 * Splits a count of seconds into clock fields by integer division.
 */
#include "core/formatters/CPropFormatterMP3LenImpl.h"

#include <cstdint>
#include <cwchar>

namespace MLHlpr {

void CPropFormatterMP3LenImpl::Format(DWORD seconds, std::wstring& text) const
{
    const std::uint64_t total = seconds;
    const std::uint64_t hours = total / 3600;
    wchar_t buffer[40];
    // 3725 seconds give 1 hour, 2 minutes and 5 seconds, so "1:02:05"; 125 seconds have no hour
    // and give "02:05".
    if (hours > 0)
        std::swprintf(buffer, 40, L"%llu:%02u:%02u", static_cast<unsigned long long>(hours),
                      static_cast<unsigned>(total / 60 % 60), static_cast<unsigned>(total % 60));
    else
        std::swprintf(buffer, 40, L"%02u:%02u", static_cast<unsigned>(total / 60 % 60), static_cast<unsigned>(total % 60));
    text = buffer;
}

} // namespace MLHlpr
