#pragma once
// The data source of the attribute-search module: the storage that holds the index files,
// while attached.

#include "catalog/workspace/CDSTypeStorageI.h"

#include <string>

class CDSISSearchImpl : public CListenSSDSEventsI, public std::enable_shared_from_this<CDSISSearchImpl> {
public:
    // Listens to the adapter until destroyed. indexStoragePath: the folder beside the
    // catalogue file (".vqidx"), kept for the module's callers.
    CDSISSearchImpl(std::shared_ptr<CDSTypeSSI> adapter, std::wstring indexStoragePath);
    ~CDSISSearchImpl() override;
    CDSISSearchImpl(const CDSISSearchImpl&) = delete;
    CDSISSearchImpl& operator=(const CDSISSearchImpl&) = delete;

    void OnAttach(const std::shared_ptr<CVQStorageI>& storage) override { m_storage = storage; }
    void OnDetach() override { m_storage.reset(); }

    // Empty while detached.
    const std::shared_ptr<CVQStorageI>& GetStorage() const { return m_storage; }
    const std::wstring& GetIndexStoragePath() const { return m_indexStoragePath; }

private:
    std::shared_ptr<CDSTypeSSI> m_adapter;
    std::wstring m_indexStoragePath;
    std::shared_ptr<CVQStorageI> m_storage;
};
