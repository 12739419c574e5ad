#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"

#include "catalog/appstorage/CVQAppStgWrapStorage.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/schema/CatalogVersions.h"

CVQCatModuleAppStgImpl::CVQCatModuleAppStgImpl(std::shared_ptr<CDSAppStgImpl> dataSource)
    : m_dataSource(std::move(dataSource))
{
    VQVerifyNotNull(m_dataSource);
}

bool CVQCatModuleAppStgImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQCatModuleAppStgI)
        return false;
    out = std::static_pointer_cast<CVQCatModuleAppStgI>(shared_from_this());
    return true;
}

void CVQCatModuleAppStgImpl::GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info)
{
    if (!m_info)
        m_info = std::make_shared<CVQCatModuleInfoImpl>(GUID_CM_AppStg, kVerAppStgModule);
    info = m_info;
}

HRESULT CVQCatModuleAppStgImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    if (m_attached)
        return S_OK;
    m_catalog = catalog;
    m_attached = true;
    return S_OK;
}

HRESULT CVQCatModuleAppStgImpl::Detach()
{
    m_catalog.reset();
    m_attached = false;
    return S_OK;
}

HRESULT CVQCatModuleAppStgImpl::OpenStorage(const std::wstring& name, std::shared_ptr<CVQStorageI>& storage)
{
    storage.reset();
    if (m_catalog.expired())
        return E_UNEXPECTED;
    std::shared_ptr<CVQStorageI> opened;
    const HRESULT hr = m_dataSource->OpenStorage(name, opened);
    if (FAILED(hr))
        return hr;
    storage = std::make_shared<CVQAppStgWrapStorage>(opened, weak_from_this());
    return hr;
}
