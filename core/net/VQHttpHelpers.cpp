/*
 * Gathers a reply body into one buffer by repeated reads, and encodes values for a query or form
 * body.
 */
#include "core/net/VQHttpHelpers.h"

namespace VQNet {

HRESULT ReadAllHttpData(CHttpFileI& request, std::vector<BYTE>& buffer)
{
    buffer.clear();
    constexpr DWORD kChunk = 16384;
    for (;;) {
        const std::size_t filled = buffer.size();
        // Grows by a full chunk, then shrinks to what arrived: with 16384 bytes held and 500 read,
        // the size goes to 32768 and back to 16884. After a failed read, the earlier bytes stay in
        // the buffer.
        buffer.resize(filled + kChunk);
        DWORD read = 0;
        const HRESULT hr = request.Read(buffer.data() + filled, kChunk, &read);
        buffer.resize(filled + (SUCCEEDED(hr) ? read : 0));
        if (FAILED(hr))
            return hr;
        if (read == 0)
            break; // the end of the reply
    }
    return buffer.empty() ? E_FAIL : S_OK;
}

std::string UrlEncodeFormValue(std::string_view bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~';
        if (plain) {
            out += ch;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            // High four bits first: "&" is 0x26 and becomes "%26".
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

} // namespace VQNet
