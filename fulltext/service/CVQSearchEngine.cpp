/*
 * Holds an entry for each open index, found by its kind: an engine that writes, a searcher that
 * reads and, where there is one, the checksum record both share. The two sides take turns on the
 * files: a write closes the searchers first, and a search or a collection of ids closes the
 * writers first. When an index closes, what its searcher read is put aside in m_keptIds, and
 * opening the same kind for the same catalogue hands it to the new searcher. That state must be
 * dropped whenever the index's files are replaced or go back to an earlier state. The checks of a
 * stored index use a searcher of their own and touch no entry.
 */
#include "fulltext/service/CVQSearchEngine.h"

#include "core/errors/VQSingleton.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/storage/VQStorageHelpers.h"
#include "core/text/VQStrHelpers.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/engine/internal/CIdxEngineLucene.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/search/internal/CIdxSearcherLuceneImpl.h"
#include "fulltext/store/CIndexFileSums.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/attrinfo/SAttrInfo.h"

#include <algorithm>

namespace {

// The display name comes from one of two places: with fromRegistry set, field is also the key
// asked of the attribute registry and stringId is not used; otherwise stringId names a language
// resource.
struct SFieldRow {
    bool fromRegistry;
    const wchar_t* field;
    const wchar_t* aliases;
    UINT stringId;
};

// The alias lists are split at commas, semicolons and blanks, so an alias cannot contain a blank.
// Keep each alias in one row only: the rows are sorted by display name later, so a shared alias
// would go to a different field depending on the language.
const SFieldRow kFieldRows[] = {
    {true, L"SDAAls", L"alias, filename", 0},
    {true, L"SDADesc", L"description, descr", 0},
    {false, L"IS_NOTE_BODY", L"note", 831},
    {false, L"IS_PREVIEW_BODY", L"snippet, preview", 832},
    {false, L"IS_CTG", L"ctg, category", 833},
    {true, L"MpTitle", L"title", 0},
    {true, L"MpArt", L"artist", 0},
    {true, L"MpAlb", L"album", 0},
    {true, L"MpCmt", L"comment", 0},
    {true, L"MpGnr", L"genre", 0},
    {true, L"MpYr", L"year", 0},
};

constexpr const wchar_t* kPrefixField = L"SDAAls";

void LogIndexFailure(const wchar_t* operation, std::int32_t kind, HRESULT hr)
{
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"%s: index of kind %d failed with %s", operation,
                                 static_cast<int>(kind), GetHResultLogText(hr).c_str());
}

} // namespace

CVQSearchEngine& CVQSearchEngine::Instance()
{
    return CVQSingletonHolder<CVQSearchEngine>::Instance();
}

// An engine apart from the shared one, with its own entries and its own kept ids.
std::unique_ptr<CVQSearchEngine> CVQSearchEngine::CreateInstance()
{
    return std::make_unique<CVQSearchEngine>();
}

CVQSearchEngine::CVQSearchEngine() : CVQSearchEngine(GetAttrInfoRegistry()) {}

// Fills the field list completely or throws: a field without a display name stops the
// construction, so a built engine has every row of the table.
CVQSearchEngine::CVQSearchEngine(const CVQAttrInfoRegistry& registry)
{
    for (const SFieldRow& row : kFieldRows) {
        SSearchField field{{}, row.aliases, row.field};
        if (row.fromRegistry) {
            SAttrInfo info;
            if (!registry.GetAttrInfo(row.field, &info) || !info.pszDisplayName)
                throw CVQError(E_FAIL, std::wstring(L"The search field \"") + row.field +
                                           L"\" is not a known attribute.");
            field.displayName = info.pszDisplayName;
        } else {
            // The resource error is replaced by one that names the field, which the resource id
            // alone would not tell.
            try {
                field.displayName = LoadResStringOrThrow(row.stringId);
            } catch (const CVQRCError&) {
                throw CVQError(E_FAIL, L"The name of the search field \"" + std::wstring(row.field) +
                                           L"\" is missing from the language resources.");
            }
        }
        m_fields.push_back(std::move(field));
    }
    // The order ignores case and follows the display names, so the index that GetSearchField takes
    // depends on the language and is no lasting key for a field.
    std::sort(m_fields.begin(), m_fields.end(), [](const SSearchField& a, const SSearchField& b) {
        return CompareNoCase(a.displayName, b.displayName) < 0;
    });
}

