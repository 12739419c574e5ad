/*
 * Keeps list rows in two layers: m_records holds the keys and their cached data, m_sortIndex tells
 * which record each display row shows. Requests for items, icons, overlays and texts go from the
 * row through the index to the record, and LoadItem fills it on demand. SetItems builds both
 * layers and sorts them; a sort replaces only the index, while a removal compacts the records and
 * renumbers the index. The index must therefore hold each record number exactly once. Cell texts
 * also need LoadColumns to have run, as without columns they are empty.
 */
#include "views/list/rows/CISListDataAccessBaseImpl.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "model/sorting/ISSort.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/item/CVQCatModuleISI.h"
#include "views/list/images/ISOverlays.h"

#include <algorithm>
#include <unordered_map>

namespace QBUI {

namespace {

// GetCellText returns a reference, so its empty answer needs a string that outlives the call.
const std::wstring& EmptyText()
{
    static const std::wstring empty;
    return empty;
}

} // namespace

CISListDataAccessBaseImpl::CISListDataAccessBaseImpl(SISListDataEnv env) : m_env(std::move(env))
{
    VQVerifyNotNull(m_env.catalog);
    CreateISOverlayManager(m_small.GetImageList(), m_smallOverlays);
    CreateISOverlayManager(m_large.GetImageList(), m_largeOverlays);
}

CISListDataAccessBaseImpl::~CISListDataAccessBaseImpl() = default;

const CVQISPropDispInfoStorage& CISListDataAccessBaseImpl::Fields() const
{
    if (m_env.fields)
        return *m_env.fields;
    const auto& storage = GetCoreTables().GetDispInfoStorage();
    VQVerifyNotNull(storage);
    return *storage;
}

void CISListDataAccessBaseImpl::LoadColumns()
{
    m_columns.clear();
    m_columnOf.clear();
    for (const auto& [id, info] : Fields().GetFields()) {
        // A field without a text generator gets no column, yet the rows can still be sorted by it,
        // since SortRows asks only for a comparer.
        if (id < 0 || !info.textGen)
            continue;
        // The table grows to the highest id seen, with -1 in the gaps: ids 1 and then 4 give {-1,
        // 0, -1, -1, 1}.
        if (static_cast<std::size_t>(id) >= m_columnOf.size())
            m_columnOf.resize(static_cast<std::size_t>(id) + 1, -1);
        m_columnOf[static_cast<std::size_t>(id)] = static_cast<int>(m_columns.size());
        m_columns.push_back({id, info.textGen});
    }
    // Texts cached under the former column numbers no longer match them.
    for (SRecord& record : m_records) {
        record.texts.reset();
        record.cellCount = static_cast<std::uint32_t>(m_columns.size());
    }
    m_columnsLoaded = true;
}

int CISListDataAccessBaseImpl::ColumnOf(int columnId) const
{
    if (columnId < 0 || static_cast<std::size_t>(columnId) >= m_columnOf.size())
        return -1;
    return m_columnOf[static_cast<std::size_t>(columnId)];
}

CISListDataAccessBaseImpl::SRecord& CISListDataAccessBaseImpl::RecordAt(unsigned row)
{
    if (row >= m_sortIndex.size())
        throw CVQError(E_INVALIDARG, L"The list has no such row.");
    return m_records[m_sortIndex[row]];
}

const CVQISPtr& CISListDataAccessBaseImpl::LoadItem(SRecord& record)
{
    if (record.item || record.unreadable)
        return record.item;
    try {
        std::shared_ptr<CVQCatModuleISI> module;
        VQVerify(m_env.catalog->GetISModule(record.key, module) && module);
        CVQISPtr item;
        ThrowIfFailed(module->GetIS(static_cast<ULONGLONG>(record.key.id), item));
        VQVerifyNotNull(item);
        // Stored only after the checks have passed, so a failed load leaves the record without an
        // item.
        record.item = std::move(item);
    } catch (const CVQError&) {
        record.unreadable = true;
    }
    return record.item;
}

CVQISPtr CISListDataAccessBaseImpl::GetItem(unsigned row) { return LoadItem(RecordAt(row)); }

bool CISListDataAccessBaseImpl::GetItemKey(unsigned row, SISKey& key) const
{
    if (row >= m_sortIndex.size())
        return false;
    key = m_records[m_sortIndex[row]].key;
    return true;
}

void CISListDataAccessBaseImpl::ResetRow(unsigned row) { RecordAt(row).Reset(); }

// A linear search by display position. The number returned is good only until the next sort,
// removal or new set of rows.
int CISListDataAccessBaseImpl::FindRow(const SISKey& key) const
{
    for (std::size_t p = 0; p < m_sortIndex.size(); ++p) {
        if (m_records[m_sortIndex[p]].key == key)
            return static_cast<int>(p);
    }
    return -1;
}

int CISListDataAccessBaseImpl::GetImageIndex(unsigned row, int size)
{
    // Looked up before the size is tested, so a row that does not exist throws for an unsupported
    // size too.
    SRecord& record = RecordAt(row);
    if (size != CVQISImgLstHolder::kSmall && size != CVQISImgLstHolder::kLarge)
        return 0;
    const CVQISPtr& item = LoadItem(record);
    if (!item)
        return 0;
    return (size == CVQISImgLstHolder::kSmall ? m_small : m_large).GetIconIndex(item);
}

int CISListDataAccessBaseImpl::GetOverlayIndex(unsigned row)
{
    SRecord& record = RecordAt(row);
    // One number is kept per row and the small list's manager supplies it, whatever size is drawn.
    // It is stored in eight bits, with negative values meaning not asked yet. An item that cannot
    // be loaded stores 0, which stays until the row is reset.
    if (record.overlay < 0) {
        const CVQISPtr& item = LoadItem(record);
        record.overlay = static_cast<std::int8_t>(item && m_smallOverlays ? m_smallOverlays->GetOverlayIndex(item) : 0);
    }
    return record.overlay;
}

CIndexedImageList& CISListDataAccessBaseImpl::GetImageList(int size)
{
    return size == CVQISImgLstHolder::kSmall ? m_small.GetImageList() : m_large.GetImageList();
}

const CISOverlayManager* CISListDataAccessBaseImpl::GetOverlayManager(int size) const
{
    return size == CVQISImgLstHolder::kSmall ? m_smallOverlays.get() : m_largeOverlays.get();
}

const std::wstring& CISListDataAccessBaseImpl::GetCellText(unsigned row, int columnId)
{
    const int column = ColumnOf(columnId);
    if (column < 0)
        return EmptyText();
    SRecord& record = RecordAt(row);
    const CVQISPtr& item = LoadItem(record);
    if (!item)
        return EmptyText();
    try {
        // The slot array is made at the first text request, so rows never shown do not pay for
        // one.
        if (!record.texts || record.cellCount != m_columns.size()) {
            record.cellCount = static_cast<std::uint32_t>(m_columns.size());
            record.texts = std::make_unique<std::unique_ptr<std::wstring>[]>(record.cellCount);
        }
        std::unique_ptr<std::wstring>& slot = record.texts[static_cast<std::size_t>(column)];
        // If the generator throws a CVQError the slot stays null: this call answers with the empty
        // text and the next one formats again.
        if (!slot)
            slot = std::make_unique<std::wstring>(m_columns[static_cast<std::size_t>(column)].generator->GetText(item));
        return *slot;
    } catch (const CVQError&) {
        return EmptyText();
    }
}

void CISListDataAccessBaseImpl::Sort(int columnId, bool ascending)
{
    // Stored before sorting, so the choice holds even when the sort fails, and the next SetItems
    // uses it.
    m_sortColumn = columnId;
    m_ascending = ascending;
    SortRows(columnId);
}

// Needs the item of every record, so the first sort after SetItems loads them all, apart from
// those already tried.
void CISListDataAccessBaseImpl::SortRows(int columnId)
{
    if (m_records.empty())
        return;
    try {
        const SVQISPropDispInfo* field = nullptr;
        VQVerify(Fields().Find(columnId, field) && field && field->comparer);
        std::vector<CVQISPtr> items;
        std::vector<std::uint32_t> loaded;
        std::vector<std::uint32_t> missing;
        items.reserve(m_records.size());
        loaded.reserve(m_records.size());
        for (std::uint32_t i = 0; i < m_records.size(); ++i) {
            if (const CVQISPtr& item = LoadItem(m_records[i])) {
                items.push_back(item);
                loaded.push_back(i);
            } else {
                missing.push_back(i);
            }
        }
        std::vector<int> order;
        GetISSortOrderByField(items, *field->comparer, m_ascending, order);
        VQVerify(order.size() == items.size());
        std::vector<std::uint32_t> sortIndex;
        sortIndex.reserve(m_records.size());
        // The order holds positions in items, not record numbers, and loaded translates them. With
        // four records of which 1 is unreadable, loaded is {0, 2, 3}; an order of {2, 0, 1} gives
        // {3, 0, 2}, and the missing record makes it {3, 0, 2, 1}.
        for (int i : order)
            sortIndex.push_back(loaded.at(static_cast<std::size_t>(i)));
        sortIndex.insert(sortIndex.end(), missing.begin(), missing.end());
        // Replaced only once complete, so an error on the way leaves the old index whole.
        m_sortIndex = std::move(sortIndex);
    } catch (const CVQError&) {
        // The rows keep their former order.
    }
}

bool CISListDataAccessBaseImpl::GetSort(int& columnId, bool& ascending) const
{
    columnId = m_sortColumn;
    ascending = m_ascending;
    return m_sortColumn != -1;
}

void CISListDataAccessBaseImpl::SetItems(const SISKeyArray& keys)
{
    m_records.clear();
    m_records.resize(keys.size());
    m_sortIndex.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        m_records[i].key = keys[i];
        m_records[i].cellCount = static_cast<std::uint32_t>(m_columns.size());
        // Starts as the order given, which is what remains if the sort below fails.
        m_sortIndex[i] = static_cast<std::uint32_t>(i);
    }
    // Without a chosen sort the rows go by name; the choice stays unmade.
    SortRows(m_sortColumn == -1 ? 1 : m_sortColumn);
    m_small.ClearItemIcons();
    m_large.ClearItemIcons();
    if (m_env.navigation && (!m_leadsNavigation || m_leadsNavigation()))
        m_env.navigation->SetISList(keys);
}

