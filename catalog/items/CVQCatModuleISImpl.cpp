/*
 * Serves a catalogue's items as shared objects, with a cache between the callers and the rows of
 * the data source. GetIS looks in the cache and reads the row only on a miss; SetISDirty marks the
 * cached item, whose row is written on eviction or by Flush. Deletions wait in m_pendingDeleted
 * until Flush hands them to the data source, so IsDeleted asks both places. While a savepoint is
 * open, edits are noted, and a rollback uses the notes to refill the objects callers still hold
 * and to announce the reversal. Attach creates the cache and must come before reads and edits.
 */
#include "catalog/items/CVQCatModuleISImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/items/CISCacheBase.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQIDBufSerializer.h"
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "model/attributes/ISAttrFactory.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/collections/ISDriverLookups.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/vfolders/ISVirtualItems.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <span>
#include <unordered_set>

namespace {

// {A25A66E7-9D26-46F7-8D13-2B3ABFD332C1}: the items module's older interface id.
constexpr GUID kIIDCatModuleISOld =
    qbwin::MakeGuid(0xA25A66E7, 0x9D26, 0x46F7, {0x8D, 0x13, 0x2B, 0x3A, 0xBF, 0xD3, 0x32, 0xC1});

constexpr std::uint32_t kScanDataProviderCode = 0x41534441; // "ADSA"
constexpr const wchar_t* kScanDataProvider = L"SDAProvider";
constexpr const wchar_t* kVirtualFolderDriver = L"DrvVD";
constexpr const wchar_t* kWebLinkDriver = L"DrvWLnk";

void FireChanged(const std::vector<CISChangedEvt::SChange>& changes, const std::shared_ptr<CVQCatModuleISI>& module)
{
    CISChangedEvt event(changes, module);
    CVQEvent<CISChangedEvt>::Fire(event);
}

// What the catalogue says about an item deleted in this session.
CVQError DeletedItemError(ULONGLONG id)
{
    return CVQError(E_FAIL, L"Item " + std::to_wstring(id) + L" was deleted from the catalogue.");
}

// A new item's scan date: now, where its scan data has a date of that name. Stored as the
// date's bytes, without an attribute object (every item of a scan or an import gets one).
void StampScanDate(CVQISImplEx& item)
{
    static const std::wstring kScanDate = L"SDAScanDate";
    SAttrInfo info;
    if (!item.GetAttrInfo(kScanDate, info) || info.dwType != ISATTR_DATE)
        return;
    // The value is widened to 64 bits before its bytes are taken, so 8 bytes are stored whatever
    // the width of time_t.
    const std::int64_t now = std::time(nullptr);
    VQVerify(item.PutAttributeBytes(kScanDate, reinterpret_cast<const std::uint8_t*>(&now), sizeof now));
}

// For callers that need the concrete class behind the interface. The conversion is verified, so
// the result is not checked again at the call sites.
CVQISImplExPtr ToImpl(const CVQISPtr& item)
{
    CVQISImplExPtr impl;
    VQVerify(AsISImplEx(item, impl));
    return impl;
}

} // namespace

// The data source must not be null: IsDeleted, GetRootIS and others use it without a check of
// their own, even before Attach.
CVQCatModuleISImpl::CVQCatModuleISImpl(std::shared_ptr<CISDSRKDBImpl> dataSource)
    : CCatModuleBase(GUID_CM_ISBase, kVerISBase), m_dataSource(std::move(dataSource))
{
    VQVerifyNotNull(m_dataSource);
    m_rootIds.reserve(17);
}

// The cache goes without writing: pending changes are written only by Flush or eviction.
CVQCatModuleISImpl::~CVQCatModuleISImpl() = default;

// Both the current and the older interface id are answered with the same interface, so a caller
// that asks by the older id gets this module too.
bool CVQCatModuleISImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CVQCatModuleISI>(iid, {IID_CVQCatModuleISI, kIIDCatModuleISOld}, out);
}