CVQSearchEngine::~CVQSearchEngine()
{
    // No engine's wait reaches back into the entries while they go.
    for (SEntry& entry : m_entries) {
        if (entry.engine)
            entry.engine->SetServeOthers(nullptr);
    }
    // Nothing is put aside here as CloseIndex does, since m_keptIds goes with this object.
    for (SEntry& entry : m_entries) {
        if (entry.searcher)
            entry.searcher->Detach();
        if (entry.engine)
            entry.engine->Close();
    }
}

// Null when no index of that kind is open. The pointer leads into m_entries, so do not hold it
// across OpenIndex or CloseIndex.
CVQSearchEngine::SEntry* CVQSearchEngine::Find(std::int32_t kind)
{
    for (SEntry& entry : m_entries) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

// Reached in two ways: from an engine's wait, through the callback that OpenIndex sets, and
// directly from AddDocument. It walks all entries, so the engine that waits is served along with
// the others.
void CVQSearchEngine::ServeIndexStorageWork()
{
    for (SEntry& entry : m_entries)
        entry.engine->ServeWaitingStorageWork();
}

// A failing entry does not stop the walk, so one bad index cannot leave the others open. The last
// failure is returned: E_FAIL, then S_OK gives E_FAIL, while E_FAIL, then E_ABORT gives E_ABORT. A
// success code such as S_FALSE is not passed on.
template <typename F>
HRESULT CVQSearchEngine::ForEachEntry(F&& step)
{
    HRESULT result = S_OK;
    for (SEntry& entry : m_entries) {
        const HRESULT hr = step(entry);
        if (FAILED(hr))
            result = hr;
    }
    return result;
}

HRESULT CVQSearchEngine::CloseSearchers()
{
    return ForEachEntry([](SEntry& entry) { return entry.searcher->Close(); });
}

HRESULT CVQSearchEngine::CloseWriters()
{
    return ForEachEntry([](SEntry& entry) { return entry.engine->ReleaseReaderWriter(); });
}

// Both steps run even if the first fails; when both fail, the searchers' code is the one returned.
HRESULT CVQSearchEngine::FlushIndexes()
{
    const HRESULT writers = CloseWriters();
    const HRESULT searchers = CloseSearchers();
    return FAILED(searchers) ? searchers : FAILED(writers) ? writers : S_OK;
}

// The ids put aside for closed indexes must go together with those of the open searchers;
// otherwise the next OpenIndex would hand values of the earlier files to a new searcher.
void CVQSearchEngine::ReloadChecksums()
{
    m_keptIds.clear();
    for (SEntry& entry : m_entries) {
        if (entry.sums)
            entry.sums->Load();
        entry.searcher->ForgetIds();
    }
}

// Open searchers keep what they have read; only the indexes opened after this start from nothing.
void CVQSearchEngine::ForgetClosedIndexes() { m_keptIds.clear(); }

// The entry is added only after both the engine and the searcher have opened, so a failure leaves
// m_entries as it was. A kind already open for another catalogue is refused, because entries are
// looked up by kind alone.
HRESULT CVQSearchEngine::OpenIndex(const CVQCatModuleISPtr& catalogItems, const RKIdx::SIndexOpenInfo& info)
{
    if (const SEntry* open = Find(info.kind); open && open->module != catalogItems) {
        LogIndexFailure(L"CVQSearchEngine::OpenIndex (open for another catalogue)", info.kind, E_ACCESSDENIED);
        return E_ACCESSDENIED;
    }
    // Stays null unless both storages are given; such an index works without checksums, and kept
    // segment files are not handed to it.
    std::shared_ptr<RKIdx::CIndexFileSums> sums;
    if (info.sumsStorage && info.storage) {
        sums = std::make_shared<RKIdx::CIndexFileSums>(info.storage, info.sumsStorage, info.sumsName);
        // A damaged record marks the index damaged: the check reports it, nothing reads it.
        sums->Load();
    }
    auto engine = std::make_shared<RKIdx::CIdxEngineLucene>();
    HRESULT hr = engine->Open(info, sums);
    auto searcher = std::make_shared<RKIdx::CIdxSearcherLuceneImpl>();
    if (SUCCEEDED(hr))
        hr = searcher->Attach(info.storage, info.converter, sums);
    if (FAILED(hr)) {
        engine->Close();
        return hr;
    }
    // Lets the writer use the segment files the searcher's directory keeps open. This has to
    // follow Attach, as the searcher has its directory only while attached.
    engine->ShareKeptFiles(*searcher->GetDirectory());
    // The ids this catalogue's searcher read before it closed the index (a save); those of a
    // catalogue that is gone, or of another one, go.
    for (auto kept = m_keptIds.begin(); kept != m_keptIds.end();) {
        // The files checked before are not read and hashed again where the record still
        // gives them the sums they matched; a record that gives one of them other sums tells
        // that the index changed behind this process: nothing read of it before is used.
        if (kept->kind == info.kind && !kept->module.expired() && kept->module.lock() == catalogItems &&
            (!sums || sums->AdoptCheckedFiles(kept->checked))) {
            // AdoptCheckedFiles stands last in the condition, so the record is only offered files
            // of the same kind and catalogue. The ids may be null when the earlier searcher read
            // none.
            searcher->AdoptIdCache(kept->ids);
            // A kept segment file is used where its bytes are those checked against the
            // record's sums (the directory lets go of any whose stored size differs).
            if (sums) {
                // Drops each kept file whose size cannot be read or which the record does not list
                // as checked at that size. Without a record nothing vouches for the bytes, so no
                // file is taken over at all.
                std::erase_if(kept->files, [&](const auto& file) {
                    LONGLONG size = -1;
                    return FAILED(file.second->GetSize(size)) || !sums->IsChecked(RKIdx::CLFileName(file.first.c_str()), size);
                });
                searcher->AdoptKeptFiles(std::move(kept->files));
            }
        }
        // What was kept for this kind goes whether it was used or not, so it is handed over at
        // most once. Another kind's state stays for its own OpenIndex as long as its catalogue
        // lives.
        if (kept->kind == info.kind || kept->module.expired())
            kept = m_keptIds.erase(kept);
        else
            ++kept;
    }
    // The callback holds a plain pointer to this object, which is why the destructor clears it in
    // every engine before closing the first one.
    engine->SetServeOthers([this] { ServeIndexStorageWork(); });
    m_entries.push_back(
        SEntry{catalogItems, info.storage, std::move(engine), std::move(searcher), std::move(sums), info.kind});
    return S_OK;
}

// Closes the engine first, so that whatever its close does to the files comes before the checked
// files are read from the record. A kind that is not open is ignored.
void CVQSearchEngine::CloseIndex(const GUID&, std::int32_t kind)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const SEntry& e) { return e.kind == kind; });
    if (found == m_entries.end())
        return;
    found->engine->Close();
    found->engine->SetServeOthers(nullptr);
    // Removing the older state of this kind before adding the new keeps m_keptIds at one element
    // per kind at most.
    std::erase_if(m_keptIds, [&](const SKeptIds& kept) { return kept.kind == kind || kept.module.expired(); });
    // The ids and files must be taken before Detach, which ends the searcher's hold on the index.
    // The catalogue is kept only as a weak reference, so this state does not keep it alive.
    auto ids = found->searcher->TakeIdCache();
    auto files = found->searcher->TakeKeptFiles();
    RKIdx::CIndexFileSums::CheckedFiles checked;
    if (found->sums)
        checked = found->sums->GetCheckedFiles();
    if (ids || !checked.empty() || !files.empty())
        m_keptIds.push_back(SKeptIds{found->module, kind, std::move(ids), std::move(checked), std::move(files)});
    found->searcher->Detach();
    m_entries.erase(found);
}

