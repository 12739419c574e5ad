/*
 * Chooses the display form by the type the search value holds. Times share FormatUnixTimeShort
 * with the attribute texts, so a time of 0 is empty here as well.
 */
#include "model/formatters/SearchValueText.h"

#include "model/formatters/ISAttrConvert.h"

#include "core/formatters/CPropFormatterBoolImpl.h"
#include "core/text/VQFormatHelpers.h"

#include <type_traits>

std::wstring GenSearchValueToText(const RKGenSearch::Value& value)
{
    return std::visit(
        [](const auto& v) -> std::wstring {
            using T = std::decay_t<decltype(v)>;
            // The cast shows a negative integer as its unsigned counterpart, -1 as
            // 18446744073709551615. The final else takes any type not named before it, so a new
            // alternative needs its own branch above.
            if constexpr (std::is_same_v<T, std::int64_t>)
                return Int64ToString(static_cast<std::uint64_t>(v));
            else if constexpr (std::is_same_v<T, RKGenSearch::STime>)
                return FormatUnixTimeShort(v.seconds);
            else if constexpr (std::is_same_v<T, std::wstring>)
                return v;
            else
                return MLHlpr::CPropFormatterBoolImpl().Format(v);
        },
        value);
}
