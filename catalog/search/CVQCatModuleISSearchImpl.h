#pragma once
// The attribute-search module: keeps the full-text index of the catalogue's items (index
// kind 0 of the search engine) up to date and runs searches over every open index.
// Each item is one document: added when the item is scanned, replaced when an indexed
// attribute changes, deleted with the item, rebuilt from the item tree by Repair.
//
// It handles item events of its own catalogue only: another open catalogue's changes and
// deletions never reach this index.

#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatEventsISScanI.h"
#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleInfoI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/search/CDSISSearchImpl.h"
#include "catalog/module/CVQCatModuleISSearchI.h"
#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CVQCatModuleISI.h"

class CVQCatModuleISSearchImpl : public CVQCatModuleISSearchI,
                                 public CVQCatModuleRepairI,
                                 public CVQCatModuleFileCheckI,
                                 public CVQCatModuleClearDataI,
                                 public CVQCatEventsISScanI,
                                 public CCatModuleBase<CVQCatModuleISSearchImpl, CISAfterAttrChangeEvt, CISDeletedEvt> {
public:
    explicit CVQCatModuleISSearchImpl(std::shared_ptr<CDSISSearchImpl> dataSource);
    ~CVQCatModuleISSearchImpl() override;
    CVQCatModuleISSearchImpl(const CVQCatModuleISSearchImpl&) = delete;
    CVQCatModuleISSearchImpl& operator=(const CVQCatModuleISSearchImpl&) = delete;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    // Opens the index in the data source's storage for the catalogue's items module.
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override;
    // Closes the index's writer and searcher so that the changes reach the storage.
    void Flush() override;
    // True after the index was rebuilt to answer names (see Search), until saved.
    bool IsModified() override { return m_rebuilt; }
    void ClearModified() override { m_rebuilt = false; }
    void DumpStatistics(const CatStatWriter&) override {}
    // The first search after the module attached rebuilds an index whose documents an
    // earlier program wrote without the tails of names (CVQSearchEngine::CheckDocumentFormat),
    // so that names typed with separators and name patterns find every item.
    HRESULT Search(const RKGenSearch::CQueryPtr& query, const RKIdx::CQueryTermModifierPtr& modifier,
                   std::vector<std::uint64_t>& ids) override;

    // S_FALSE when the index is sound and every item its documents name exists.
    HRESULT CheckModule(SRepairProblem& problem) override;
    // Deletes the documents that name items no longer in the catalogue; E_FAIL for a
    // damaged index, which only the full repair rebuilds.
    HRESULT RepairOrphans(LONG) override;
    // Empties the index and adds the document of every item under every root of the tree.
    HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) override;
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>& catalog, DWORD& count) override;

    // CVQCatModuleFileCheckI: CheckModule's check over the worker's connection, from the
    // index's files in the file's storages and the item table; empty while the index is
    // not vouched for by its checksums (its read-through stays with the component check).
    FileCheck PrepareFileCheck() override;

    GUID GetModuleGUID() override { return ModuleGUID(); }
    // S_FALSE when the item had no document.
    HRESULT ClearISData(ULONGLONG itemId) override;

    // Adds the item's document (none for an item without indexed attributes or categories).
    HRESULT OnISScanned(const CVQISPtr& item, VQScan::CScanStat* stat, CVQCmdCallbackI* callback) override;

    // Replaces the document of an item whose indexed attribute changed. Always true.
    bool OnEvent(const CISAfterAttrChangeEvt& event, CVQCmdCallbackI* callback) override;
    // Deletes the documents of the deleted items; stops at an input/output error of the
    // index. Always true.
    bool OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;

    const std::shared_ptr<CDSISSearchImpl>& GetDataSource() const { return m_dataSource; }

private:
    RKIdx::SIndexOpenInfo MakeOpenInfo() const;
    bool IsOwnItemsModule(const CVQCatModuleISPtr& module) const;
    // Rebuilds the index when its documents predate the tails of names; a failure is logged
    // and the search goes on over the index as it is.
    void RebuildEarlierFormat();
    // The ids that the index's documents name and the catalogue holds no item of (sorted).
    HRESULT FindHitsWithoutItems(std::vector<std::uint64_t>& gone);

    std::shared_ptr<CDSISSearchImpl> m_dataSource;
    // The items module of the catalogue while attached: the index's identity in the engine.
    std::weak_ptr<CVQCatModuleISI> m_items;
    std::weak_ptr<CVQCatalog> m_catalog;
    bool m_attached = false;
    // Whether the format of the index's documents is still to be checked (once per attach),
    // and whether it was rebuilt since the last save.
    bool m_checkFormat = false;
    bool m_rebuilt = false;
};

// The item as an index document: its indexed attributes, id and category ids.
RKIdx::CDocReaderPtr MakeItemDocument(const CVQISPtr& item);
