#pragma once
// The item-notes module: notes in the table of its data source, their texts in the notes
// index (index kind 2) of the search engine, so that a search finds the item of a note.
// Table and index are kept in step by every operation between Attach and Detach; deleting
// an item of its own catalogue deletes the item's notes and their documents.

#include "catalog/catalog/CModuleIndexLink.h"
#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/notes/CISNotesDSI.h"
#include "catalog/notes/CISNotesDSIndexImpl.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CVQCatModuleISI.h"

class CVQCatModuleISNotesImpl : public CVQCatModuleISNotesI,
                                public CVQCatModuleRepairI,
                                public CVQCatModuleFileCheckI,
                                public CVQCatModuleClearDataI,
                                public CCatModuleBase<CVQCatModuleISNotesImpl, CISDeletedEvt> {
public:
    static constexpr WORD kModuleVersion = 0x0101;

    CVQCatModuleISNotesImpl(std::shared_ptr<CISNotesDSI> table, std::shared_ptr<CISNotesDSIndexImpl> index);
    ~CVQCatModuleISNotesImpl() override;
    CVQCatModuleISNotesImpl(const CVQCatModuleISNotesImpl&) = delete;
    CVQCatModuleISNotesImpl& operator=(const CVQCatModuleISNotesImpl&) = delete;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    // Opens the notes index in the index data source's storage.
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override;
    void Flush() override;
    bool IsModified() override { return m_modified; }
    void ClearModified() override { m_modified = false; }
    void DumpStatistics(const CatStatWriter&) override {}

    bool AddISNote(std::uint64_t itemId, CVQISNotePtr& note) override;
    bool UpdateISNote(const CVQISNotePtr& note) override;
    bool DeleteISNote(const CVQISNotePtr& note) override;
    bool GetISNotes(std::uint64_t itemId, std::vector<CVQISNotePtr>& notes) override;
    bool DeleteISNotes(std::uint64_t itemId) override;
    bool HasISNotes(std::uint64_t itemId) override;
    bool GetNotedISIDs(std::vector<std::uint64_t>& itemIds) override;

    // S_FALSE when the index is sound.
    HRESULT CheckModule(SRepairProblem& problem) override;
    HRESULT RepairOrphans(LONG) override { return RepairOrphansByFullRepairOnly(*this); }
    // Empties the index and adds the document of every note in the table; a note that
    // cannot be read is skipped.
    HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) override;
    // The number of notes.
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>& catalog, DWORD& count) override;

    // CVQCatModuleFileCheckI: CheckModule's check of the index over the worker's connection;
    // empty while the index is not vouched for by its checksums.
    FileCheck PrepareFileCheck() override;

    GUID GetModuleGUID() override { return ModuleGUID(); }
    HRESULT ClearISData(ULONGLONG itemId) override;

    // Deletes the notes of the deleted items that have any. Always true.
    bool OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;

private:
    RKIdx::SIndexOpenInfo MakeOpenInfo() const;
    // The index document of the note's row; a missing document is no error.
    void DeleteNoteDocument(std::uint64_t rowId);

    std::shared_ptr<CISNotesDSI> m_table;
    std::shared_ptr<CISNotesDSIndexImpl> m_index;
    // The notes index, and the items module whose deletions concern the notes.
    CModuleIndexLink m_link;
    bool m_modified = false;
};
