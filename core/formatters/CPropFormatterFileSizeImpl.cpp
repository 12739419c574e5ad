#include "core/formatters/CPropFormatterFileSizeImpl.h"

namespace MLHlpr {

void CPropFormatterFileSizeImpl::Format(std::uint64_t bytes, std::wstring& text) const
{
    if (bytes < 1024) {
        text = std::to_wstring(bytes) + L" bytes";
        return;
    }
    static const wchar_t* const kUnits[] = {L"KB", L"MB", L"GB", L"TB", L"PB", L"EB"};
    // Pick the unit that keeps the number below 1000 (1000 KB reads as 0.97 MB).
    unsigned unit = 0;
    unsigned __int128 divisor = 1024;
    while (unit + 1 < 6 && bytes >= 1000 * divisor) {
        divisor *= 1024;
        ++unit;
    }
    // Hundredths of the unit, cut: exact integer arithmetic for every 64-bit count.
    const auto hundredths = static_cast<std::uint64_t>(static_cast<unsigned __int128>(bytes) * 100 / divisor);
    const std::uint64_t whole = hundredths / 100;
    std::wstring number;
    if (whole < 10) {
        const std::uint64_t frac = hundredths % 100;
        number = std::to_wstring(whole) + L"." + (frac < 10 ? L"0" : L"") + std::to_wstring(frac);
    } else if (whole < 100) {
        number = std::to_wstring(whole) + L"." + std::to_wstring(hundredths / 10 % 10);
    } else {
        number = std::to_wstring(whole);
    }
    text = number + L" " + kUnits[unit];
}

} // namespace MLHlpr
