#pragma once
// The file-content index module over its one data source (the index's storage). It keeps no
// table: documents go to the search engine, which writes them when the catalogue is saved.
// Deleting an item of its own catalogue deletes the item's document.

#include "catalog/catalog/CModuleIndexLink.h"
#include "catalog/ftindex/CCatModuleI.h"
#include "catalog/ftindex/CDataSourceImpl.h"
#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CVQCatModuleISI.h"

namespace VQISFTIndex {

class CCatModuleImpl : public CCatModuleI,
                       public CVQCatModuleRepairI,
                       public CVQCatModuleFileCheckI,
                       public CVQCatModuleClearDataI,
                       public CCatModuleBase<CCatModuleImpl, CISDeletedEvt> {
public:
    static constexpr WORD kModuleVersion = 0x0100;

    explicit CCatModuleImpl(std::shared_ptr<CDataSourceImpl> index);
    ~CCatModuleImpl() override;
    CCatModuleImpl(const CCatModuleImpl&) = delete;
    CCatModuleImpl& operator=(const CCatModuleImpl&) = delete;

    // Answers its own interface id only (not the preview module's), repair, file check and
    // clear-data.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override;
    void Flush() override;
    bool IsModified() override { return false; }
    void ClearModified() override {}
    void DumpStatistics(const CatStatWriter&) override {}

    HRESULT IndexScannedFile(const CScanItemSourceI& source) override;

    // A damaged index (a file off its checksum, or one that does not read) is reported.
    HRESULT CheckModule(SRepairProblem& problem) override;
    HRESULT RepairOrphans(LONG) override { return RepairOrphansByFullRepairOnly(*this); }
    // A damaged index is emptied: its contents cannot be rebuilt from the catalogue.
    HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) override;
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count) override;

    // CVQCatModuleFileCheckI: CheckModule's check of the index over the worker's connection;
    // empty while the index is not vouched for by its checksums.
    FileCheck PrepareFileCheck() override;

    GUID GetModuleGUID() override { return ModuleGUID(); }
    // S_FALSE when the item had no document.
    HRESULT ClearISData(ULONGLONG itemId) override;

    bool OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;

private:
    RKIdx::SIndexOpenInfo MakeOpenInfo() const;

    std::shared_ptr<CDataSourceImpl> m_index;
    CModuleIndexLink m_link;
};

} // namespace VQISFTIndex
