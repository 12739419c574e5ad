/*
 * Turns reply bytes into text through the ANSI code page; a count of 0 gives an empty string
 * without forming a view on bytes.
 */
#include "scan/cddb/CCommandEncoderStubImpl.h"

#include "core/text/VQTextConv.h"

#include <string_view>

namespace VQCDDB {

std::wstring CCommandEncoderStubImpl::DecodeReply(const BYTE* bytes, std::size_t count)
{
    std::wstring text;
    if (count)
        AnsiToWide(std::string_view(reinterpret_cast<const char*>(bytes), count), text, CP_ACP);
    return text;
}

} // namespace VQCDDB
