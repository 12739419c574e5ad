#pragma once
// The command processors of the CDDB client: each builds its command, sends it through the
// access object and turns the reply into records. They never throw for what a server
// answers: a reply that does not parse gives E_FAIL, and output lists are changed only on
// the paths that read a successful reply.

#include "scan/cddb/CAccessI.h"

#include <memory>
#include <string>
#include <vector>

namespace VQCDDB {

class CCmdProcListGenresI {
public:
    virtual ~CCmdProcListGenresI() = default;
    virtual HRESULT Execute(std::vector<std::wstring>& genres) = 0;
};

class CCmdProcSitesI {
public:
    virtual ~CCmdProcSitesI() = default;
    virtual HRESULT Execute(std::vector<SSiteInfo>& sites) = 0;
};

class CCmdProcQueryI {
public:
    virtual ~CCmdProcQueryI() = default;
    virtual HRESULT Execute(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds,
                            std::vector<SQueryMatch>& matches) = 0;
};

class CCmdProcReadI {
public:
    virtual ~CCmdProcReadI() = default;
    virtual HRESULT Execute(DWORD discId, const std::wstring& category, SDiscInfo& disc) = 0;
};

class CCmdProcDisconnectI {
public:
    virtual ~CCmdProcDisconnectI() = default;
    virtual HRESULT Execute() = 0;
};

// What every processor keeps: the access object it sends through.
class CCmdProcBaseImpl {
public:
    explicit CCmdProcBaseImpl(CAccessPtr access) : m_access(std::move(access)) {}
    virtual ~CCmdProcBaseImpl() = default;
    const CAccessPtr& GetAccess() const { return m_access; }

private:
    CAccessPtr m_access;
};

} // namespace VQCDDB
