/*
 * Escapes the request in a single pass, so the backslash put before an apostrophe is not doubled
 * itself: a'b\c becomes a\'b\\c.
 */
#include "scan/cddb/CCommandEncoderLevel2Impl.h"

namespace VQCDDB {

std::wstring CCommandEncoderLevel2Impl::EncodeCommand(const std::wstring& request)
{
    std::wstring out;
    out.reserve(request.size());
    for (const wchar_t c : request) {
        if (c == L'\\')
            out += L"\\\\";
        else if (c == L'\'')
            out += L"\\'";
        else
            out += c;
    }
    return out;
}

} // namespace VQCDDB
