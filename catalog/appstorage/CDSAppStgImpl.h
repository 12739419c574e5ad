#pragma once
// The data source of the application storage module: the root storage of its element of
// the catalogue file's storage tree, while attached.

#include "catalog/workspace/CDSTypeStorageI.h"

class CDSAppStgImpl : public CListenSSDSEventsI, public std::enable_shared_from_this<CDSAppStgImpl> {
public:
    // Listens to the adapter until destroyed.
    explicit CDSAppStgImpl(std::shared_ptr<CDSTypeSSI> adapter);
    ~CDSAppStgImpl() override;
    CDSAppStgImpl(const CDSAppStgImpl&) = delete;
    CDSAppStgImpl& operator=(const CDSAppStgImpl&) = delete;

    void OnAttach(const std::shared_ptr<CVQStorageI>& storage) override { m_root = storage; }
    void OnDetach() override { m_root.reset(); }
    // The named sub-storage of the root, made when missing; E_UNEXPECTED while detached.
    HRESULT OpenStorage(const std::wstring& name, std::shared_ptr<CVQStorageI>& storage);

private:
    std::shared_ptr<CDSTypeSSI> m_adapter;
    std::shared_ptr<CVQStorageI> m_root;
};