// S_FALSE means there was nothing to do: the index is not open or was never written. The searchers
// of all indexes are closed first, not just this one's.
HRESULT CVQSearchEngine::OptimizeIndex(const GUID&, std::int32_t kind)
{
    SEntry* entry = Find(kind);
    if (!entry)
        return S_FALSE;
    HRESULT hr = CloseSearchers();
    if (FAILED(hr))
        return hr;
    hr = entry->engine->Optimize();
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_FALSE : hr;
}

// Gives S_FALSE in the same cases as OptimizeIndex, so a caller can tell an absent index from a
// failed check.
HRESULT CVQSearchEngine::CheckIndex(const GUID&, std::int32_t kind)
{
    SEntry* entry = Find(kind);
    if (!entry)
        return S_FALSE;
    HRESULT hr = CloseSearchers();
    if (FAILED(hr))
        return hr;
    hr = entry->engine->Check();
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_FALSE : hr;
}

// Empties the storage and opens a new engine and searcher on it. The old pair lets go of the
// storage before its elements are deleted. The kind must already be open, or the answer is E_FAIL.
HRESULT CVQSearchEngine::RecreateIndex(const GUID&, const RKIdx::SIndexOpenInfo& info)
{
    SEntry* entry = Find(info.kind);
    if (!entry)
        return E_FAIL;
    // A new index can use the old segment names again for other documents, so ids kept under those
    // names would give wrong items.
    std::erase_if(m_keptIds, [&](const SKeptIds& kept) { return kept.kind == info.kind; });
    entry->searcher->Detach();
    HRESULT hr = entry->engine->Close();
    if (FAILED(hr))
        return hr;
    // An index never written has nothing to delete.
    SElementInfoExList elements;
    entry->storage->GetElementsInfo(0, elements);
    if (!elements.empty()) {
        hr = DeleteAllStorageElements(entry->storage);
        if (FAILED(hr))
            return hr;
    }
    // A damaged storage table can leave rows out of its listing that are still found by name.
    // The library finds an index through these files: they must go too, or the new index would
    // be read from what is left of the old one.
    for (const wchar_t* name : {L"segments.gen", L"segments", L"deletable"}) {
        if (entry->storage->GetElementInfo(name, 0, nullptr)) {
            hr = entry->storage->DeleteElement(name);
            if (FAILED(hr))
                return hr;
        }
    }
    // The index is rebuilt in the storage the entry already holds, whatever storage info carries;
    // the other settings come from info.
    RKIdx::SIndexOpenInfo reopened = info;
    reopened.storage = entry->storage;
    // The old sums describe files that are now deleted, so the record is emptied before the new
    // engine and searcher open with it.
    if (entry->sums)
        entry->sums->Reset();
    auto engine = std::make_shared<RKIdx::CIdxEngineLucene>();
    hr = engine->Open(reopened, entry->sums);
    if (FAILED(hr))
        return hr;
    auto searcher = std::make_shared<RKIdx::CIdxSearcherLuceneImpl>();
    hr = searcher->Attach(reopened.storage, reopened.converter, entry->sums);
    if (FAILED(hr))
        return hr;
    engine->ShareKeptFiles(*searcher->GetDirectory());
    entry->engine = std::move(engine);
    entry->searcher = std::move(searcher);
    return S_OK;
}

