#pragma once
// The hello over HTTP. "stat" gives the server's highest protocol level; "ver" its name
// and version. A server that does not answer "stat" properly leaves the level at 0, so the
// connection refuses it. S_OK unless a command did not reach the server.

#include "scan/cddb/CAccessI.h"
#include "scan/cddb/CCmdHelloI.h"

namespace VQCDDB {

class CCmdHelloHTTPImpl : public CCmdHelloI {
public:
    explicit CCmdHelloHTTPImpl(CAccessPtr access) : m_access(std::move(access)) {}
    HRESULT Execute(SServerInfo& info, SReplyStatus& status) override;

private:
    HRESULT SendStat(SServerInfo& info, SReplyStatus& status);
    HRESULT SendVer(SServerInfo& info, SReplyStatus& status);

    CAccessPtr m_access;
};

} // namespace VQCDDB
