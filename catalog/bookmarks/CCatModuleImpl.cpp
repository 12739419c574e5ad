/*
 * Serves bookmark folders by checking the module's state and passing link work to the data source.
 * Attach stores weak pointers to the catalogue and its items module, and the public calls answer
 * E_UNEXPECTED once the catalogue is gone. Adding and removing share one path, ChangeLinks.
 * Deletions arrive separately as events, listened for from construction to destruction.
 */
#include "catalog/bookmarks/CCatModuleImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"

namespace VQBkmFolders {

CCatModuleImpl::CCatModuleImpl(std::shared_ptr<CDataSourceI> dataSource)
    : CCatModuleBase(GUID_CM_ISBkmFolders, std::nullopt), m_dataSource(std::move(dataSource))
{
    // Verified before joining the events: the destructor, which leaves them, does not run when a
    // constructor throws.
    VQVerifyNotNull(m_dataSource);
    JoinEvents();
}

CCatModuleImpl::~CCatModuleImpl() { LeaveEvents(); }

bool CCatModuleImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CCatModuleI>(iid, {IID_VQBkmFoldersCatModuleI}, out);
}

HRESULT CCatModuleImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    m_catalog = catalog;
    auto owner = catalog.lock();
    // A catalogue that is already gone leaves this pointer empty, and GetRootFolder then refuses.
    m_items = owner ? owner->GetISModule() : nullptr;
    m_modified = false;
    return S_OK;
}

HRESULT CCatModuleImpl::Detach()
{
    m_catalog.reset();
    m_items.reset();
    return S_OK;
}

HRESULT CCatModuleImpl::GetRootFolder(CVQISPtr& root)
{
    auto items = m_items.lock();
    if (m_catalog.expired() || !items)
        return E_UNEXPECTED;
    try {
        return items->GetRootIS(kRootKindBookmarks, root);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatModuleImpl::GetFolderItems(ULONGLONG folderId, std::vector<ULONGLONG>& ids)
{
    if (m_catalog.expired())
        return E_UNEXPECTED;
    return m_dataSource->GetFolderItems(folderId, ids);
}

// The data source method is passed as a member pointer, so that both changes meet the same checks
// in the same order: folder 0 is refused even when ids is empty.
HRESULT CCatModuleImpl::ChangeLinks(ULONGLONG folderId, const std::vector<ULONGLONG>& ids,
                                    HRESULT (CDataSourceI::*change)(ULONGLONG, const std::vector<ULONGLONG>&))
{
    if (m_catalog.expired())
        return E_UNEXPECTED;
    if (folderId == 0)
        return E_INVALIDARG;
    if (ids.empty())
        return S_OK;
    const HRESULT hr = ((*m_dataSource).*change)(folderId, ids);
    // Even a failed change may have written some links.
    m_modified = true;
    return hr;
}

HRESULT CCatModuleImpl::AddItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids)
{
    return ChangeLinks(folderId, ids, &CDataSourceI::AddItems);
}

HRESULT CCatModuleImpl::RemoveItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids)
{
    return ChangeLinks(folderId, ids, &CDataSourceI::RemoveItems);
}

// The null test on event.module matters while detached: m_items then locks to null, and two nulls
// would compare equal and let the deletion through. The result is true on every path, whether or
// not the event concerned this module.
bool CCatModuleImpl::OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    // Another open catalogue's deletions are not this table's; links of items taken back
    // went back with them.
    if (event.takenBack || !event.module || event.module != m_items.lock())
        return true;
    try {
        m_dataSource->DeleteItems(event.ids);
    } catch (const CVQError&) {
        // The items are deleted whatever happens to their links.
    }
    return true;
}

} // namespace VQBkmFolders
