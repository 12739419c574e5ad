#pragma once
// "cddb read": the database entry of one disc in one category.

#include "scan/cddb/CCmdProcInterfaces.h"

namespace VQCDDB {

class CCmdProcReadLevel5Impl : public CCmdProcReadI, public CCmdProcBaseImpl {
public:
    using CCmdProcBaseImpl::CCmdProcBaseImpl;
    // 401 VQ_E_CDDB_NO_MATCH, 402 VQ_E_CDDB_SERVER_ERROR, 403 VQ_E_CDDB_ENTRY_CORRUPT; other
    // refusals and an entry that does not parse E_FAIL.
    HRESULT Execute(DWORD discId, const std::wstring& category, SDiscInfo& disc) override;
};

} // namespace VQCDDB
