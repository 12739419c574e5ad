/*
 * Ties one catalogue's item tree to its index in the search engine, which is addressed by index
 * kind. Attach opens the index and sets the state that event handling relies on; scans, attribute
 * changes and deletions then touch single documents, while Repair refills the whole index.
 * MakeItemDocument builds the document in each of these cases. The checks compare the ids the
 * index names with the ids the catalogue stores, either through the engine or over a separate
 * connection. Most failures leave as result codes, with the thrown error stored.
 */
#include "catalog/search/CVQCatModuleISSearchImpl.h"

#include "catalog/catalog/CModuleIndexLink.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogSearchEngine.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/SearchIndexFlush.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/items/IdListStatements.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/catalog/CatalogItemRoots.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/items/CDocReaderISImpl.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQISCtgColWeak.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

constexpr WORD kVerAttrSrchModule = 0x0100;
constexpr UINT kStrRebuildingIndex = 11004;
// Attribute flags that make an attribute part of the index document.
constexpr std::uint32_t kIndexedAttrFlags = 0xE;

// Both conditions count: an item with parent id 0 but without kFlagStored is not taken for a root
// entry, and its attribute changes still reach the index.
bool IsCatalogRootEntry(const CVQISPtr& item)
{
    return (item->GetFlags() & CVQISI::kFlagStored) && item->GetParentID() == 0;
}

const wchar_t kIndexDamaged[] = L"The search index is damaged.";
const wchar_t kIndexUnreadable[] = L"The search index cannot be read.";

// Shared by CheckModule and the file check, so both report the same finding in the same words.
std::wstring HitsWithoutItemsText(std::size_t count)
{
    return L"The search index finds " + std::to_wstring(count) + L" items that are no longer in the catalogue.";
}

} // namespace

// Throws for a null item, so callers that must not throw wrap it. An item without categories gives
// an empty id list, and the document may then have no fields at all, which callers test before
// adding it.
RKIdx::CDocReaderPtr MakeItemDocument(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    std::vector<std::uint64_t> categoryIds;
    auto categories = CISCtgIconHelper(item).GetCategories();
    categories->Reset();
    for (CVQISCategoryPtr category; categories->Next(category);)
        categoryIds.push_back(static_cast<std::uint64_t>(category->GetID()));
    return std::make_shared<RKIdx::CDocReaderISImpl>(item, std::move(categoryIds));
}

CVQCatModuleISSearchImpl::CVQCatModuleISSearchImpl(std::shared_ptr<CDSISSearchImpl> dataSource)
    : CCatModuleBase(GUID_CM_ISAttrSrch, kVerAttrSrchModule), m_dataSource(std::move(dataSource))
{
    VQVerifyNotNull(m_dataSource);
    // Items may change on another thread while this module is being made: listen only once
    // it is complete.
    JoinEvents();
}

CVQCatModuleISSearchImpl::~CVQCatModuleISSearchImpl()
{
    // Events are left before the index is closed, so that an item change does not ask for an index
    // on its way out.
    LeaveEvents();
    // A catalogue dropped without Close: the engine must not keep the storage of a file
    // that is gone.
    try {
        // Detach clears this flag, so a module that was detached properly does not close the index
        // a second time.
        if (m_attached)
            Detach();
    } catch (...) {
        // At exit the engine may be gone before the catalogue: nothing is left to close.
    }
}

bool CVQCatModuleISSearchImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    // Either id gets the same interface, so callers that ask by the old one are still served.
    return AnswerInterface<CVQCatModuleISSearchI>(iid, {IID_CVQCatModuleISSearchI, IID_CVQCatModuleISSearchI_Old}, out);
}

RKIdx::SIndexOpenInfo CVQCatModuleISSearchImpl::MakeOpenInfo() const
{
    RKIdx::SIndexOpenInfo info;
    info.storage = m_dataSource->GetStorage();
    // The data source holds a storage only while it is attached, so opening or rebuilding the
    // index outside that time fails here.
    VQVerifyNotNull(info.storage);
    info.converter = std::make_shared<RKIdx::CCLSearchResFieldsConvISImpl>();
    info.kind = RKIdx::IDX_KIND_ATTR_SEARCH;
    return info;
}

bool CVQCatModuleISSearchImpl::IsOwnItemsModule(const CVQCatModuleISPtr& module) const
{
    // The null test matters: once the items module is gone, m_items.lock() gives null, and a null
    // module would otherwise compare equal to it.
    if (!m_attached || !module)
        return false;
    return module == m_items.lock();
}

HRESULT CVQCatModuleISSearchImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    CVQCatModuleISPtr items;
    // The open info is passed as a function, so the storage is asked for only when OpenModuleIndex
    // calls for it.
    const HRESULT hr = OpenModuleIndex(catalog, [this] { return MakeOpenInfo(); }, items);
    // The members change only on success. After a failure m_attached stays as it was, and for a
    // module not yet attached the event handlers go on ignoring item changes.
    if (SUCCEEDED(hr)) {
        m_items = items;
        m_catalog = catalog;
        m_attached = true;
        // The format check is left to the first search, so that attaching does not have to wait
        // for a rebuild.
        m_checkFormat = true;
    }
    return hr;
}

// May be called again when already detached, as only the first call reaches the engine. m_rebuilt
// is kept, so a rebuild that is not yet saved still shows in IsModified.
HRESULT CVQCatModuleISSearchImpl::Detach()
{
    if (m_attached)
        SearchEngine().CloseIndex(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH);
    m_attached = false;
    m_checkFormat = false;
    m_items.reset();
    m_catalog.reset();
    return S_OK;
}

HRESULT CVQCatModuleISSearchImpl::Compact() { return SearchEngine().OptimizeIndex(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH); }

void CVQCatModuleISSearchImpl::Flush()
{
    // A failure is thrown here, as the method has no result code to return.
    if (m_attached)
        ThrowIfFailed(SearchEngine().FlushIndexes());
}

HRESULT CVQCatModuleISSearchImpl::Search(const RKGenSearch::CQueryPtr& query, const RKIdx::CQueryTermModifierPtr& modifier,
                                         std::vector<std::uint64_t>& ids)
{
    try {
        if (m_checkFormat) {
            // Cleared before the attempt, so a failed rebuild is not tried again at each search
            // until the next Attach.
            m_checkFormat = false;
            RebuildEarlierFormat();
        }
        // The set makes the ids unique and ascending.
        std::set<std::uint64_t> found;
        HRESULT hr = SearchEngine().SearchAll(query, modifier, found);
        // An index without segments has no documents yet: that is an empty answer, not a failure.
        if (hr == RKIdx::IDX_E_NO_SEGMENTS)
            hr = S_OK;
        // On failure the caller's list stays untouched.
        if (SUCCEEDED(hr))
            ids.assign(found.begin(), found.end());
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModuleISSearchImpl::RebuildEarlierFormat()
{
    // Only S_FALSE asks for a rebuild; an error from the check leaves the index as it is.
    if (SearchEngine().CheckDocumentFormat(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH) != S_FALSE)
        return;
    const std::shared_ptr<CVQCatalog> catalog = m_catalog.lock();
    if (!catalog)
        return;
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_INFO, L"%s", L"CVQCatModuleISSearchImpl: the search index was written "
                                                          L"without the tails of names; it is rebuilt.");
    // Without a UI context the rebuild shows no progress. Repair returns its CVQErrors as codes,
    // so the search that led here can go on.
    const HRESULT hr = Repair(catalog, nullptr);
    if (SUCCEEDED(hr))
        m_rebuilt = true;
    else
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"CVQCatModuleISSearchImpl: the rebuild failed with %s",
                                     GetHResultLogText(hr).c_str());
}

// S_OK means that some ids are gone. S_FALSE means none, or that there is no items module to
// compare with.
HRESULT CVQCatModuleISSearchImpl::FindHitsWithoutItems(std::vector<std::uint64_t>& gone)
{
    gone.clear();
    auto items = std::dynamic_pointer_cast<CVQCatModuleISImpl>(m_items.lock());
    if (!items)
        return S_FALSE;
    std::vector<std::uint64_t> named;
    HRESULT hr = SearchEngine().CollectItemIDs(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, named);
    // Success codes other than S_OK also end here, and callers then see an empty list.
    if (hr != S_OK)
        return hr;
    std::vector<ULONGLONG> stored;
    hr = items->CollectISIDs(stored);
    if (FAILED(hr))
        return hr;
    // Both lists must ascend for this to work. Named 3, 5, 9 against stored 3, 9, 12 gives 5. Item
    // 12 has no document and is not reported, since an item without fields is never added.
    std::set_difference(named.begin(), named.end(), stored.begin(), stored.end(), std::back_inserter(gone));
    return gone.empty() ? S_FALSE : S_OK;
}

