#include "scan/cddb/CDDBClient.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/errors/VQError.h"

namespace VQCDDB {

namespace {

class CConnectionNoneImpl : public CConnectionI {
public:
    HRESULT Connect(const SSettings&) override
    {
        return CVQErrorGlobal::Store(CVQError(E_NOTIMPL, L"No CDDB client is installed."));
    }
    HRESULT Disconnect() override { return S_OK; }
    HRESULT Query(DWORD, const std::vector<DWORD>&, DWORD, DWORD, std::vector<SQueryMatch>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT Read(DWORD, const std::wstring&, SDiscInfo&) override { return E_NOTIMPL; }
};

class CClientNoneImpl : public CClientI {
public:
    void SetDefaultSettings(SSettings& settings) override
    {
        settings = SSettings();
        settings.cgiPath = L"~cddb/cddb.cgi";
        settings.userName = L"Quillbrook";
    }
    CConnectionPtr CreateConnection() override { return std::make_unique<CConnectionNoneImpl>(); }
};

CVQInstalledObject<CClientI>& Installed()
{
    static CVQInstalledObject<CClientI> client;
    return client;
}

} // namespace

CClientPtr GetCDDBClient()
{
    CClientPtr client = Installed().Get();
    return client ? client : std::make_shared<CClientNoneImpl>();
}

CClientPtr SetCDDBClient(CClientPtr client) { return Installed().Set(std::move(client)); }

} // namespace VQCDDB