// S_FALSE, with entry null, means the kind is not open. Callers therefore test for anything other
// than S_OK, not for failure alone, and pass S_FALSE on; testing with FAILED would let them use
// the null entry. The searchers of all indexes are closed even then.
HRESULT CVQSearchEngine::PrepareWrite(std::int32_t kind, SEntry*& entry)
{
    const HRESULT hr = CloseSearchers();
    if (FAILED(hr))
        return hr;
    entry = Find(kind);
    return entry ? S_OK : S_FALSE;
}

HRESULT CVQSearchEngine::AddDocument(const GUID&, std::int32_t kind, const RKIdx::CDocReaderPtr& document)
{
    SEntry* entry = nullptr;
    const HRESULT hr = PrepareWrite(kind, entry);
    if (hr != S_OK)
        return hr;
    ServeIndexStorageWork();
    return entry->engine->AddDocument(document);
}

// Replaces a document by deleting and adding. For item 42 the documents with id term 42 go first,
// then the new one is added. Any other delete failure returns before the add, so the item does not
// end up with two documents.
HRESULT CVQSearchEngine::UpdateISDocument(const GUID&, std::int32_t kind, std::uint64_t itemId,
                                          const RKIdx::CDocReaderPtr& document)
{
    SEntry* entry = nullptr;
    HRESULT hr = PrepareWrite(kind, entry);
    if (hr != S_OK)
        return hr;
    hr = entry->engine->DeleteByTerm(RKIdx::TERM_KIND_ITEM_ID, static_cast<std::int64_t>(itemId));
    // An item without a document yet (or an index never written) gets its first one.
    if (FAILED(hr) && hr != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) && hr != RKIdx::IDX_E_NO_SEGMENTS)
        return hr;
    return entry->engine->AddDocument(document);
}

