#include "catalog/search/CDSISSearchImpl.h"

#include "core/errors/VQError.h"

CDSISSearchImpl::CDSISSearchImpl(std::shared_ptr<CDSTypeSSI> adapter, std::wstring indexStoragePath)
    : m_adapter(std::move(adapter)), m_indexStoragePath(std::move(indexStoragePath))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

CDSISSearchImpl::~CDSISSearchImpl()
{
    // The file manager keeps the adapter after a failed load: it must not call a listener
    // that is gone.
    m_adapter->SetListener(nullptr);
}
