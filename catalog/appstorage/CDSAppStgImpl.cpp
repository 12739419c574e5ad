#include "catalog/appstorage/CDSAppStgImpl.h"

#include "core/errors/VQError.h"

CDSAppStgImpl::CDSAppStgImpl(std::shared_ptr<CDSTypeSSI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

CDSAppStgImpl::~CDSAppStgImpl()
{
    // The file manager keeps the adapter after a failed load: it must not call a listener
    // that is gone.
    m_adapter->SetListener(nullptr);
}

HRESULT CDSAppStgImpl::OpenStorage(const std::wstring& name, std::shared_ptr<CVQStorageI>& storage)
{
    if (!m_root)
        return E_UNEXPECTED;
    return m_root->CreateStorage(name, VQSTG_OPEN_ALWAYS, storage);
}
