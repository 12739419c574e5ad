#pragma once
// Ending a session over HTTP: there is none to end, so nothing is sent.

#include "scan/cddb/CCmdProcInterfaces.h"

namespace VQCDDB {

class CCmdProcDisconnectHTTPImpl : public CCmdProcDisconnectI, public CCmdProcBaseImpl {
public:
    using CCmdProcBaseImpl::CCmdProcBaseImpl;
    HRESULT Execute() override { return S_OK; }
};

} // namespace VQCDDB