// A second call while attached changes nothing and returns S_OK. m_attached is set last, so an
// attach that throws half-way leaves CheckAttached refusing the module.
HRESULT CVQCatModuleISImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    if (m_attached)
        return S_OK;
    try {
        // The cache belongs to the module, so its write callback holds the module weakly; a shared
        // pointer here would be a cycle that keeps both alive for good.
        std::weak_ptr<CVQCatModuleISImpl> self = weak_from_this();
        m_cache = std::make_unique<CISCacheBase>(kCacheCapacity, [self](const CVQISImplExPtr& item, DWORD bits) {
            auto module = self.lock();
            VQVerifyNotNull(module);
            module->WriteIS(item, bits);
        });
        m_idGen = m_dataSource->GetISIDGenerator();
        VQVerifyNotNull(m_idGen);
        m_catalog = catalog;
        // A plain pointer beside the weak one, for the quick look in CheckWritable. It may be
        // followed only after m_catalog is known not to have expired.
        m_catalogSeen = catalog.lock().get();
        m_modified = false;
        m_attached = true;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModuleISImpl::CheckAttached() const
{
    if (!m_attached)
        throw CVQError(E_UNEXPECTED, L"The items module is not attached to a catalogue.");
}

// The cache's write callback. A failed store becomes an exception, so whatever made the cache
// write, such as Flush, does not go on as if the row had been saved.
void CVQCatModuleISImpl::WriteIS(const CVQISImplExPtr& item, DWORD bits)
{
    VQVerifyNotNull(item);
    ThrowIfFailed(m_dataSource->StoreIS(*item, bits));
}

// Moves everything pending into the file's transaction and starts over with an empty cache. An
// exception on the way leaves m_pendingDeleted and m_modified as they were, so the module still
// counts as modified and the ids still count as deleted.
void CVQCatModuleISImpl::Flush()
{
    CheckAttached();
    // The ids enter the data source's queue before m_pendingDeleted is cleared, so there is no
    // moment at which IsDeleted forgets one of them.
    for (ULONGLONG id : m_pendingDeleted)
        m_dataSource->DeleteIS(id);
    // Writing must come before emptying, as the dirty items are to be found in the cache only.
    m_cache->WriteDirty();
    m_cache->RemoveAll();
    m_pendingDeleted.clear();
    m_modified = false; // all of it is in the file's transaction now
}

void CVQCatModuleISImpl::DumpStatistics(const CatStatWriter& writer)
{
    if (!writer)
        return;
    CISCacheBase::SStats stats;
    if (m_cache)
        stats = m_cache->GetStats();
    else
        stats.maxEntries = kCacheCapacity - 1;
    // The cache's maxEntries is one less than the limit reported. With maxEntries 99 the limit is
    // 100: a count of 100 is still within it, and 101 prints the overflow line. Without a cache,
    // maxEntries is set to the capacity less one, so the report then shows the capacity itself.
    const std::size_t limit = stats.maxEntries + 1;
    writer(L"\nStatistics IS module cache:\n");
    writer(L"IS count: " + std::to_wstring(stats.count) + L"\n");
    writer(L"IS limit: " + std::to_wstring(limit) + L"\n");
    writer(L"Hits count: " + std::to_wstring(stats.hits) + L"\n");
    writer(L"Miss count: " + std::to_wstring(stats.misses) + L"\n");
    if (limit < stats.count)
        writer(L"Cache is overflowed!\n");
    writer(L"End of IS module cache stats.\n\n");
}

// Throws the catalogue's own refusal when it is read-only. A catalogue that is already gone
// refuses nothing, and expired() is tested first because m_catalogSeen would then point to a
// destroyed object.
void CVQCatModuleISImpl::CheckWritable() const
{
    // Asked for every value an item is given: the catalogue works on one thread, so a look
    // at whether it is still there stands for holding it while its flag is read.
    if (m_catalog.expired() || !m_catalogSeen->IsReadOnly())
        return;
    const auto catalog = m_catalog.lock();
    if (catalog)
        ThrowIfFailed(catalog->RefuseIfReadOnly());
}

// Every check comes before the first change of state, so a refused change leaves no note, no dirty
// mark and m_modified untouched. It reports refusal by throwing, so callers need a handler.
void CVQCatModuleISImpl::SetISDirty(ULONGLONG id, UINT changes)
{
    // A change of a read-only catalogue could never be saved: it is refused, not kept until
    // the save fails.
    CheckWritable();
    // A change of an item deleted meanwhile (a window still showing it) would never be
    // written: it is refused in the same words as reading the item.
    if (IsDeleted(id))
        throw DeletedItemError(id);
    m_modified = true;
    Note(id, changes);
    if (!m_cache)
        return;
    // False only when no object of the id is in memory: then no change waits to be written.
    m_cache->MarkDirty(id, changes);
}

// Gives a new item an empty scan-data group. Without a registered provider of that code the item
// simply gets none, and StampScanDate then finds no date to fill.
void CVQCatModuleISImpl::AddNewItemGroups(CVQISImplEx& item)
{
    if (CVQAttrInfoProviderI* provider = GetAttrInfoProvidersMap().FindByCode(kScanDataProviderCode))
        item.AddAttrGroup(CVQAttrGroupBlockImpl::CreateEmpty(*provider));
}

// The new item lives in the cache only, marked so that a later write stores it; no row exists yet
// and it has no place in the tree until AttachIS. Any CVQError is reported as E_FAIL, with the
// details left in the global error.
HRESULT CVQCatModuleISImpl::CreateIS(std::shared_ptr<CVQISI>& item)
{
    try {
        CheckAttached();
        CheckWritable();
        // The loop runs from the innermost savepoint outwards and stops at the first that already
        // has an id, as those around it then have one too. With an outer firstMade of 40 and an
        // inner one of 0, new id 57 is set in the inner and the outer keeps 40. Later tests of id
        // >= firstMade rely on ids that only grow.
        const ULONGLONG id = m_idGen->NextID();
        // Made inside every open savepoint that made none before it.
        for (auto open = m_savepoints.rbegin(); open != m_savepoints.rend() && open->firstMade == 0; ++open)
            open->firstMade = id;
        auto made = std::make_shared<CVQISImplEx>();
        made->SetID(id);
        made->SetModule(Self());
        AddNewItemGroups(*made);
        made->SetISFlags(kFlagsNew);
        m_modified = true;
        const HRESULT hr = m_cache->Add(id, made, kMarksNew);
        if (FAILED(hr))
            return hr;
        try {
            StampScanDate(*made);
        } catch (const CVQError&) {
            // No scan-data group: the item has no scan date.
        }
        item = std::move(made);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}

// Fills the object in place from its row, so it serves a fresh object in LoadIS and one that
// callers already hold in ReadHeldItemsAgain. The flags are set last: a read that fails on the way
// does not mark the item loaded.
HRESULT CVQCatModuleISImpl::ReadIS(CVQISImplEx& item)
{
    const ULONGLONG id = item.GetID();
    HRESULT hr = m_dataSource->LoadIS(item, CISDSRKDBImpl::kColsLoad);
    if (FAILED(hr))
        return hr;
    ULONGLONG parent = 0;
    hr = m_dataSource->GetISParentID(id, parent);
    if (FAILED(hr))
        return hr;
    // The data source answers 1 instead of S_OK for a row without a parent. That is a success too,
    // and becomes parent id 0.
    item.SetParentID(hr == S_OK ? parent : 0);
    CVQIDBufSerializer children;
    hr = m_dataSource->ReadISChildren(id, children);
    if (FAILED(hr))
        return hr;
    item.SetChildIDs(children.TakeIDs());
    item.SetFlags(kFlagsLoaded);
    return S_OK;
}

// Reads the row into a new object and caches it with no dirty bits, since it matches the file. The
// caller's pointer is set only when both the read and the caching succeed.
HRESULT CVQCatModuleISImpl::LoadIS(ULONGLONG id, CVQISImplExPtr& item)
{
    auto loaded = std::make_shared<CVQISImplEx>();
    loaded->SetID(id);
    loaded->SetModule(Self());
    HRESULT hr = ReadIS(*loaded);
    if (FAILED(hr))
        return hr;
    hr = m_cache->Add(id, loaded, 0);
    if (FAILED(hr))
        return hr;
    item = std::move(loaded);
    return S_OK;
}

// Remembers how long the lists of deleted objects and notes are now, so that a rollback knows
// which entries came later. The 0 says that no item has been made inside yet.
void CVQCatModuleISImpl::OnSavepointBegun()
{
    m_dataSource->OnSavepointBegun();
    m_savepoints.push_back({m_deletedObjects.size(), m_notes.size(), 0});
}

// The data source goes first: on a rollback it drops the ids queued inside the savepoint, and only
// then does IsDeleted let GetIS read those items again for the announcements.
void CVQCatModuleISImpl::OnSavepointEnded(bool kept)
{
    m_dataSource->OnSavepointEnded(kept);
    if (m_savepoints.empty())
        return;
    const SSavepoint ended = m_savepoints.back();
    m_savepoints.pop_back();
    if (kept) {
        // Its work stands once no savepoint can take it back; until then the one around it
        // takes back the work of both.
        if (m_savepoints.empty()) {
            m_deletedObjects.clear();
            m_notes.clear();
        }
        return;
    }
    // Only what was deleted inside this savepoint comes back. If 2 objects were listed when it
    // began and 5 are now, entries 2 to 4 are tried, and those that nobody holds any more are
    // skipped, as there is no object to refill.
    const std::size_t before = std::min(ended.deleted, m_deletedObjects.size());
    std::vector<CVQISImplExPtr> restored;
    for (std::size_t i = before; i < m_deletedObjects.size(); ++i)
        if (CVQISImplExPtr item = m_deletedObjects[i].lock())
            restored.push_back(std::move(item));
    m_deletedObjects.resize(before);
    // A root entry made inside it is gone with its row.
    m_rootIds.clear();
    if (m_attached && m_dataSource->IsAttached())
        AnnounceTakenBack(ended.notes, ended.firstMade, ReadHeldItemsAgain(restored));
    // The notes are cut only after the announcement, which reads them from ended.notes onwards.
    // Notes older than that belong to the savepoint around this one and stay.
    m_notes.resize(std::min(ended.notes, m_notes.size()));
}

// Refills the very objects that callers hold, so their pointers stay good and show the state after
// the rollback. Returns the ids whose rows could not be read, which the caller announces as
// deleted.
std::vector<ULONGLONG> CVQCatModuleISImpl::ReadHeldItemsAgain(const std::vector<CVQISImplExPtr>& restored)
{
    // The flush before the rollback emptied the cache: what callers hold is all there is.
    std::vector<CVQISImplExPtr> items = m_cache->GetHeldItems();
    items.insert(items.end(), restored.begin(), restored.end());
    // A row that is gone is no failure of the rollback's caller: its own error stays the last.
    const CVQError last = CVQErrorGlobal::Snapshot();
    std::vector<ULONGLONG> gone;
    for (const CVQISImplExPtr& item : items) {
        if (SUCCEEDED(ReadIS(*item))) {
            // Objects brought back from a deletion were taken out of the cache by DeleteIS, so the
            // cache has to be told of them again.
            m_cache->RememberHeld(item);
            continue;
        }
        // Made inside the savepoint: never stored as far as the file knows.
        m_cache->Remove(item->GetID());
        item->SetFlags(item->GetFlags() & ~(CVQISI::kFlagStored | CISDSRKDBImpl::kColID));
        gone.push_back(item->GetID());
    }
    CVQErrorGlobal::Store(last);
    return gone;
}

// Records an edit for AnnounceTakenBack; without an open savepoint nothing can be taken back, so
// nothing is kept. Additions and deletions are noted even for items made inside. With firstMade
// 50, a change of item 52 is skipped but its addition is kept, because listeners who were told of
// it must hear that it is gone.
void CVQCatModuleISImpl::Note(ULONGLONG id, UINT what)
{
    if (m_savepoints.empty())
        return;
    // A change of an item made inside the savepoint goes with the item.
    const ULONGLONG firstMade = m_savepoints.back().firstMade;
    if ((what & (kNoteAdded | kNoteDeleted)) == 0 && firstMade != 0 && id >= firstMade)
        return;
    // An item's values are set one after the other: noted once.
    if (!m_notes.empty() && m_notes.back().id == id && m_notes.back().what == what)
        return;
    m_notes.push_back({id, what});
}

// Tells listeners the net effect of the rollback, as deletions, then additions, then changes. Ids
// in gone are announced as deleted even if no note names them.
void CVQCatModuleISImpl::AnnounceTakenBack(std::size_t notesBegin, ULONGLONG firstMade, std::vector<ULONGLONG> gone)
{
    const auto madeInside = [firstMade](ULONGLONG id) { return firstMade != 0 && id >= firstMade; };
    // Whether an item was in the tree when the savepoint began and when it was taken back
    // follows from the oldest and the newest of its additions and deletions.
    struct SInTree {
        UINT oldest;
        UINT newest;
    };
    std::unordered_map<ULONGLONG, SInTree> inTree;
    std::vector<ULONGLONG> attachedOrDeleted; // newest first
    std::vector<CISChangedEvt::SChange> changes; // newest first, each once
    std::set<std::pair<ULONGLONG, UINT>> changed;
    for (std::size_t i = m_notes.size(); i > notesBegin;) {
        const SNote& note = m_notes[--i];
        if (note.what & (kNoteAdded | kNoteDeleted)) {
            // Notes are read from the newest back, so the first one met for an id sets both ends
            // and each older one overwrites oldest. Attached and then deleted inside gives oldest
            // added, newest deleted: the item was absent before and is absent now, so nothing is
            // told.
            const auto [at, fresh] = inTree.try_emplace(note.id, SInTree{note.what, note.what});
            if (fresh)
                attachedOrDeleted.push_back(note.id);
            else
                at->second.oldest = note.what;
        } else if (!madeInside(note.id) && changed.emplace(note.id, note.what).second) {
            changes.push_back({note.id, note.what});
        }
    }
    // Holds each id that is already announced as a whole. Starting it with gone keeps an
    // unreadable item from being listed as deleted twice.
    std::unordered_set<ULONGLONG> told(gone.begin(), gone.end());
    std::vector<ULONGLONG> added;
    for (ULONGLONG id : attachedOrDeleted) {
        const SInTree& state = inTree.at(id);
        // Only added at both ends means that listeners believe in an item that has vanished; only
        // deleted at both ends means that they miss one that is back. Mixed ends cancel out.
        if (state.oldest == kNoteAdded && state.newest == kNoteAdded && told.insert(id).second)
            gone.push_back(id);
        else if (state.oldest == kNoteDeleted && state.newest == kNoteDeleted && !madeInside(id) &&
                 told.insert(id).second)
            added.push_back(id);
    }
    // An item added or deleted is told as a whole.
    std::erase_if(changes, [&](const CISChangedEvt::SChange& change) { return told.count(change.id) != 0; });
    auto self = Self();
    if (!gone.empty()) {
        CISDeletedEvt event{gone, self, true};
        CVQEvent<CISDeletedEvt>::Fire(event);
    }
    // An item that cannot be read is no failure of the rollback's caller.
    const CVQError last = CVQErrorGlobal::Snapshot();
    for (ULONGLONG id : added) {
        CVQISPtr item;
        if (SUCCEEDED(GetIS(id, item))) {
            CISAddedEvt event{item, self};
            CVQEvent<CISAddedEvt>::Fire(event);
        }
    }
    CVQErrorGlobal::Store(last);
    if (!changes.empty())
        FireChanged(changes, self);
}

// The deletion test must come before any look-up: a deleted item's row stays in the file until the
// data source detaches, so a plain load would bring the item back.
HRESULT CVQCatModuleISImpl::GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item)
{
    try {
        CheckAttached();
        if (IsDeleted(id))
            return CVQErrorGlobal::Store(DeletedItemError(id));
        CVQISImplExPtr found;
        if (!m_cache->Lookup(id, found)) {
            const HRESULT hr = LoadIS(id, found);
            if (FAILED(hr))
                return hr;
        }
        item = std::move(found);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Answers position by position: drivers[i] and found[i] belong to ids[i]. A deleted item or an
// unreadable row leaves found false while the call still succeeds. Cached items answer for
// themselves, as they may hold changes that are not yet in their rows.
HRESULT CVQCatModuleISImpl::GetISDrivers(const std::vector<ULONGLONG>& ids, std::vector<std::vector<CVQISPDPtr>>& drivers,
                                         std::vector<bool>& found)
{
    drivers.assign(ids.size(), {});
    found.assign(ids.size(), false);
    try {
        CheckAttached();
        std::vector<ULONGLONG> stored;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (IsDeleted(ids[i]))
                continue;
            CVQISImplExPtr cached;
            if (m_cache->GetEntry(ids[i], &cached, nullptr) && cached) {
                drivers[i] = cached->GetISPDs();
                found[i] = true;
            } else {
                stored.push_back(ids[i]);
            }
        }
        if (stored.empty())
            return S_OK;
        std::map<ULONGLONG, std::vector<CVQISPDPtr>> read;
        const HRESULT hr = m_dataSource->ReadISDrivers(stored, read);
        if (FAILED(hr))
            return hr;
        // Goes by position and not by the map, so repeated ids are all served. For ids 4, 9, 4
        // with 9 cached, the one entry read for 4 fills positions 0 and 2.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (found[i])
                continue;
            const auto it = read.find(ids[i]);
            if (it != read.end()) {
                drivers[i] = it->second;
                found[i] = true;
            }
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Success with parentId 0 means that the item has no parent. A cached item is asked first, because
// a move may not have reached its row yet.
HRESULT CVQCatModuleISImpl::GetISParentID(ULONGLONG id, ULONGLONG& parentId)
{
    try {
        CheckAttached();
        if (IsDeleted(id))
            return E_FAIL;
        CVQISImplExPtr cached;
        if (m_cache->GetEntry(id, &cached, nullptr)) {
            parentId = cached->GetParentID();
            return S_OK;
        }
        ULONGLONG parent = 0;
        const HRESULT hr = m_dataSource->GetISParentID(id, parent);
        if (FAILED(hr))
            return hr;
        parentId = hr == S_OK ? parent : 0;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// The id of each kind is looked up once and then kept in m_rootIds. A failed look-up is not kept,
// so a root created later is found. OnSavepointEnded empties the map on a rollback, since the
// entry may have gone with its row.
HRESULT CVQCatModuleISImpl::GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item)
{
    auto it = m_rootIds.find(kind);
    if (it == m_rootIds.end()) {
        ULONGLONG id = 0;
        const HRESULT hr = m_dataSource->GetRootEntry(kind, nullptr, &id);
        if (FAILED(hr))
            return hr;
        it = m_rootIds.emplace(kind, id).first;
    }
    return GetIS(it->second, item);
}

HRESULT CVQCatModuleISImpl::GetRootEntry(UINT kind, SRootTexts* texts, ULONGLONG* rootId)
{
    return m_dataSource->GetRootEntry(kind, texts, rootId);
}

// Makes a virtual folder and enters it as the root of its kind. A root has no parent to be
// attached to, so it does not pass through AttachIS and is flagged stored here. The id is
// remembered only once the entry has been added.
HRESULT CVQCatModuleISImpl::CreateRootIS(UINT rootKind, const SRootTexts& texts, const std::wstring& name,
                                         int iconIndex, ULONGLONG* id)
{
    try {
        CVQISPtr root;
        const HRESULT hr = CreateVirtualFolderIS(name, static_cast<WORD>(iconIndex), Self(), root);
        if (FAILED(hr))
            return hr;
        CVQISImplExPtr impl = ToImpl(root);
        impl->SetISFlags(CVQISI::kFlagStored);
        ThrowIfFailed(m_dataSource->AddRootEntry(rootKind, texts, impl->GetID()));
        m_rootIds[rootKind] = impl->GetID();
        if (id)
            *id = impl->GetID();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Puts an item, with whatever already hangs below it, into the tree. S_FALSE means that the parent
// refused it, and then nothing is noted or announced. The subtree is flagged stored before the
// events, so listeners see it as part of the catalogue.
HRESULT CVQCatModuleISImpl::AttachIS(const std::shared_ptr<CVQISI>& parent, const std::shared_ptr<CVQISI>& item)
{
    try {
        CheckAttached();
        CheckWritable();
        VQVerifyNotNull(parent);
        VQVerifyNotNull(item);
        if (!parent->AddChild(item))
            return S_FALSE;
        const ULONGLONG id = item->GetID();
        Note(id, kNoteAdded);
        MarkCachedSubtreesStored({&id, 1});
        auto self = Self();
        FireChanged({{parent->GetID(), kDirtyChildren}}, self);
        CISAddedEvt added{item, self};
        CVQEvent<CISAddedEvt>::Fire(added);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Attaches in order and stops at the first refusal or error. If the third of five items is
// refused, attached is 2, the result is S_FALSE, and the first two stay attached and are
// announced. One walk over the cache marks all subtrees, and the parent's change is fired once
// instead of once per item.
HRESULT CVQCatModuleISImpl::AttachISs(const std::shared_ptr<CVQISI>& parent,
                                      const std::vector<std::shared_ptr<CVQISI>>& items, std::size_t& attached)
{
    attached = 0;
    std::vector<ULONGLONG> tops;
    HRESULT result = S_OK;
    try {
        CheckAttached();
        CheckWritable();
        VQVerifyNotNull(parent);
        tops.reserve(items.size());
        for (const std::shared_ptr<CVQISI>& item : items) {
            VQVerifyNotNull(item);
            if (!parent->AddChild(item)) {
                result = S_FALSE;
                break;
            }
            tops.push_back(item->GetID());
            Note(item->GetID(), kNoteAdded);
            ++attached;
        }
    } catch (const CVQError& e) {
        result = CVQErrorGlobal::Store(e);
    }
    // The result of the loop, good or bad, is carried past the announcements and returned after
    // them, unless announcing itself fails.
    if (tops.empty())
        return result;
    // What was attached is part of the tree, told as such, whatever stopped the rest.
    try {
        MarkCachedSubtreesStored(tops);
        auto self = Self();
        FireChanged({{parent->GetID(), kDirtyChildren}}, self);
        for (std::size_t i = 0; i < attached; ++i) {
            CISAddedEvt added{items[i], self};
            CVQEvent<CISAddedEvt>::Fire(added);
        }
        return result;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Flags the cached items that are a top or lie below one. With top 10, item 11 below it and 12
// below 11, the walk from 12 passes 11 and stops at 10, which is known to be inside; 12 and 11 are
// both remembered, so the turn of 11 ends at once.
void CVQCatModuleISImpl::MarkCachedSubtreesStored(std::span<const ULONGLONG> tops)
{
    // Only items in memory lack the flag: one written out of the cache reads back as
    // stored. So the cached items are walked up to the top instead of walking the
    // subtree down, which read every evicted member of a large new subtree back from
    // the file.
    const std::vector<CVQISImplExPtr> cached = m_cache->GetItems(CVQISI::kFlagStored);
    if (cached.empty())
        return;
    // Whether an id lies below a top, for every id met so far. An id of the walk under
    // way reads as outside until the walk ends, so a cycle of a damaged file ends there.
    std::unordered_map<ULONGLONG, bool> inside;
    inside.reserve(2 * cached.size() + tops.size() + 1);
    for (ULONGLONG top : tops)
        inside.emplace(top, true);
    // Id 0 stands for no parent, so a walk that runs out at the top of the tree ends here as
    // outside.
    inside.emplace(0, false);
    std::vector<ULONGLONG> chain;
    for (const CVQISImplExPtr& entry : cached) {
        chain.clear();
        bool below = false;
        ULONGLONG parent = entry->GetParentID();
        for (ULONGLONG id = entry->GetID();;) {
            const auto [known, fresh] = inside.try_emplace(id, false);
            if (!fresh) {
                below = known->second;
                break;
            }
            chain.push_back(id);
            // The first id of the walk is the entry itself, whose parent is already in hand; only
            // its ancestors need a look-up, in the cache and then in the file.
            if (id != entry->GetID()) {
                CVQISImplExPtr item;
                if (m_cache->GetEntry(id, &item, nullptr))
                    parent = item->GetParentID();
                // A row that cannot be read: outside.
                else if (m_pendingDeleted.count(id) || m_dataSource->GetISParentID(id, parent) != S_OK)
                    break;
            }
            id = parent;
        }
        // Everything on the way shares the answer of the id where the walk ended, so no later walk
        // has to climb the same stretch again.
        for (ULONGLONG id : chain)
            inside[id] = below;
        if (below)
            entry->SetISFlags(CVQISI::kFlagStored);
    }
}

// S_FALSE means that nothing moved: either the item has no parent, as with a root, or the new
// parent refused it. The old parent is loaded before the first change, so a failure to read it
// leaves the tree alone.
HRESULT CVQCatModuleISImpl::MoveIS(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& newParent)
{
    try {
        CheckAttached();
        CheckWritable();
        VQVerifyNotNull(item);
        VQVerifyNotNull(newParent);
        // A move into the item's own subtree would cut the subtree off the tree and make its
        // child lists a cycle.
        if (IsISAncestorOrSelf(item, newParent))
            return CVQErrorGlobal::Store(CVQError(E_INVALIDARG, L"An item cannot be moved into itself."));
        // Read before AddChild, since the removal and the event for the old parent still need it
        // afterwards.
        const ULONGLONG oldParentId = item->GetParentID();
        if (oldParentId == 0)
            return S_FALSE;
        CVQISPtr oldParent;
        ThrowIfFailed(GetIS(oldParentId, oldParent));
        // The new parent takes the item first: one that refuses leaves the tree as it was.
        if (!newParent->AddChild(item))
            return S_FALSE;
        oldParent->RemoveChild(item->GetID());
        auto self = Self();
        FireChanged({{oldParentId, kDirtyChildren}}, self);
        FireChanged({{newParent->GetID(), kDirtyChildren}}, self);
        FireChanged({{item->GetID(), kDirtyMoved}}, self);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// With continueOnError a deleted item's list is still read, which works while its row is in the
// file. The output is changed only on success.
HRESULT CVQCatModuleISImpl::GetChildIDs(ULONGLONG id, bool continueOnError, std::vector<ULONGLONG>& children)
{
    try {
        CheckAttached();
        if (IsDeleted(id) && !continueOnError)
            return E_FAIL;
        CVQISImplExPtr cached;
        if (m_cache->GetEntry(id, &cached, nullptr)) {
            children = cached->GetChildIDs();
            return S_OK;
        }
        CVQIDBufSerializer list;
        const HRESULT hr = m_dataSource->ReadISChildren(id, list);
        if (FAILED(hr))
            return hr;
        children = list.TakeIDs();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Lists the subtree level by level: for 1 with children 2 and 3, and 4 below 2, the result is 1,
// 2, 3, 4, so an item comes after its parent. With continueOnError a damaged part is left out and
// S_FALSE tells that the list is incomplete; otherwise the first failure ends the call.
HRESULT CVQCatModuleISImpl::CollectISSubtree(ULONGLONG id, bool includeSelf, bool continueOnError,
                                             std::vector<ULONGLONG>& ids)
{
    ids.clear();
    try {
        CheckAttached();
        // A damaged file may hold child lists that form a cycle: every id is taken once.
        std::unordered_set<ULONGLONG> seen;
        seen.insert(id);
        if (includeSelf)
            ids.push_back(id);
        bool failed = false;
        HRESULT firstFailure = S_OK;
        std::vector<ULONGLONG> children;
        // Appends the children of one item to ids. False means stop; a failure that may be passed
        // over is only remembered for the final result. The children buffer is shared by all
        // calls, so its content is copied out before the next one.
        auto expand = [&](ULONGLONG parent) -> bool {
            HRESULT hr = GetChildIDs(parent, continueOnError, children);
            if (FAILED(hr)) {
                failed = true;
                if (firstFailure == S_OK)
                    firstFailure = hr;
                return continueOnError;
            }
            for (ULONGLONG child : children) {
                if (!seen.insert(child).second) {
                    failed = true;
                    if (firstFailure == S_OK)
                        firstFailure = CVQErrorGlobal::Store(
                            CVQError(E_FAIL, L"The child lists of item " + std::to_wstring(parent) +
                                                 L" and its ancestors form a cycle."));
                    if (!continueOnError)
                        return false;
                    continue;
                }
                ids.push_back(child);
            }
            return true;
        };
        if (!expand(id))
            return firstFailure;
        // The list is its own work queue: items appended by expand are reached by the same loop.
        // It goes by index because appending may move the vector's storage. With includeSelf,
        // entry 0 is the start item, expanded just above, so the loop begins at 1.
        for (std::size_t i = includeSelf ? 1 : 0; i < ids.size(); ++i)
            if (!expand(ids[i]))
                return firstFailure;
        return failed ? S_FALSE : S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Takes whole subtrees out of the catalogue, in memory only: the ids wait in m_pendingDeleted for
// the next Flush.
HRESULT CVQCatModuleISImpl::DeleteIS(const std::vector<ULONGLONG>& ids)
{
    try {
        CheckAttached();
        CheckWritable();
        std::vector<ULONGLONG> rootList;
        ThrowIfFailed(m_dataSource->GetRootISIDs(rootList));
        const std::set<ULONGLONG> roots(rootList.begin(), rootList.end());
        // Everything is checked and gathered before anything changes: a list that names a
        // root or an item that cannot be read deletes nothing.
        struct STarget {
            ULONGLONG id;
            ULONGLONG parent;
        };
        std::vector<STarget> targets;
        std::vector<ULONGLONG> deleted;
        // Keeps the list free of repeats when the ids overlap. For 5 and its child 8, the subtree
        // of 5 already brings in 8, so the second target adds nothing to the list.
        std::unordered_set<ULONGLONG> deletedSet;
        for (ULONGLONG id : ids) {
            if (roots.count(id))
                return CVQErrorGlobal::Store(
                    CVQError(E_FAIL, L"Item " + std::to_wstring(id) + L" is a root of the catalogue; it cannot be deleted."));
            ULONGLONG parent = 0;
            ThrowIfFailed(GetISParentID(id, parent));
            std::vector<ULONGLONG> subtree;
            ThrowIfFailed(CollectISSubtree(id, true, false, subtree));
            targets.push_back({id, parent});
            for (ULONGLONG member : subtree)
                if (deletedSet.insert(member).second)
                    deleted.push_back(member);
        }
        // Only a parent that survives needs its child list edited; one that is deleted too goes
        // with its list.
        for (const STarget& target : targets) {
            if (target.parent == 0 || deletedSet.count(target.parent))
                continue;
            CVQISPtr parent;
            ThrowIfFailed(GetIS(target.parent, parent));
            parent->RemoveChild(target.id);
        }
        for (const STarget& target : targets)
            Note(target.id, kNoteDeleted);
        auto self = Self();
        CISDeletedEvt deletedEvt{deleted, self};
        // Fired before the items leave the cache and count as deleted, so a listener can still
        // read them with GetIS while it handles the event.
        CVQEvent<CISDeletedEvt>::Fire(deletedEvt);
        for (ULONGLONG id : deleted) {
            CVQISImplExPtr cached;
            if (m_cache->GetEntry(id, &cached, nullptr))
                cached->SetFlags(cached->GetFlags() & ~CVQISI::kFlagStored);
            if (!m_pendingDeleted.insert(id).second)
                continue;
            CVQISImplExPtr object = m_cache->Take(id);
            // An open savepoint may take the deletion back, and the object with it.
            if (object && !m_savepoints.empty())
                m_deletedObjects.push_back(object);
        }
        // A set, so a parent that loses several children is told of once. Parents not in memory,
        // or not yet part of the stored tree, are passed over.
        std::set<ULONGLONG> parents;
        for (const STarget& target : targets) {
            CVQISImplExPtr cached;
            if (target.parent && !deletedSet.count(target.parent) && m_cache->GetEntry(target.parent, &cached, nullptr) &&
                (cached->GetFlags() & CVQISI::kFlagStored))
                parents.insert(target.parent);
        }
        if (!parents.empty()) {
            std::vector<CISChangedEvt::SChange> changes;
            for (ULONGLONG parent : parents)
                changes.push_back({parent, kDirtyChildren});
            FireChanged(changes, self);
        }
        m_modified = true;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// A yes or no for the item alone, whatever the target: roots and items of a read-only catalogue
// stay put. An error while looking also counts as no.
bool CVQCatModuleISImpl::CanMoveIS(const std::shared_ptr<CVQISI>& item)
{
    try {
        if (!item || IsStoredRootIS(item))
            return false;
        if (const auto catalog = m_catalog.lock(); catalog && catalog->IsReadOnly())
            return false;
        return HasISInfoOrigin(item) || ItemHasDriver(item, kVirtualFolderDriver) ||
               ItemHasDriver(item, kWebLinkDriver);
    } catch (const CVQError&) {
        return false;
    }
}

// The target must be a virtual folder under the same kind of root, and neither the item itself nor
// anything below it. MoveIS repeats only the last of these tests, so callers have to ask here for
// the others.
bool CVQCatModuleISImpl::CanMoveISTo(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& target)
{
    try {
        if (!item || !target || !ItemHasDriver(target, kVirtualFolderDriver))
            return false;
        UINT itemKind = 0, targetKind = 0;
        if (FAILED(GetISRootKind(item->GetID(), *this, itemKind)) ||
            FAILED(GetISRootKind(target->GetID(), *this, targetKind)) || itemKind != targetKind)
            return false;
        return !IsISAncestorOrSelf(item, target);
    } catch (const CVQError&) {
        return false;
    }
}

// Drops all attribute groups except the scan-data one, in which four attributes are set to null
// and the rest, such as the scan date, stay.
HRESULT CVQCatModuleISImpl::ResetISAttrs(const std::shared_ptr<CVQISI>& item)
{
    try {
        CheckWritable();
        CVQISImplExPtr impl = ToImpl(item);
        CVQAttrGroupPtr kept;
        for (std::size_t i = 0; i < impl->GetAttrGroupCount(); ++i) {
            CVQAttrGroupPtr group = impl->GetAttrGroupAt(i);
            if (group->GetProviderName() == kScanDataProvider) {
                // The shared pointer keeps the group alive through ClearAttrGroups, so it can be
                // changed and added back.
                kept = group;
                break;
            }
        }
        impl->ClearAttrGroups();
        if (kept) {
            for (const wchar_t* name : {L"SDAAls", L"SDADesc", L"SDACtg", L"SDACRC"}) {
                SAttrInfo info;
                if (!kept->GetAttrInfo(name, info))
                    continue;
                // The null value is created with the type the group reports for that name; names
                // the group does not know are skipped and not added.
                CVQISAttributePtr attr = CreateISAttribute(name, info.dwType);
                attr->SetNull(true);
                kept->StoreAttribute(attr);
            }
            impl->AddAttrGroup(kept);
        }
        SetISDirty(impl->GetID(), kDirtyAttrs);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// The number comes from the data source alone: items that wait in the cache and ids in
// m_pendingDeleted are not taken into account.
HRESULT CVQCatModuleISImpl::GetISCount(DWORD& count)
{
    try {
        CheckAttached();
        std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl> access;
        const HRESULT hr = m_dataSource->CreateLowLevelAccess(access);
        return FAILED(hr) ? hr : access->GetRecordCount(count);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Null once the catalogue is gone, as the module holds it only weakly.
std::shared_ptr<CVQCatModuleISCtgI> CVQCatModuleISImpl::GetCategoriesModule() const
{
    auto catalog = m_catalog.lock();
    return catalog ? catalog->GetCategoriesModule() : nullptr;
}

// An id moves from the first place to the second at Flush, and its row may still be in the file in
// either case. Asking only one of them would let a deleted item be read again.
bool CVQCatModuleISImpl::IsDeleted(ULONGLONG id) const
{
    return m_pendingDeleted.count(id) != 0 || m_dataSource->IsDeleteQueued(id);
}

// Forgets both the cached object and a pending deletion of the id, without queuing anything for
// the data source. An id that Flush has already handed over still counts as deleted afterwards.
void CVQCatModuleISImpl::DropFromMemory(ULONGLONG id)
{
    CheckAttached();
    m_cache->Remove(id);
    m_pendingDeleted.erase(id);
}
