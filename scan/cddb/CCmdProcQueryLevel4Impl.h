#pragma once
// "cddb query": the discs matching a table of contents, in the server's order. One exact
// match (200), none (202: VQ_E_CDDB_NO_MATCH), or a list (210, 211).

#include "scan/cddb/CCmdProcInterfaces.h"

namespace VQCDDB {

class CCmdProcQueryLevel4Impl : public CCmdProcQueryI, public CCmdProcBaseImpl {
public:
    using CCmdProcBaseImpl::CCmdProcBaseImpl;
    // E_INVALIDARG when trackOffsets holds fewer than trackCount offsets.
    HRESULT Execute(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds,
                    std::vector<SQueryMatch>& matches) override;
};

} // namespace VQCDDB
