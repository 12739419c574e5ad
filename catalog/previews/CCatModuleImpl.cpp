/*
 * Keeps two stores in step: rows in the preview table and, for text previews, documents in the
 * full-text index, joined by the row id. CreatePreviews picks a creator and hands its result to
 * SetPreviews, which adds each row first, because only the insert yields the id the document is
 * filed under. The table is the source and the index is derived from it, so a failed row is
 * answered to the caller while a failed document is only logged, and Repair can rebuild the index
 * from the rows.
 */
#include "catalog/previews/CCatModuleImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogSearchEngine.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CDocReaderISPreviewPlainTextImpl.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/coreobjects/CISPreviewCreatorI.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ScanItemName.h"

namespace VQISPreview {

namespace {

constexpr UINT kStrRebuildingPreviewIndex = 11006;
// Term kind (and result field id) of a preview's row id in the preview index.
constexpr std::int32_t kTermKindPreviewID = 3;
const wchar_t kPreviewIndexDamaged[] = L"The index of the previews' texts is damaged.";

// A stored preview read back from its row.
CISPreviewDataPtr LoadPreview(CDataSourceI& table, std::uint64_t rowId, std::uint64_t itemId)
{
    DWORD type = 0;
    CVQFilePtr file;
    ThrowIfFailed(table.ReadPreview(rowId, type, file));
    auto preview = std::make_shared<CISPreviewDataFileImpl>(type, std::move(file));
    preview->SetStored(rowId, itemId);
    return preview;
}

} // namespace

CCatModuleImpl::CCatModuleImpl(std::shared_ptr<CDataSourceI> table, std::shared_ptr<CDataSourceIndexImpl> index)
    : CCatModuleBase(GUID_CM_ISPreview, kModuleVersion), m_table(std::move(table)), m_index(std::move(index)), m_link(RKIdx::IDX_KIND_PREVIEWS)
{
    VQVerifyNotNull(m_table);
    VQVerifyNotNull(m_index);
    // Joined last: a constructor that throws runs no destructor, so a failed check above must not
    // leave a registration that LeaveEvents would never undo.
    JoinEvents();
}

CCatModuleImpl::~CCatModuleImpl()
{
    // Events are left before the link closes, so that a deletion event does not start work on a
    // module being torn down.
    LeaveEvents();
    m_link.CloseQuietly();
}

bool CCatModuleImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CCatModuleI>(iid, {IID_VQISPreviewCatModuleI}, out);
}

// Names the row id as the key of a document. The field and term kind must match what
// DeletePreviewDocument and the document reader use, or documents could no longer be deleted by
// row.
RKIdx::SIndexOpenInfo CCatModuleImpl::MakeOpenInfo() const
{
    return m_link.MakeRowIdOpenInfo(m_index->GetStorage(), kFieldPreviewID, kTermKindPreviewID);
}

HRESULT CCatModuleImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    // The open info is passed as a callable, so the storage is asked for when the link needs it
    // and not before this call. The lambda holds a plain this pointer.
    return m_link.Open(catalog, [this] { return MakeOpenInfo(); });
}

HRESULT CCatModuleImpl::Detach()
{
    m_link.Close();
    return S_OK;
}

HRESULT CCatModuleImpl::Compact() { return m_link.Optimize(); }

