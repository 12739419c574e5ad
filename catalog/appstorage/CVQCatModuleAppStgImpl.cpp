/*
 * Hands out named storages of the catalogue file and puts back those that have lost their place.
 * OpenStorage gets a storage from the data source and wraps it, so that later changes come back
 * through MarkModified. CheckModule counts the unreachable storages and Repair re-places them by
 * row. All of these need the catalogue given to Attach to be still alive, since the module holds
 * it weakly.
 */
#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"

#include "catalog/appstorage/CVQAppStgWrapStorage.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "database/tablestorage/CStorageImpl.h"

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
    // A second Attach without a Detach between keeps the first catalogue.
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
    // Cleared first, so that every failure below leaves the caller with null rather than an old
    // storage.
    storage.reset();
    if (m_catalog.expired())
        return E_UNEXPECTED;
    std::shared_ptr<CVQStorageI> opened;
    const HRESULT hr = m_dataSource->OpenStorage(name, opened);
    if (FAILED(hr))
        return hr;
    // The wrapper gets a weak pointer to this module, so a storage kept by a caller does not
    // prolong the module's life.
    storage = std::make_shared<CVQAppStgWrapStorage>(opened, weak_from_this());
    return hr;
}

namespace {

std::wstring UnreachableStoragesText(std::size_t count)
{
    return L"The storage inside the catalog is damaged: " + std::to_wstring(count) +
           L" of its parts (such as the scan profiles) cannot be reached.";
}

// Whether the storage holds nothing.
bool IsEmptyStorage(CVQStorageI& parent, const std::wstring& name)
{
    std::shared_ptr<CVQStorageI> storage;
    // An element that cannot be opened as a storage counts as not empty. Repair deletes what this
    // function calls empty, so doubt must keep the element.
    if (FAILED(parent.CreateStorage(name, VQSTG_OPEN_EXISTING, storage)) || !storage)
        return false;
    SElementInfoExList elements;
    storage->GetElementsInfo(0, elements);
    return elements.empty();
}

} // namespace

HRESULT CVQCatModuleAppStgImpl::CheckModule(SRepairProblem& problem)
{
    const auto catalog = m_catalog.lock();
    if (!catalog)
        return E_UNEXPECTED;
    RKDB::SUnreachableStorageRows found;
    const HRESULT hr = catalog->FindUnreachableStorages(found);
    if (FAILED(hr))
        return hr;
    // S_FALSE means nothing to repair; S_OK means that problem has been filled in.
    if (found.count == 0)
        return S_FALSE;
    problem.module = GUID_CM_AppStg;
    problem.text = UnreachableStoragesText(found.count);
    return S_OK;
}

HRESULT CVQCatModuleAppStgImpl::RepairOrphans(LONG)
{
    const HRESULT hr = Repair(m_catalog.lock(), nullptr);
    // S_FALSE from Repair means that some storages were not placed. It would pass a SUCCEEDED
    // test, so it is turned into a real failure here.
    return hr == S_FALSE ? E_FAIL : hr;
}

// Both arguments are ignored: the catalogue worked on is the one this module is attached to.
HRESULT CVQCatModuleAppStgImpl::Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr&)
{
    try {
        const auto catalog = m_catalog.lock();
        VQVerifyNotNull(catalog);
        RKDB::SUnreachableStorageRows found;
        ThrowIfFailed(catalog->FindUnreachableStorages(found));
        if (found.count == 0)
            return S_OK;
        std::shared_ptr<CVQStorageI> tableRoot;
        ThrowIfFailed(catalog->GetStorageRoot(tableRoot));
        const std::wstring ownName = CSSLayout12Impl::MakeStorageName(GUID_DS_AppStg);
        // A storage that cannot be placed is remembered here and the loop goes on, so that one
        // failure does not keep the others lost.
        bool failed = false;
        bool reopen = false;
        for (const RKDB::SStorageRowPlace& top : found.tops) {
            // A module's storage belongs at the root; anything else in this module's storage.
            const bool moduleStorage = top.storage && CSSLayout12Impl::ParseStorageName(top.name).has_value();
            std::shared_ptr<CVQStorageI> parent = tableRoot;
            if (!moduleStorage)
                ThrowIfFailed(tableRoot->CreateStorage(ownName, VQSTG_OPEN_ALWAYS, parent));
            // PlaceStorage needs the parent's row id, which the table storage class offers and the
            // general interface does not.
            const auto* node = dynamic_cast<const RKDB::CStorageImpl*>(parent.get());
            VQVerifyNotNull(node);
            std::wstring name = top.name;
            SElementInfoEx there;
            // For a lost storage "scanprofiles", an empty "scanprofiles" already there is deleted
            // and the name is reused; one with contents stays, and the lost one becomes
            // "scanprofiles (recovered)". A lost element that is not a storage takes the suffix
            // whenever its name is in use.
            if (parent->GetElementInfo(name, 0, &there)) {
                if (top.storage && IsEmptyStorage(*parent, name))
                    ThrowIfFailed(parent->DeleteElement(name));
                else
                    name += L" (recovered)";
            }
            reopen = reopen || name == ownName;
            if (FAILED(catalog->PlaceStorage(top.row, node->GetNodeRowID(), name)))
                failed = true;
        }
        if (reopen) {
            // The storage put back replaces the one this module was given.
            std::shared_ptr<CVQStorageI> own;
            ThrowIfFailed(tableRoot->CreateStorage(ownName, VQSTG_OPEN_EXISTING, own));
            // Without this the data source would go on using the root it held before, and later
            // opens would miss the recovered contents.
            m_dataSource->OnAttach(own);
        }
        // Set even when some placements failed, as others may have changed the file.
        m_modified = true;
        return failed ? S_FALSE : S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
