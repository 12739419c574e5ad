#pragma once
// The repair command: runs every repairing module's full repair, the items module first,
// each module driving its own share of the progress (weighed by its step count). One
// module's failure does not stop the others; Execute is true only when all succeeded.

#include "core/uicontext/CVQCommandI.h"

class CVQCatalog;

class CCmdRepairCatalogImpl : public CVQCommandI, public std::enable_shared_from_this<CCmdRepairCatalogImpl> {
public:
    explicit CCmdRepairCatalogImpl(std::shared_ptr<CVQCatalog> catalog);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    std::shared_ptr<CVQCatalog> m_catalog;
    CVQUICntxPtr m_uiContext;
};
