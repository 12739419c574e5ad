#pragma once
// "sites": the server's mirror list in the level-3 form (host, protocol, port, CGI path,
// latitude, longitude, description). Lines of an unknown protocol or with fewer fields are
// skipped; S_OK when at least one site was kept.

#include "scan/cddb/CCmdProcInterfaces.h"

namespace VQCDDB {

class CCmdProcSitesLevel3Impl : public CCmdProcSitesI, public CCmdProcBaseImpl {
public:
    using CCmdProcBaseImpl::CCmdProcBaseImpl;
    HRESULT Execute(std::vector<SSiteInfo>& sites) override;
};

} // namespace VQCDDB
