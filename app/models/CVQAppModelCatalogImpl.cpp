#include "app/models/CVQAppModelCatalogImpl.h"

#include "app/events/VQAppCoreEvents.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogGuids.h"
#include "core/errors/VQError.h"
#include "services/settings/CVQAppSettings.h"

CVQAppModelCatalogImpl::CVQAppModelCatalogImpl(std::shared_ptr<CVQAppSettings> settings)
    : m_settings(std::move(settings))
{
}

CVQAppModelCatalogImpl::~CVQAppModelCatalogImpl() = default;

bool CVQAppModelCatalogImpl::IsModified() { return m_catalog && m_catalog->IsModified(); }

void CVQAppModelCatalogImpl::OnAppExit()
{
    if (!m_catalog)
        return;
    std::shared_ptr<CVQCatalog> catalog = std::move(m_catalog);
    m_catalog.reset();
    catalog->Close();
}

bool CVQAppModelCatalogImpl::GetISModule(const SISKey& key, std::shared_ptr<CVQCatModuleISI>& module) const
{
    try {
        VQVerify(key.extra == 0 && m_catalog != nullptr);
        module = m_catalog->GetISModule();
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

void CVQAppModelCatalogImpl::LoadOptionalModules(CVQCatalog& catalog)
{
    for (const GUID* module : {&GUID_CM_AppStg, &GUID_CM_ISNotes, &GUID_CM_ISMediaReader, &GUID_CM_ISPreview,
                               &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders})
        catalog.LoadModule(*module); // loaded already or not registered: skipped
}

void CVQAppModelCatalogImpl::TakeOpened(const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path)
{
    m_catalog = catalog;
    CVQEvent<VQAppCore::CEvtCatOpenCatalog>::Fire({catalog});
    if (m_settings)
        m_settings->m_strLastCatalogPath = path;
}

HRESULT CVQAppModelCatalogImpl::CreateCatalog(const std::wstring& path)
{
    std::shared_ptr<CVQCatalog> catalog;
    const HRESULT hr = CVQCatalog::CreateNew(path, catalog);
    if (FAILED(hr))
        return hr;
    LoadOptionalModules(*catalog);
    TakeOpened(catalog, path);
    return S_OK;
}

HRESULT CVQAppModelCatalogImpl::OpenCatalog(const std::wstring& path)
{
    std::shared_ptr<CVQCatalog> catalog;
    const HRESULT hr = CVQCatalog::Open(path, catalog);
    if (FAILED(hr))
        return hr;
    try {
        LoadOptionalModules(*catalog);
        TakeOpened(catalog, path);
        return S_OK;
    } catch (const CVQError& error) {
        if (m_catalog == catalog)
            m_catalog.reset();
        catalog->Close();
        return error.GetCode();
    }
}

HRESULT CVQAppModelCatalogImpl::CloseCatalog()
{
    if (!m_catalog)
        return S_OK;
    std::shared_ptr<CVQCatalog> catalog = m_catalog;
    CVQEvent<VQAppCore::CEvtCatCloseCatalog>::Fire({catalog});
    const HRESULT hr = catalog->Close();
    m_catalog.reset();
    return hr;
}
