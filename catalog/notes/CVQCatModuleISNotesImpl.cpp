/*
 * Keeps a note in two places: its serialized form in a table row and its text as a document of the
 * notes index, both found by the row id. An update or a single deletion changes the row first and
 * takes its answer from that, while an index failure afterwards is only recorded. The table is the
 * authority, since Repair empties the index and fills it again from the rows. Deleted items arrive
 * as events and end in DeleteISNotes, which removes row and document note by note.
 */
#include "catalog/notes/CVQCatModuleISNotesImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogSearchEngine.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CDocReaderISNoteImpl.h"
#include "catalog/notes/CVQISNoteImpl.h"
#include "core/archive/VQArchive.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "fulltext/service/CVQSearchEngine.h"

#include <algorithm>

namespace {

constexpr UINT kStrRebuildingNotesIndex = 11005;
// Term kind (and result field id) of a note's row id in the notes index.
constexpr std::int32_t kTermKindNoteID = 2;
const wchar_t kNotesIndexDamaged[] = L"The index of the notes is damaged.";

std::vector<BYTE> Serialize(const CVQISNoteI& note)
{
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(note, buffer, size);
    // The used size is reported apart from the buffer, which is set to it because callers pass
    // buffer.size() on to the table.
    buffer.resize(size);
    return buffer;
}

// Throws both for a row that cannot be read and for bytes that do not parse, so callers need a
// CVQError handler and get no null note.
CVQISNotePtr LoadNote(CISNotesDSI& table, std::uint64_t rowId, std::uint64_t itemId)
{
    std::vector<BYTE> bytes;
    VQVerify(table.ReadNote(rowId, bytes));
    auto note = std::make_shared<CVQISNoteImpl>(rowId, itemId);
    if (!LoadBufSerializable(*note, bytes.data(), bytes.size()))
        throw CVQError(E_FAIL, L"A note of the catalog is damaged and cannot be read.");
    return note;
}

} // namespace

CVQCatModuleISNotesImpl::CVQCatModuleISNotesImpl(std::shared_ptr<CISNotesDSI> table,
                                                 std::shared_ptr<CISNotesDSIndexImpl> index)
    : CCatModuleBase(GUID_CM_ISNotes, kModuleVersion), m_table(std::move(table)), m_index(std::move(index)), m_link(RKIdx::IDX_KIND_NOTES)
{
    VQVerifyNotNull(m_table);
    VQVerifyNotNull(m_index);
    // Joined last, when both data sources are known to be present, since an event leads straight
    // to m_table.
    JoinEvents();
}

CVQCatModuleISNotesImpl::~CVQCatModuleISNotesImpl()
{
    // Events stop before the index closes, so that no item deletion reaches a closed index.
    LeaveEvents();
    m_link.CloseQuietly();
}

bool CVQCatModuleISNotesImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CVQCatModuleISNotesI>(iid, {IID_CVQCatModuleISNotesI}, out);
}

// Asks for the storage on each call, because it is empty while the index data source is detached.
// Attach and Repair both depend on that source being attached.
RKIdx::SIndexOpenInfo CVQCatModuleISNotesImpl::MakeOpenInfo() const
{
    return m_link.MakeRowIdOpenInfo(m_index->GetStorage(), kFieldNoteID, kTermKindNoteID);
}

HRESULT CVQCatModuleISNotesImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    m_modified = false;
    return m_link.Open(catalog, [this] { return MakeOpenInfo(); });
}

HRESULT CVQCatModuleISNotesImpl::Detach()
{
    m_link.Close();
    m_modified = false;
    return S_OK;
}

HRESULT CVQCatModuleISNotesImpl::Compact() { return m_link.Optimize(); }

void CVQCatModuleISNotesImpl::Flush()
{
    m_link.Flush();
    m_modified = false; // the notes themselves are written as they change
}

// The key is the row id, not the item id: with three notes on one item, only the document of this
// one goes.
void CVQCatModuleISNotesImpl::DeleteNoteDocument(std::uint64_t rowId)
{
    SearchEngine().DeleteDocument(kNoCatalog, RKIdx::IDX_KIND_NOTES, kTermKindNoteID, static_cast<std::int64_t>(rowId));
}