// S_OK means that a problem was found and described, S_FALSE that there is none. The index itself
// is checked first, because comparing ids means reading through it.
HRESULT CVQCatModuleISSearchImpl::CheckModule(SRepairProblem& problem)
{
    problem.module = GUID_CM_ISAttrSrch;
    problem.text.clear();
    if (FAILED(SearchEngine().CheckIndex(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH))) {
        problem.text = kIndexDamaged;
        return S_OK;
    }
    std::vector<std::uint64_t> gone;
    const HRESULT hr = FindHitsWithoutItems(gone);
    if (hr == S_FALSE)
        return S_FALSE;
    if (FAILED(hr)) {
        // An index that cannot be read through is rebuilt like a damaged one.
        problem.text = kIndexUnreadable;
        return S_OK;
    }
    problem.text = HitsWithoutItemsText(gone.size());
    return S_OK;
}

CVQCatModuleFileCheckI::FileCheck CVQCatModuleISSearchImpl::PrepareFileCheck()
{
    // An index without checksums is read through in a child process before anything reads
    // it, and one whose record is damaged is answered at once: both stay here.
    if (!m_attached || !SearchEngine().IsIndexTrusted(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH))
        return nullptr;
    // The names are worked out now and captured by value. The returned function holds no pointer
    // to this module and so does not depend on its lifetime.
    const std::wstring storageName = CSSLayout12Impl::MakeStorageName(GUID_DS_ISAttrSrch);
    const std::wstring sumsName = SearchIndexSumsName(RKIdx::IDX_KIND_ATTR_SEARCH);
    return [storageName, sumsName](const RKDB::CConnectionPtr& connection, const std::atomic<bool>& stop,
                                   SRepairProblem& problem) -> HRESULT {
        problem.module = GUID_CM_ISAttrSrch;
        problem.text.clear();
        try {
            RKIdx::SIndexOpenInfo info;
            if (OpenStoredModuleIndex(connection, storageName, sumsName, info) == S_FALSE)
                return S_FALSE; // never saved: no index in the file
            // MakeOpenInfo cannot serve here: it takes the storage of the attached data source,
            // while this check opens its own through the given connection.
            info.converter = std::make_shared<RKIdx::CCLSearchResFieldsConvISImpl>();
            info.kind = RKIdx::IDX_KIND_ATTR_SEARCH;
            std::vector<std::uint64_t> named;
            HRESULT hr = CVQSearchEngine::CheckStoredIndex(info, named, &stop);
            // Only this code is reported as damage; other failures are passed on without a problem
            // text.
            if (hr == RKIdx::IDX_E_DAMAGED) {
                problem.text = kIndexDamaged;
                return S_OK;
            }
            // A file that cannot be read here (or an index the engine reads through first)
            // is for CheckModule to judge.
            if (FAILED(hr) || hr == S_FALSE)
                return hr;
            std::vector<ULONGLONG> stored;
            // The order clause is needed by the set difference below, which expects ascending ids.
            ThrowIfFailed(ReadIdColumn(*connection, L"select ID_IS from " + std::wstring(kTblISData) + L" order by ID_IS",
                                       stored));
            std::vector<std::uint64_t> gone;
            std::set_difference(named.begin(), named.end(), stored.begin(), stored.end(), std::back_inserter(gone));
            if (gone.empty())
                return S_FALSE;
            problem.text = HitsWithoutItemsText(gone.size());
            return S_OK;
        } catch (const CVQError& e) {
            return CVQErrorGlobal::Store(e);
        }
    };
}

