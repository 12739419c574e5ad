#pragma once
// The repair command: mends the file's damaged pages in place, then runs every repairing
// module's full repair, the items module first, each module driving its own share of the
// progress (weighed by its step count). One module's failure does not stop the others;
// Execute is true only when all succeeded.
//
// Given the listeners of a progress dialog (CVQDoublePrgOperationI), it reports on its own
// indicators instead of the context's: the first listener follows the module being repaired
// and its text (what the module says through the status text too), the second the whole
// repair; both hear of a change in batches (CVQProgressUIBatchImpl), never once per row.

#include "core/uicontext/CVQCommandI.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"

class CVQCatalog;

class CCmdRepairCatalogImpl : public CVQCommandI,
                              public CVQDoublePrgOperationI,
                              public std::enable_shared_from_this<CCmdRepairCatalogImpl> {
public:
    explicit CCmdRepairCatalogImpl(std::shared_ptr<CVQCatalog> catalog);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool Execute(const CVQUICntxPtr& uiContext) override;
    void SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second) override;

private:
    // Mends the file's damaged pages (CVQCatalog::MendFilePages), saying what it did through
    // the log and the status text; a failure leaves the file as it was, its saves held.
    void MendFilePages(const CVQUICntxPtr& uiContext);

    std::shared_ptr<CVQCatalog> m_catalog;
    CVQUICntxPtr m_uiContext;
    CVQProgressUIPtr m_first;
    CVQProgressUIPtr m_second;
};