// A never written index counts as nothing to delete and gives S_FALSE. The file-not-found code
// that UpdateISDocument lets pass is returned here as it is.
HRESULT CVQSearchEngine::DeleteDocument(const GUID&, std::int32_t kind, std::int32_t termKind,
                                        const RKGenSearch::CTaggedValue& key)
{
    SEntry* entry = nullptr;
    HRESULT hr = PrepareWrite(kind, entry);
    if (hr != S_OK)
        return hr;
    hr = entry->engine->DeleteByTerm(termKind, key);
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_FALSE : hr;
}

// Ids are unsigned outside and signed in the index. The conversion keeps the bits, so an id with
// all 64 bits set becomes -1 here, and SearchAll turns -1 back into the same id.
HRESULT CVQSearchEngine::DeleteISDocument(const GUID& catalog, std::int32_t kind, std::uint64_t itemId)
{
    return DeleteDocument(catalog, kind, RKIdx::TERM_KIND_ITEM_ID, static_cast<std::int64_t>(itemId));
}

// Unites the hits of all open indexes. A damaged index decides the result, even though ids may
// already hold hits of the others. Otherwise one answering index is enough for S_OK: if the first
// fails and the second finds item 7, the result is S_OK with 7. If none answers, the last failure
// is returned, or E_FAIL when no index is open.
HRESULT CVQSearchEngine::SearchAll(const RKGenSearch::CQueryPtr& query, const RKIdx::CQueryTermModifierPtr& modifier,
                                   std::set<std::uint64_t>& ids)
{
    ids.clear();
    // Documents still queued in a writer would not be found by the searchers.
    CloseWriters();
    HRESULT last = E_FAIL;
    bool answered = false;
    bool damaged = false;
    for (SEntry& entry : m_entries) {
        RKGenSearch::CResultPtr result;
        // The engine passes itself as the field information, so the query's aliases are resolved
        // by ResolveFieldAlias and IsPrefixField below.
        const HRESULT hr = entry.searcher->Search(query, this, modifier, result);
        if (hr == RKIdx::IDX_E_DAMAGED)
            damaged = true;
        // Never written, or successful without a result object: both count as an answer with no
        // hits.
        if (hr == RKIdx::IDX_E_NO_SEGMENTS || (SUCCEEDED(hr) && !result)) {
            answered = true;
            continue;
        }
        // Logged here because the code is lost once another index answers.
        if (FAILED(hr)) {
            LogIndexFailure(L"CVQSearchEngine::SearchAll", entry.kind, hr);
            last = hr;
            continue;
        }
        answered = true;
        std::size_t skipped = 0;
        for (std::size_t row = 0; row < result->GetRowCount(); ++row) {
            const RKGenSearch::Row* fields = nullptr;
            if (!result->GetRow(row, fields) || !fields)
                continue;
            const auto id = fields->find(RKGenSearch::kFieldItemID);
            // The id must be held as a signed 64-bit integer; a missing field or a value of
            // another type gives null, and the row is counted as skipped.
            const std::int64_t* value = id == fields->end() ? nullptr : std::get_if<std::int64_t>(&id->second);
            if (!value) {
                ++skipped;
                continue;
            }
            ids.insert(static_cast<std::uint64_t>(*value));
        }
        if (skipped)
            CRKLog::Instance().LogFormat(RKLOG_LEVEL_WARNING, L"CVQSearchEngine::SearchAll: %u hits of the index of kind %d carry no item id",
                                         static_cast<unsigned>(skipped), static_cast<int>(entry.kind));
    }
    if (damaged)
        return CVQErrorGlobal::Store(CVQError(RKIdx::IDX_E_DAMAGED,
                                              L"A search index of the catalogue is damaged: repair the catalogue."));
    return answered ? S_OK : last;
}