bool CVQCatModuleISNotesImpl::AddISNote(std::uint64_t itemId, CVQISNotePtr& note)
{
    try {
        // Row id 0 stands until the table has assigned one. The caller's note is set only after
        // that, so a failure leaves it alone. No document is added, as there is no text to find
        // yet.
        auto made = std::make_shared<CVQISNoteImpl>(0, itemId);
        const std::vector<BYTE> buffer = Serialize(*made);
        std::uint64_t rowId = 0;
        if (!m_table->AddNote(itemId, buffer.data(), buffer.size(), rowId))
            return false;
        made->SetRowID(rowId);
        note = made;
        m_modified = true;
        return true;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
}

bool CVQCatModuleISNotesImpl::UpdateISNote(const CVQISNotePtr& note)
{
    try {
        VQVerifyNotNull(note);
        const std::vector<BYTE> buffer = Serialize(*note);
        if (!m_table->UpdateNote(note->GetRowID(), note->GetISID(), buffer.data(), buffer.size()))
            return false;
        m_modified = true;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
    // From here on the row is stored, so index trouble no longer changes the answer: an error code
    // is logged, an exception is stored.
    try {
        // The old document goes first, or the note could be found by its old text as well as its
        // new one. A note fresh from AddISNote has none yet.
        DeleteNoteDocument(note->GetRowID());
        const HRESULT hr =
            SearchEngine().AddDocument(kNoCatalog, RKIdx::IDX_KIND_NOTES, std::make_shared<CDocReaderISNoteImpl>(note));
        if (FAILED(hr))
            CRKLog::Instance().LogVQError(L"CVQCatModuleISNotesImpl::UpdateISNote",
                                          CVQError(hr, L"The note could not be indexed."));
    } catch (const CVQError& e) {
        // The note is stored; a repair of the module indexes it again.
        CVQErrorGlobal::Store(e);
    }
    return true;
}

bool CVQCatModuleISNotesImpl::DeleteISNote(const CVQISNotePtr& note)
{
    bool deleted = false;
    try {
        VQVerifyNotNull(note);
        if (!m_table->DeleteNote(note->GetRowID()))
            return false;
        deleted = true;
        m_modified = true;
        DeleteNoteDocument(note->GetRowID());
    } catch (const CVQError& e) {
        // A failure of the index after the row went still answers for the row.
        CVQErrorGlobal::Store(e);
    }
    return deleted;
}

bool CVQCatModuleISNotesImpl::GetISNotes(std::uint64_t itemId, std::vector<CVQISNotePtr>& notes)
{
    std::vector<std::uint64_t> rowIds;
    if (!m_table->GetNoteIDs(itemId, rowIds))
        return false;
    // Cleared only once the ids are known. A note that fails to load ends the call with false, and
    // the notes before it are then already in the vector.
    notes.clear();
    notes.reserve(rowIds.size());
    try {
        for (std::uint64_t rowId : rowIds)
            notes.push_back(LoadNote(*m_table, rowId, itemId));
        return true;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
}

bool CVQCatModuleISNotesImpl::DeleteISNotes(std::uint64_t itemId)
{
    try {
        std::vector<std::uint64_t> rowIds;
        if (!m_table->GetNoteIDs(itemId, rowIds))
            return false;
        // Set before the loop, since a throw partway leaves some notes already deleted. It is set
        // for an item without notes too.
        m_modified = true;
        for (std::uint64_t rowId : rowIds) {
            VQVerify(m_table->DeleteNote(rowId));
            DeleteNoteDocument(rowId);
        }
        return true;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
}

bool CVQCatModuleISNotesImpl::HasISNotes(std::uint64_t itemId) { return m_table->HasNotes(itemId); }

bool CVQCatModuleISNotesImpl::GetNotedISIDs(std::vector<std::uint64_t>& itemIds)
{
    std::vector<std::uint64_t> rowIds;
    std::vector<std::uint64_t> ids;
    if (!m_table->ListNotes(rowIds, ids))
        return false;
    // unique drops only neighbouring repeats, so the ids are sorted first: 7, 3, 7 becomes 3, 7, 7
    // and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    itemIds = std::move(ids);
    return true;
}

// S_OK here reports a problem that was found, not a healthy index.
HRESULT CVQCatModuleISNotesImpl::CheckModule(SRepairProblem& problem)
{
    if (SUCCEEDED(SearchEngine().CheckIndex(kNoCatalog, RKIdx::IDX_KIND_NOTES)))
        return S_FALSE;
    problem.module = GUID_CM_ISNotes;
    problem.text = kNotesIndexDamaged;
    return S_OK;
}

CVQCatModuleFileCheckI::FileCheck CVQCatModuleISNotesImpl::PrepareFileCheck()
{
    return m_link.PrepareFileCheck(GUID_DS_ISNotesIndex, GUID_CM_ISNotes, kNotesIndexDamaged);
}

HRESULT CVQCatModuleISNotesImpl::Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr& uiContext)
{
    try {
        CVQProgressIndPtr progress = uiContext ? uiContext->GetProgressInd() : nullptr;
        if (progress) {
            std::wstring text;
            if (LoadResString(kStrRebuildingNotesIndex, text))
                progress->SetText(text);
        }
        // Emptying comes first, so that no document of a vanished row survives and no note is
        // indexed twice.
        const HRESULT hr = SearchEngine().RecreateIndex(kNoCatalog, MakeOpenInfo());
        if (FAILED(hr))
            return hr;
        std::vector<std::uint64_t> rowIds, itemIds;
        if (!m_table->ListNotes(rowIds, itemIds))
            return E_FAIL;
        if (progress)
            progress->Start(0, static_cast<LONG>(rowIds.size()));
        for (std::size_t i = 0; i < rowIds.size(); ++i) {
            // Each note has its own handler, so a damaged one costs only its own document.
            // Progress advances for it too and still reaches the total.
            try {
                auto document = std::make_shared<CDocReaderISNoteImpl>(LoadNote(*m_table, rowIds[i], itemIds[i]));
                ThrowIfFailed(SearchEngine().AddDocument(kNoCatalog, RKIdx::IDX_KIND_NOTES, document));
            } catch (const CVQError& e) {
                CRKLog::Instance().LogVQError(L"CVQCatModuleISNotesImpl::Repair", e);
            }
            if (progress)
                progress->Advance(1);
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModuleISNotesImpl::GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count)
{
    std::uint64_t notes = 0;
    if (!m_table->GetNoteCount(notes))
        return E_FAIL;
    count = static_cast<DWORD>(notes);
    return S_OK;
}

HRESULT CVQCatModuleISNotesImpl::ClearISData(ULONGLONG itemId) { return DeleteISNotes(itemId) ? S_OK : E_FAIL; }

bool CVQCatModuleISNotesImpl::OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    if (!m_link.Concerns(event))
        return true;
    for (ULONGLONG id : event.ids) {
        // DeleteISNotes marks the module modified even when there is nothing to delete, so items
        // without notes are passed over here.
        if (m_table->HasNotes(id))
            DeleteISNotes(id);
    }
    return true;
}
