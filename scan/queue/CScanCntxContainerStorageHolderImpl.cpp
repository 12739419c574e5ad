/*
 * Holds a container's accessor, storage and optional listing by shared ownership, so they stay
 * alive as long as the context does.
 */
#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"

#include <utility>

namespace VQScan {

CScanCntxContainerStorageHolderImpl::CScanCntxContainerStorageHolderImpl(VQAcc::CAccessorPtr accessor,
                                                                         std::shared_ptr<CVQStorageI> storage,
                                                                         std::shared_ptr<CFSFolderListing> listing)
    : m_accessor(std::move(accessor)), m_storage(std::move(storage)), m_listing(std::move(listing))
{
}

bool CScanCntxContainerStorageHolderImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid != IID_CScanCntxContainerStorageHolder)
        return false;
    // The object must already be owned by a shared_ptr. The void pointer addresses this class, so
    // it must be cast back to this class, not to CScanCntxI.
    out = shared_from_this();
    return true;
}

void CScanCntxContainerStorageHolderImpl::Get(VQAcc::CAccessorPtr* accessor, std::shared_ptr<CVQStorageI>* storage) const
{
    if (accessor)
        *accessor = m_accessor;
    if (storage)
        *storage = m_storage;
}

} // namespace VQScan
