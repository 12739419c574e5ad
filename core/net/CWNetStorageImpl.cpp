/*
 * Presents a network resource as a storage and its children as elements. GetNetResourceInfo makes
 * the first object once the provider has found the path. GetElementsInfo fills m_children, and
 * CreateStorage picks from that cache without asking the network, so a listing has to come before
 * a child can be opened.
 */
#include "core/net/CWNetStorageImpl.h"

namespace VQNet {

CWNetStorageImpl::CWNetStorageImpl(std::shared_ptr<CNetworkResourceInformation> resource,
                                   CNetworkResourcesPtr provider)
    : m_resource(std::move(resource)), m_provider(std::move(provider))
{
}

bool CWNetStorageImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    // Null when no shared_ptr owns the object; the query then fails instead of throwing.
    const auto self = weak_from_this().lock();
    if (!self)
        return false;
    // Cast before the type is erased: a shared_ptr<void> must hold the address of the very
    // interface the caller casts back to.
    if (iid == IID_CVQStorageI)
        out = std::static_pointer_cast<CVQStorageI>(self);
    else if (iid == IID_CWNetStorageImpl)
        out = self;
    return out != nullptr;
}

HRESULT CWNetStorageImpl::CreateStorage(const std::wstring& name, DWORD disposition,
                                        std::shared_ptr<CVQStorageI>& storage)
{
    if (disposition != VQSTG_OPEN_EXISTING)
        return E_INVALIDARG;
    for (const auto& child : m_children)
        if (child->ElementName() == name) {
            storage = std::make_shared<CWNetStorageImpl>(child, m_provider);
            return S_OK;
        }
    return E_FAIL;
}

void CWNetStorageImpl::GetElementsInfo(DWORD /*flags*/, SElementInfoExList& list)
{
    // m_listed is set only after a successful Open, so a failed one is retried at the next
    // listing, while an empty result counts as listed.
    if (!m_listed && m_provider && m_provider->Open(*m_resource)) {
        CNetworkResourceInformation child;
        while (m_provider->Next(child))
            m_children.push_back(std::make_shared<CNetworkResourceInformation>(child));
        m_listed = true;
    }
    list.clear();
    list.reserve(m_children.size());
    for (const auto& child : m_children) {
        SElementInfoEx info;
        info.name = child->ElementName();
        info.kind = VQSTG_ELEM_STORAGE;
        list.push_back(std::move(info));
    }
}

HRESULT GetNetResourceInfo(const std::wstring& uncPath, const CNetworkResourcesPtr& provider,
                           std::shared_ptr<CVQStorageI>& storage)
{
    if (!provider)
        return E_POINTER;
    std::wstring path = uncPath;
    // Removes one backslash only: "\\srv\" becomes "\\srv".
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    auto info = std::make_shared<CNetworkResourceInformation>();
    const HRESULT hr = provider->GetResourceInformation(path, *info);
    if (FAILED(hr))
        return hr;
    info->scope = RESOURCE_GLOBALNET;
    storage = std::make_shared<CWNetStorageImpl>(std::move(info), provider);
    return S_OK;
}

} // namespace VQNet
