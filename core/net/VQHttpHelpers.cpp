#include "core/net/VQHttpHelpers.h"

namespace VQNet {

HRESULT ReadAllHttpData(CHttpFileI& request, std::vector<BYTE>& buffer)
{
    buffer.clear();
    constexpr DWORD kChunk = 16384;
    for (;;) {
        const std::size_t filled = buffer.size();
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

} // namespace VQNet
