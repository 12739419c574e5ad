#pragma once

#include "catalog/appstorage/CDSAppStgImpl.h"
#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatModuleRepairI.h"

// Its check finds the storages of the catalogue file that no storage reaches any more (a
// parent that is gone, storages that are each other's parent): their contents, the scan
// profiles among them, would be hidden without a word, and a new empty storage made in
// their place. The repair puts each back: a module's storage at the root, any other in the
// application storage; an empty storage made in its place gives way, one that holds
// anything keeps its name and the one put back gets " (recovered)".
class CVQCatModuleAppStgImpl : public CVQCatModuleAppStgI,
                               public CVQCatModuleRepairI,
                               public CCatModuleBase<CVQCatModuleAppStgImpl> {
public:
    explicit CVQCatModuleAppStgImpl(std::shared_ptr<CDSAppStgImpl> dataSource);

    // Answers IID_CVQCatModuleAppStgI and the repair interface.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    // Keeps the modified flag: a save that failed attaches again and must leave the
    // catalogue modified.
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override { return S_OK; }
    void Flush() override { m_modified = false; } // the storage writes through
    bool IsModified() override { return m_modified; }
    void ClearModified() override { m_modified = false; }
    void DumpStatistics(const CatStatWriter&) override {}
    HRESULT OpenStorage(const std::wstring& name, std::shared_ptr<CVQStorageI>& storage) override;

    // CVQCatModuleRepairI
    HRESULT CheckModule(SRepairProblem& problem) override;
    HRESULT RepairOrphans(LONG argument) override;
    HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) override;
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count) override
    {
        count = 1;
        return S_OK;
    }

    void MarkModified() { m_modified = true; }

private:
    std::weak_ptr<CVQCatalog> m_catalog;
    bool m_modified = false;
    std::shared_ptr<CDSAppStgImpl> m_dataSource;
    bool m_attached = false;
};
