#pragma once
// The storage inside the catalogue file that holds the notes index, while attached.

#include "catalog/workspace/CDSTypeStorageI.h"

class CISNotesDSIndexImpl : public CListenSSDSEventsI {
public:
    // Listens to the adapter until destroyed.
    explicit CISNotesDSIndexImpl(std::shared_ptr<CDSTypeSSI> adapter);
    ~CISNotesDSIndexImpl() override;
    CISNotesDSIndexImpl(const CISNotesDSIndexImpl&) = delete;
    CISNotesDSIndexImpl& operator=(const CISNotesDSIndexImpl&) = delete;

    void OnAttach(const std::shared_ptr<CVQStorageI>& storage) override { m_storage = storage; }
    void OnDetach() override { m_storage.reset(); }
    // Empty while detached.
    const std::shared_ptr<CVQStorageI>& GetStorage() const { return m_storage; }

private:
    std::shared_ptr<CDSTypeSSI> m_adapter;
    std::shared_ptr<CVQStorageI> m_storage;
};
