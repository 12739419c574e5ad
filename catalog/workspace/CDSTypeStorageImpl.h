/*
 * One template carries the whole adapter, and the two classes at the end only choose the interface
 * it implements, so that the two kinds remain distinct types.
 */
#pragma once
// The storage adapters of both kinds: the data source's GUID, the attached storage and the
// listener.

#include "catalog/workspace/CDSTypeStorageI.h"

template <typename I>
class CDSTypeStorageImpl : public I {
public:
    explicit CDSTypeStorageImpl(const GUID& guid) : m_guid(guid) {}

    GUID GetGUID() const override { return m_guid; }
    void Attach(const std::shared_ptr<CVQStorageI>& storage) override
    {
        m_storage = storage;
        if (m_listener)
            m_listener->OnAttach(m_storage);
    }
    void Detach() override
    {
        // The storage is still held during this call, so the listener can finish its work on it
        // before the adapter's reference goes.
        if (m_listener)
            m_listener->OnDetach();
        m_storage.reset();
    }
    // A listener set while a storage is attached hears nothing until the next Attach or Detach.
    void SetListener(CListenSSDSEventsI* listener) override { m_listener = listener; }

private:
    GUID m_guid;
    std::shared_ptr<CVQStorageI> m_storage;
    // Not owned; while it is null, storages are attached and detached without notice.
    CListenSSDSEventsI* m_listener = nullptr;
};

class CDSTypeSSImpl : public CDSTypeStorageImpl<CDSTypeSSI> {
public:
    using CDSTypeStorageImpl::CDSTypeStorageImpl;
};

class CDSTypeFSExtImpl : public CDSTypeStorageImpl<CDSTypeFSExtI> {
public:
    using CDSTypeStorageImpl::CDSTypeStorageImpl;
};
