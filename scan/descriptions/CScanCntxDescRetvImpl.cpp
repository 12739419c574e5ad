/*
 * Offers a shared map of names to descriptions as a scan context, and finds the first such context
 * of a holder by asking its contexts in order for the interface id.
 */
#include "scan/descriptions/CScanCntxDescRetvImpl.h"

#include "core/errors/VQError.h"

#include <utility>

namespace VQScan {

CScanCntxDescRetvImpl::CScanCntxDescRetvImpl(CDescriptionMapPtr map) : m_map(std::move(map))
{
    VQVerifyNotNull(m_map);
}

bool CScanCntxDescRetvImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CScanCntxDescRetv)
        return false;
    // The object must already be owned by a shared_ptr, else shared_from_this throws; the result
    // points to this class and must be cast back to it.
    out = shared_from_this();
    return true;
}

bool CScanCntxDescRetvImpl::Lookup(const std::wstring& name, std::wstring& description) const
{
    const auto found = m_map->find(name);
    if (found == m_map->end())
        return false;
    description = found->second;
    return true;
}

std::shared_ptr<CScanCntxDescRetvImpl> FindDescriptionContext(const CScanCntxHolderPtr& holder)
{
    if (!holder)
        return nullptr;
    for (const CScanCntxPtr& context : holder->contexts) {
        if (auto found = VQQueryInterface<CScanCntxDescRetvImpl>(context, IID_CScanCntxDescRetv))
            return found;
    }
    return nullptr;
}

} // namespace VQScan
