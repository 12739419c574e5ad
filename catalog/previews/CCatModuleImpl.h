#pragma once
// The stored-preview module over its two data sources: the preview table and the storage of
// the preview index. Deleting an item of its own catalogue deletes its previews (index
// documents first, then rows), going on past an item that fails.

#include "catalog/catalog/CModuleIndexLink.h"
#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/previews/CCatModuleI.h"
#include "catalog/previews/CDataSourceI.h"
#include "catalog/previews/CDataSourceIndexImpl.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CVQCatModuleISI.h"

#include <mutex>

namespace VQISPreview {

class CCatModuleImpl : public CCatModuleI,
                       public CVQCatModuleRepairI,
                       public CVQCatModuleFileCheckI,
                       public CVQCatModuleClearDataI,
                       public CCatModuleBase<CCatModuleImpl, CISDeletedEvt> {
public:
    static constexpr WORD kModuleVersion = 0x0101;

    CCatModuleImpl(std::shared_ptr<CDataSourceI> table, std::shared_ptr<CDataSourceIndexImpl> index);
    ~CCatModuleImpl() override;
    CCatModuleImpl(const CCatModuleImpl&) = delete;
    CCatModuleImpl& operator=(const CCatModuleImpl&) = delete;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override;
    // Rows go with the catalogue's save; documents with the engine's flush.
    void Flush() override {}
    bool IsModified() override { return false; }
    void ClearModified() override {}
    void DumpStatistics(const CatStatWriter&) override {}

    HRESULT CreatePreviews(const CScanItemSourceI& source, bool replace, const CoreObjectEnabledFn& isEnabled) override;
    HRESULT GetPreviews(ULONGLONG itemId, CISPreviewDataVector& previews) override;
    bool HasPreviews(ULONGLONG itemId) override;
    HRESULT SetPreviews(ULONGLONG itemId, const CISPreviewDataVector& previews, bool replace) override;
    HRESULT DeletePreviews(ULONGLONG itemId) override;

    // S_FALSE when the preview index is sound.
    HRESULT CheckModule(SRepairProblem& problem) override;
    HRESULT RepairOrphans(LONG) override { return RepairOrphansByFullRepairOnly(*this); }
    // Empties the preview index and indexes every text preview of the table again.
    HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) override;
    // The number of text previews.
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>& catalog, DWORD& count) override;

    // CVQCatModuleFileCheckI: CheckModule's check of the index over the worker's connection;
    // empty while the index is not vouched for by its checksums.
    FileCheck PrepareFileCheck() override;

    GUID GetModuleGUID() override { return ModuleGUID(); }
    HRESULT ClearISData(ULONGLONG itemId) override { return DeletePreviews(itemId); }

    bool OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;

private:
    RKIdx::SIndexOpenInfo MakeOpenInfo() const;
    // Adds the document of a text preview (after deleting its old one when replace is set);
    // failures are logged, not answered: a repair indexes the preview again.
    void IndexPreview(const CISPreviewDataPtr& preview, bool replace);
    void DeletePreviewDocument(std::uint64_t rowId);

    // The thumbnail display reads previews on its worker thread while the GUI thread may
    // store or delete them: every use of the table and its record cache goes through this.
    std::recursive_mutex m_dataMutex;
    std::shared_ptr<CDataSourceI> m_table;
    std::shared_ptr<CDataSourceIndexImpl> m_index;
    CModuleIndexLink m_link;
};

} // namespace VQISPreview
