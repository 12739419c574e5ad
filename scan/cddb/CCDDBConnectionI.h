#pragma once
// One connection to a CDDB server. Query, Read and Disconnect are called only after
// Connect succeeded.

#include "scan/cddb/CDDBTypes.h"

#include <memory>
#include <vector>

namespace VQCDDB {

class CConnectionI {
public:
    virtual ~CConnectionI() = default;
    // Reaches the server and says hello. A failure leaves its reason in the last-error
    // object.
    virtual HRESULT Connect(const SSettings& settings) = 0;
    virtual HRESULT Disconnect() = 0;
    // The discs matching the table of contents, in the server's order. trackOffsets: the
    // start frame of every track (lead-in counted); seconds: the playing time.
    virtual HRESULT Query(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds,
                          std::vector<SQueryMatch>& matches) = 0;
    virtual HRESULT Read(DWORD discId, const std::wstring& category, SDiscInfo& disc) = 0;
};

using CConnectionPtr = std::unique_ptr<CConnectionI>;

} // namespace VQCDDB
