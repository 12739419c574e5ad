#pragma once
// "cddb lscat": the server's categories, one a line (the reply 210).

#include "scan/cddb/CCmdProcInterfaces.h"

namespace VQCDDB {

class CCmdProcListGenresImpl : public CCmdProcListGenresI, public CCmdProcBaseImpl {
public:
    using CCmdProcBaseImpl::CCmdProcBaseImpl;
    HRESULT Execute(std::vector<std::wstring>& genres) override;
};

} // namespace VQCDDB
