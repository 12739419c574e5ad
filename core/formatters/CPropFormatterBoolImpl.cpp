/*
 * Turns a boolean into fixed English text, whatever the locale.
 */
#include "core/formatters/CPropFormatterBoolImpl.h"

namespace MLHlpr {

std::wstring CPropFormatterBoolImpl::Format(bool value) const
{
    return value ? L"Yes" : L"No";
}

} // namespace MLHlpr