// Checks run from cheap to costly, and nothing stored is touched until a creator has succeeded: if
// it fails, the item keeps its old previews even with replace set. If it succeeds with an empty
// list and replace is set, the old previews are deleted and none take their place.
HRESULT CCatModuleImpl::CreatePreviews(const CScanItemSourceI& source, bool replace, const CoreObjectEnabledFn& isEnabled)
{
    try {
        const CVQISPtr item = source.GetItem();
        std::wstring name;
        if (!item || source.IsContainer() || FAILED(GetScanItemFileName(source, name)))
            return VQ_S_PREVIEW_NONE;
        auto& pool = GetISPreviewCrtPool();
        CISPreviewCreatorPtr creator;
        // The first creator that accepts the item wins, so the order of the pool decides between
        // two that both would. Empty slots are passed over.
        for (std::size_t i = 0; i < pool.GetCount() && !creator; ++i) {
            CISPreviewCreatorPtr candidate = pool.GetAt(i);
            if (candidate && candidate->Accepts(item, name))
                creator = std::move(candidate);
        }
        // The full path (found through the catalogue for an archive's member) only for an
        // item that some creator takes.
        std::wstring path;
        if (!creator || FAILED(source.GetFullPath(path)))
            return VQ_S_PREVIEW_NONE;
        // An empty function means no profile restricts the creators. The check concerns the chosen
        // creator only: when it is switched off, no later one is tried in its place.
        if (isEnabled && !isEnabled(*creator))
            return S_FALSE;
        CISPreviewDataVector previews;
        const HRESULT hr = creator->CreatePreviews(source, previews);
        if (FAILED(hr))
            return hr;
        return SetPreviews(item->GetID(), previews, replace);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatModuleImpl::GetPreviews(ULONGLONG itemId, CISPreviewDataVector& previews)
{
    std::lock_guard lock(m_dataMutex);
    std::vector<std::uint64_t> rowIds;
    const HRESULT hr = m_table->GetPreviewIDs(itemId, rowIds);
    if (FAILED(hr))
        return hr;
    try {
        // Filled aside and moved out at the end, so one unreadable preview fails the call without
        // leaving the caller a partial list.
        CISPreviewDataVector loaded;
        loaded.reserve(rowIds.size());
        for (std::uint64_t rowId : rowIds)
            loaded.push_back(LoadPreview(*m_table, rowId, itemId));
        previews = std::move(loaded);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// A failed query also gives false, so false does not prove that the item has no previews.
bool CCatModuleImpl::HasPreviews(ULONGLONG itemId)
{
    std::lock_guard lock(m_dataMutex);
    std::vector<std::uint64_t> rowIds;
    return SUCCEEDED(m_table->GetPreviewIDs(itemId, rowIds)) && !rowIds.empty();
}

// Stores the previews one by one without undoing earlier ones: if the second of three fails, the
// first stays stored, the third is not tried, and with replace set the old previews are already
// gone. Null entries are skipped, and an empty list with replace set just deletes.
HRESULT CCatModuleImpl::SetPreviews(ULONGLONG itemId, const CISPreviewDataVector& previews, bool replace)
{
    // DeletePreviews locks the same mutex again on this thread, which is why it has to be a
    // recursive one.
    std::lock_guard lock(m_dataMutex);
    if (replace) {
        const HRESULT hr = DeletePreviews(itemId);
        if (FAILED(hr))
            return hr;
    }
    HRESULT hr = S_OK;
    for (const CISPreviewDataPtr& preview : previews) {
        if (!preview)
            continue;
        CVQFilePtr file;
        hr = preview->GetData(file);
        std::uint64_t rowId = 0;
        if (SUCCEEDED(hr))
            hr = m_table->AddPreview(itemId, preview->GetType(), file, rowId);
        if (FAILED(hr))
            return hr;
        // The row id is what the index document is deleted by; previews of other kinds are
        // copied into one of ours to carry it.
        auto stored = std::dynamic_pointer_cast<CISPreviewDataFileImpl>(preview);
        if (!stored)
            stored = std::make_shared<CISPreviewDataFileImpl>(preview->GetType(), file);
        // When the preview already is a CISPreviewDataFileImpl this marks the caller's own object,
        // which afterwards carries the new row id. It must come before IndexPreview, whose reader
        // takes the ids from the object.
        stored->SetStored(rowId, itemId);
        IndexPreview(stored, replace);
    }
    return hr;
}

void CCatModuleImpl::DeletePreviewDocument(std::uint64_t rowId)
{
    SearchEngine().DeleteDocument(kNoCatalog, RKIdx::IDX_KIND_PREVIEWS, kTermKindPreviewID, static_cast<std::int64_t>(rowId));
}

void CCatModuleImpl::IndexPreview(const CISPreviewDataPtr& preview, bool replace)
{
    try {
        // Done for previews of every type, before the text check: SQLite can give a deleted row's
        // id to a new row unless the table is declared to prevent it, and a document left under
        // that id would then answer for the wrong preview.
        if (replace)
            DeletePreviewDocument(preview->GetRowID());
        if (preview->GetType() != kPreviewText)
            return;
        const HRESULT hr = SearchEngine().AddDocument(kNoCatalog, RKIdx::IDX_KIND_PREVIEWS,
                                                std::make_shared<CDocReaderISPreviewPlainTextImpl>(preview));
        if (FAILED(hr))
            CRKLog::Instance().LogVQError(L"VQISPreview::CCatModuleImpl::IndexPreview",
                                          CVQError(hr, L"The preview could not be indexed."));
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"VQISPreview::CCatModuleImpl::IndexPreview", e);
    }
}

// Stops at the first row that fails. With rows 4, 5 and 6 and a failure deleting row 5, row 4 is
// gone, row 5 has lost its document but still exists, and row 6 is untouched; a second call finds
// 5 and 6 and goes on from there.
HRESULT CCatModuleImpl::DeletePreviews(ULONGLONG itemId)
{
    std::lock_guard lock(m_dataMutex);
    try {
        std::vector<std::uint64_t> rowIds;
        ThrowIfFailed(m_table->GetPreviewIDs(itemId, rowIds));
        // The documents go first: a row without its document is found by no search, while a
        // document without its row would answer for a preview that is gone.
        for (std::uint64_t rowId : rowIds) {
            DeletePreviewDocument(rowId);
            ThrowIfFailed(m_table->DeletePreview(rowId));
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// S_OK here means a problem was found and described; S_FALSE leaves the problem untouched. Any
// failure of the index check counts as damage.
HRESULT CCatModuleImpl::CheckModule(SRepairProblem& problem)
{
    if (SUCCEEDED(SearchEngine().CheckIndex(kNoCatalog, RKIdx::IDX_KIND_PREVIEWS)))
        return S_FALSE;
    problem.module = GUID_CM_ISPreview;
    problem.text = kPreviewIndexDamaged;
    return S_OK;
}

CVQCatModuleFileCheckI::FileCheck CCatModuleImpl::PrepareFileCheck()
{
    return m_link.PrepareFileCheck(GUID_DS_ISPreviewIndex, GUID_CM_ISPreview, kPreviewIndexDamaged);
}

// Rebuilds the index from the table's text rows. The user interface context may be null, in which
// case it runs without progress.
HRESULT CCatModuleImpl::Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr& uiContext)
{
    try {
        CVQProgressIndPtr progress = uiContext ? uiContext->GetProgressInd() : nullptr;
        if (progress) {
            std::wstring text;
            if (LoadResString(kStrRebuildingPreviewIndex, text))
                progress->SetText(text);
        }
        // The index is emptied before the rows are listed, so the documents below are added
        // without deleting old ones, hence the false passed to IndexPreview.
        const HRESULT hr = SearchEngine().RecreateIndex(kNoCatalog, MakeOpenInfo());
        if (FAILED(hr))
            return hr;
        std::vector<std::uint64_t> rowIds, itemIds;
        ThrowIfFailed(m_table->ListPreviews(kPreviewText, rowIds, itemIds));
        if (progress)
            progress->Start(0, static_cast<LONG>(rowIds.size()));
        for (std::size_t i = 0; i < rowIds.size(); ++i) {
            // A row that cannot be loaded is logged and skipped, and progress still advances, so
            // one bad preview does not cost the others their documents.
            try {
                IndexPreview(LoadPreview(*m_table, rowIds[i], itemIds[i]), false);
            } catch (const CVQError& e) {
                CRKLog::Instance().LogVQError(L"VQISPreview::CCatModuleImpl::Repair", e);
            }
            if (progress)
                progress->Advance(1);
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Counts the same rows that Repair lists, so the steps announced match the steps it advances
// through. The count is 0 on failure.
HRESULT CCatModuleImpl::GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count)
{
    std::uint64_t texts = 0;
    const HRESULT hr = m_table->GetPreviewCount(kPreviewText, texts);
    count = SUCCEEDED(hr) ? static_cast<DWORD>(texts) : 0;
    return hr;
}

bool CCatModuleImpl::OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    // Item ids belong to one catalogue; without this test a deletion elsewhere could remove the
    // previews of an item here with the same id.
    if (!m_link.Concerns(event))
        return true;
    for (ULONGLONG id : event.ids) {
        // One item that fails leaves the others' previews to be deleted all the same.
        const HRESULT hr = DeletePreviews(id);
        if (FAILED(hr))
            CRKLog::Instance().LogVQError(L"VQISPreview::CCatModuleImpl::OnEvent",
                                          CVQError(hr, L"The previews of a deleted item could not be deleted."));
    }
    return true;
}

} // namespace VQISPreview
