#pragma once
// Copies the chosen scan profiles into the catalogue's "scanprofiles" storage (the storage
// of the application-storage module).

#include "services/commands/profiles/CVQCommandScanProfileExpImpBaseImpl.h"

#include "catalog/catalog/CVQCatalog.h"

class CVQCommandScanProfileImportImpl : public CVQCommandScanProfileExpImpBaseImpl {
public:
    explicit CVQCommandScanProfileImportImpl(CVQCatalogPtr catalog) : m_catalog(std::move(catalog)) {}

    // True when every chosen profile was copied; false without the application-storage
    // module, when its storage cannot be opened, or a profile could not be copied.
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    CVQCatalogPtr m_catalog;
};