// S_FALSE, with ids empty, stands for an index that is not open or was never written.
HRESULT CVQSearchEngine::CollectItemIDs(const GUID&, std::int32_t kind, std::vector<std::uint64_t>& ids)
{
    ids.clear();
    SEntry* entry = Find(kind);
    if (!entry)
        return S_FALSE;
    // The documents still queued in a writer are part of the index too.
    HRESULT hr = CloseWriters();
    if (FAILED(hr))
        return hr;
    hr = entry->searcher->CollectItemIDs(ids);
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_FALSE : hr;
}

// An absent or never written index gives S_OK here, not S_FALSE as elsewhere: S_FALSE already
// means that some documents are in the older form and a rebuild is worthwhile, and an index
// without documents has none of those.
HRESULT CVQSearchEngine::CheckDocumentFormat(const GUID&, std::int32_t kind)
{
    SEntry* entry = Find(kind);
    if (!entry)
        return S_OK;
    // Documents still queued in a writer are part of the index too.
    HRESULT hr = CloseWriters();
    if (FAILED(hr))
        return hr;
    hr = entry->searcher->CheckDocumentFormat();
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_OK : hr;
}

std::size_t CVQSearchEngine::GetIdCacheDocumentsRead(std::int32_t kind)
{
    const SEntry* entry = Find(kind);
    return entry ? entry->searcher->GetIdCacheDocumentsRead() : 0;
}

// False for a kind that is not open; true for an open index that has no checksum record to ask.
bool CVQSearchEngine::IsIndexTrusted(const GUID&, std::int32_t kind)
{
    const SEntry* entry = Find(kind);
    return entry && (!entry->sums || entry->sums->IsTrusted());
}

namespace {

// The index's checksum record from info's storages; E_FAIL for an index without one.
HRESULT LoadStoredSums(const RKIdx::SIndexOpenInfo& info, RKIdx::CIndexFileSumsPtr& sums)
{
    sums = std::make_shared<RKIdx::CIndexFileSums>(info.storage, info.sumsStorage, info.sumsName);
    const HRESULT hr = sums->Load();
    if (FAILED(hr))
        return hr;
    // A load can succeed without yielding usable sums, so this is asked separately; without it an
    // index with no checksums would pass as checked.
    if (!sums->IsTrusted())
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The search index carries no checksums: it is read through "
                                                      L"before it is trusted."));
    return S_OK;
}

} // namespace