void CISListDataAccessBaseImpl::RemoveItems(const SISKeyArray& keys)
{
    if (keys.empty() || m_records.empty())
        return;
    // One pass whatever the number of keys: the first row of each key goes.
    std::unordered_map<SISKey, std::size_t, SISKeyHash> pending;
    // Counted, so a key given twice removes its first two rows.
    for (const SISKey& key : keys)
        ++pending[key];
    std::vector<bool> removed(m_records.size(), false);
    bool any = false;
    // Walks the index and not the records, so the first row of a key is the first one displayed.
    for (std::uint32_t record : m_sortIndex) {
        auto it = pending.find(m_records[record].key);
        if (it == pending.end() || it->second == 0)
            continue;
        --it->second;
        removed[record] = true;
        any = true;
    }
    // Comes before the early return, so it also covers keys that have no row here.
    for (const SISKey& key : keys) {
        m_small.ForgetItemIcon(key);
        m_large.ForgetItemIcon(key);
    }
    if (!any)
        return;
    // Maps old record numbers to new ones. If record 1 of four goes, renumber is {0, 1, 1, 2} and
    // an index of {3, 1, 0, 2} becomes {2, 0, 1}. The entry of a removed record is meaningless and
    // is skipped below.
    std::vector<std::uint32_t> renumber(m_records.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        renumber[i] = static_cast<std::uint32_t>(kept);
        if (!removed[i]) {
            // kept never exceeds i, so a move only fills a place already vacated.
            if (kept != i)
                m_records[kept] = std::move(m_records[i]);
            ++kept;
        }
    }
    m_records.resize(kept);
    std::vector<std::uint32_t> sortIndex;
    sortIndex.reserve(kept);
    for (std::uint32_t record : m_sortIndex) {
        if (!removed[record])
            sortIndex.push_back(renumber[record]);
    }
    // The remaining rows keep their relative order, so no new sort is needed.
    m_sortIndex = std::move(sortIndex);
}

} // namespace QBUI
