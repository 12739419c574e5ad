#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"

#include "catalog/appstorage/CVQAppStgWrapStorage.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/schema/CatalogVersions.h"

CVQCatModuleAppStgImpl::CVQCatModuleAppStgImpl(std::shared_ptr<CDSAppStgImpl> dataSource)
    : CCatModuleBase(GUID_CM_AppStg, kVerAppStgModule), m_dataSource(std::move(dataSource))
{
    VQVerifyNotNull(m_dataSource);
}

bool CVQCatModuleAppStgImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CVQCatModuleAppStgI>(iid, {IID_CVQCatModuleAppStgI}, out);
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