// Works on the storages in info with a temporary searcher and no engine, so the index need not be
// open here. The converter is required because the ids are obtained through it. Detach runs after
// a failed Attach too. S_FALSE stands for an index never written.
HRESULT CVQSearchEngine::CheckStoredIndex(const RKIdx::SIndexOpenInfo& info, std::vector<std::uint64_t>& ids,
                                          const std::atomic<bool>* stop)
{
    ids.clear();
    if (!info.storage || !info.sumsStorage || !info.converter)
        return E_INVALIDARG;
    RKIdx::CIndexFileSumsPtr sums;
    HRESULT hr = LoadStoredSums(info, sums);
    if (FAILED(hr))
        return hr;
    RKIdx::CIdxSearcherLuceneImpl searcher;
    hr = searcher.Attach(info.storage, info.converter, sums);
    if (SUCCEEDED(hr))
        hr = searcher.CollectItemIDs(ids, stop);
    searcher.Detach();
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_FALSE : hr;
}

// Stops at opening the library's searcher, which compares the files with their checksums first,
// and reads no ids; hence the converter is not required. The stop flag is looked at once, before
// the searcher is attached.
HRESULT CVQSearchEngine::CheckStoredIndexFiles(const RKIdx::SIndexOpenInfo& info, const std::atomic<bool>* stop)
{
    if (!info.storage || !info.sumsStorage)
        return E_INVALIDARG;
    RKIdx::CIndexFileSumsPtr sums;
    HRESULT hr = LoadStoredSums(info, sums);
    if (FAILED(hr))
        return hr;
    if (stop && *stop)
        return E_ABORT;
    RKIdx::CIdxSearcherLuceneImpl searcher;
    hr = searcher.Attach(info.storage, info.converter, sums);
    if (SUCCEEDED(hr))
        hr = searcher.OpenSearcher();
    searcher.Detach();
    return hr == RKIdx::IDX_E_NO_SEGMENTS ? S_FALSE : hr;
}

// False past the last field, so a caller can count up from 0 until it fails. Null may be passed
// for each output that is not wanted.
bool CVQSearchEngine::GetSearchField(std::size_t index, std::wstring* displayName, std::wstring* aliases,
                                     std::wstring* fieldName) const
{
    if (index >= m_fields.size())
        return false;
    if (displayName)
        *displayName = m_fields[index].displayName;
    if (aliases)
        *aliases = m_fields[index].aliases;
    if (fieldName)
        *fieldName = m_fields[index].fieldName;
    return true;
}

// Compares whole aliases without regard to case: "Descr" gives SDADesc, "desc" gives nothing. When
// nothing matches, field is left unchanged.
bool CVQSearchEngine::ResolveFieldAlias(const std::wstring& alias, std::wstring& field)
{
    std::vector<std::wstring> tokens;
    for (const SSearchField& record : m_fields) {
        TokenizeToVector(record.aliases, L",; ", tokens);
        for (const std::wstring& token : tokens) {
            if (!token.empty() && CompareNoCase(token, alias) == 0) {
                field = record.fieldName;
                return true;
            }
        }
    }
    return false;
}

// Takes the internal field name exactly, case included, not an alias: "SDAAls" matches, "filename"
// does not until ResolveFieldAlias has turned it into the field name.
bool CVQSearchEngine::IsPrefixField(const std::wstring& field)
{
    return field == kPrefixField;
}

// Replaces the file's extension, or adds one if there is none. A dot counts only after the last
// slash of either kind: "data/my.cat" gives "data/my.vqidx", while "data.old/my" keeps its
// folder's dot and gives "data.old/my.vqidx".
std::wstring GetIndexStoragePath(const std::wstring& catalogPath)
{
    const std::size_t slash = catalogPath.find_last_of(L"/\\");
    const std::size_t dot = catalogPath.find_last_of(L'.');
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (hasExtension ? catalogPath.substr(0, dot) : catalogPath) + L".vqidx";
}