HRESULT CVQCatModuleISSearchImpl::RepairOrphans(LONG)
{
    // A damaged index is refused before any deletion, as its list of ids could not be relied on.
    if (FAILED(SearchEngine().CheckIndex(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH)))
        return E_FAIL;
    std::vector<std::uint64_t> gone;
    const HRESULT hr = FindHitsWithoutItems(gone);
    if (FAILED(hr))
        return hr;
    // When nothing is gone the list is empty and the method succeeds without touching the index.
    for (std::uint64_t id : gone) {
        const HRESULT deleted = SearchEngine().DeleteISDocument(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, id);
        // A document that is already missing is the wanted outcome. Any other failure stops the
        // loop; the documents deleted so far stay deleted, and a later run finds the rest.
        if (FAILED(deleted) && deleted != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
            return deleted;
    }
    return S_OK;
}

HRESULT CVQCatModuleISSearchImpl::Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext)
{
    try {
        VQVerifyNotNull(catalog);
        CVQProgressIndPtr progress = uiContext ? uiContext->GetProgressInd() : nullptr;
        if (progress) {
            std::wstring text;
            if (LoadResString(kStrRebuildingIndex, text))
                progress->SetText(text);
        }
        // From here on the old documents are gone. If a later step fails, the index stays partly
        // filled until another Repair, which begins from empty again.
        const HRESULT hr = SearchEngine().RecreateIndex(kNoCatalog, MakeOpenInfo());
        if (FAILED(hr))
            return hr;
        CVQCatModuleISPtr items = catalog->GetISModule();
        VQVerifyNotNull(items);
        DWORD count = 0;
        ThrowIfFailed(items->GetISCount(count));
        if (progress)
            progress->Start(0, static_cast<LONG>(count));
        // Every root of the tree: the disc collection and the bookmark folders alike.
        for (const CVQISPtr& root : GetCatalogRootItems(*items)) {
            CVQHorISTreeWalkerImpl walker;
            walker.Start(root, false);
            for (CVQISPtr item = walker.GetNext(); item; item = walker.GetNext()) {
                auto document = MakeItemDocument(item);
                // The same rule as in OnISScanned: an item with nothing to index gets no document.
                if (document->GetFieldCount() > 0)
                    ThrowIfFailed(SearchEngine().AddDocument(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, document));
                // Counts items without a document too, because the range was set from the number
                // of items, not of documents.
                if (progress)
                    progress->Advance(1);
            }
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModuleISSearchImpl::GetRepairStepCount(const std::shared_ptr<CVQCatalog>& catalog, DWORD& count)
{
    try {
        VQVerifyNotNull(catalog);
        CVQCatModuleISPtr items = catalog->GetISModule();
        VQVerifyNotNull(items);
        // The same count that Repair uses for its progress range.
        return items->GetISCount(count);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModuleISSearchImpl::ClearISData(ULONGLONG itemId)
{
    try {
        const HRESULT hr = SearchEngine().DeleteISDocument(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, itemId);
        // A missing document is not an error for the caller, who only wants it gone.
        return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_FALSE : hr;
    } catch (const CVQError& e) {
        // The details are stored, but the caller gets plain E_FAIL instead of the error's own
        // code.
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}

HRESULT CVQCatModuleISSearchImpl::OnISScanned(const CVQISPtr& item, VQScan::CScanStat*, CVQCmdCallbackI*)
{
    try {
        auto document = MakeItemDocument(item);
        if (document->GetFieldCount() == 0)
            return S_OK;
        return SearchEngine().AddDocument(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, document);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

bool CVQCatModuleISSearchImpl::OnEvent(const CISAfterAttrChangeEvt& event, CVQCmdCallbackI*)
{
    try {
        // Changes from other catalogues and changes to root entries are left out before any
        // attribute is looked up.
        if (!event.item || !IsOwnItemsModule(event.module) || IsCatalogRootEntry(event.item))
            return true;
        SAttrInfo info;
        // One bit of the mask is enough: flags 0x5 give 0x4 and update the document, while flags
        // 0x1 give 0 and leave it alone.
        if (!event.item->GetAttrInfo(event.attrName, info) || !(info.dwFlags & kIndexedAttrFlags))
            return true;
        // The whole document is made anew, not just the changed field. A failure code is ignored,
        // like the exception below.
        SearchEngine().UpdateISDocument(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, event.item->GetID(),
                                  MakeItemDocument(event.item));
    } catch (const CVQError&) {
        // An index failure never stops a change of the item itself.
    }
    return true;
}

bool CVQCatModuleISSearchImpl::OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    // A deletion event with takenBack set leaves the documents in place.
    if (event.takenBack || !IsOwnItemsModule(event.module))
        return true;
    for (ULONGLONG id : event.ids) {
        try {
            // After an input/output error the remaining ids are not tried; their documents stay
            // until RepairOrphans or Repair removes them. Other failure codes, such as for an item
            // without a document, do not stop the loop.
            if (SearchEngine().DeleteISDocument(kNoCatalog, RKIdx::IDX_KIND_ATTR_SEARCH, id) == RKIdx::IDX_E_IO)
                break;
        } catch (const CVQError&) {
            // The next item's document is still deleted.
        }
    }
    return true;
}
