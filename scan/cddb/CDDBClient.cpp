#include "scan/cddb/CDDBClient.h"

#include "core/errors/VQError.h"

#include <mutex>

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

std::mutex& ClientLock()
{
    static std::mutex lock;
    return lock;
}

CClientPtr& CurrentClient()
{
    static CClientPtr client;
    return client;
}

} // namespace

CClientPtr GetCDDBClient()
{
    const std::lock_guard<std::mutex> guard(ClientLock());
    if (!CurrentClient())
        return std::make_shared<CClientNoneImpl>();
    return CurrentClient();
}

CClientPtr SetCDDBClient(CClientPtr client)
{
    const std::lock_guard<std::mutex> guard(ClientLock());
    CClientPtr previous = std::move(CurrentClient());
    CurrentClient() = std::move(client);
    return previous;
}

} // namespace VQCDDB
