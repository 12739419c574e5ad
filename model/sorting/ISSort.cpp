/*
 * Sorts items by attribute, by text or by a comparer. SortISColByAttr picks text or numeric keys
 * from the registered type; both build records of key and item, which SortByKeys passes to
 * itemsort::GroupedSort before collecting the items in their new order. GetISSortOrderByField
 * sorts pointers with their input indexes instead and returns the indexes, using stored keys when
 * the comparer gives one for each row and Compare otherwise.
 */
#include "model/sorting/ISSort.h"

#include "model/attributes/ISAttributes.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/collections/internal/GroupedSort.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISColHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/text/VQStrHelpers.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr const wchar_t* kAliasAttr = L"SDAAls";

// Keeps the key beside its item, so that it is worked out once per item and not again in each
// comparison.
template <typename TKey>
struct SKeyRecord {
    TKey key;
    CVQISPtr item;
};

// Moves the items out of the records, so a caller must not use the records afterwards.
template <typename TKey>
CVQISColExPtr SortByKeys(std::vector<SKeyRecord<TKey>>& records, bool ascending)
{
    auto itemOf = [](const SKeyRecord<TKey>& r) -> const CVQISPtr& { return r.item; };
    if (ascending)
        itemsort::GroupedSort(records, itemOf, [](const auto& a, const auto& b) { return a.key < b.key; });
    else
        itemsort::GroupedSort(records, itemOf, [](const auto& a, const auto& b) { return b.key < a.key; });
    auto result = std::make_shared<CVQISColEx>();
    result->Reserve(records.size());
    for (SKeyRecord<TKey>& r : records)
        result->Add(std::move(r.item));
    return result;
}

// The value of the item's attribute when it exists, is not null and has the type; else 0.
template <typename TAttr>
typename TAttr::ValueType NumericKey(const CVQISPtr& item, const std::wstring& name)
{
    CVQISAttributePtr attr;
    if (!item->GetAttribute(name, attr) || !attr || attr->IsNull() || attr->GetType() != TAttr::kTypeCode)
        return 0;
    // A matching type code does not prove the class, so an attribute of another class also gives
    // 0.
    auto typed = std::dynamic_pointer_cast<TAttr>(attr);
    return typed ? typed->GetValue() : 0;
}

template <typename TAttr>
CVQISColExPtr SortByNumber(const CVQISCol& collection, const std::wstring& name, bool ascending)
{
    std::vector<SKeyRecord<typename TAttr::ValueType>> records;
    records.reserve(collection.GetCount());
    for (const CVQISPtr& item : collection)
        records.push_back({NumericKey<TAttr>(item, name), item});
    return SortByKeys(records, ascending);
}

std::wstring TextKey(const CVQISPtr& item, const std::wstring& name)
{
    if (name == kAliasAttr)
        return GetISDisplayName(item);
    std::wstring text;
    // The result is not needed: an item without the attribute keeps an empty key and comes ahead
    // of those with text in its group when ascending.
    FindISStringAttr(item, name, text);
    return text;
}

template <typename T>
int OrderSortValues(const T& a, const T& b)
{
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

// A plain less-than finds NaN equal to both 1 and 2 although 1 is below 2, which is no consistent
// order. Here (NaN, 5) gives 1, (5, NaN) gives -1 and two NaNs give 0.
int OrderSortNumbers(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return OrderSortValues(a, b);
}

} // namespace

int CompareSortKeys(const SISFieldSortKey& a, const SISFieldSortKey& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    // Besides ordering different kinds, this makes sure that both variants hold the same
    // alternative, so no std::get below can throw.
    if (a.value.index() != b.value.index())
        return a.value.index() < b.value.index() ? -1 : 1;
    switch (a.value.index()) {
    case RKAV_UINT64: return OrderSortValues(std::get<RKAV_UINT64>(a.value), std::get<RKAV_UINT64>(b.value));
    case RKAV_UINT8: return OrderSortValues(std::get<RKAV_UINT8>(a.value), std::get<RKAV_UINT8>(b.value));
    case RKAV_UINT16: return OrderSortValues(std::get<RKAV_UINT16>(a.value), std::get<RKAV_UINT16>(b.value));
    case RKAV_UINT32: return OrderSortValues(std::get<RKAV_UINT32>(a.value), std::get<RKAV_UINT32>(b.value));
    case RKAV_DOUBLE: return OrderSortNumbers(std::get<RKAV_DOUBLE>(a.value), std::get<RKAV_DOUBLE>(b.value));
    case RKAV_TIME: return OrderSortValues(std::get<RKAV_TIME>(a.value), std::get<RKAV_TIME>(b.value));
    case RKAV_TEXT: return OrderSortValues(std::get<RKAV_TEXT>(a.value), std::get<RKAV_TEXT>(b.value));
    case RKAV_FLAG: return OrderSortValues(std::get<RKAV_FLAG>(a.value), std::get<RKAV_FLAG>(b.value));
    // Kinds without a case above have no comparison of their own: two such keys of the same rank
    // are equal.
    default: return 0;
    }
}

// A comparer that does not override this sends GetISSortOrderByField to Compare at the first row.
bool CVQISFieldCompareI::ReadSortKey(const CVQISPtr&, SISFieldSortKey&) { return false; }

bool SortISColByAttr(const CVQISCol& collection, const std::wstring& attrName, bool ascending,
                     CVQISColExPtr& result)
{
    if (collection.IsEmpty()) {
        result = std::make_shared<CVQISColEx>();
        return true;
    }
    SAttrInfo info;
    if (!GetAttrInfoRegistry().GetAttrInfo(attrName, &info))
        return false;
    // The registered type decides, not the attribute found on an item. With a key registered as
    // ISATTR_WORD, an item carrying a UInt64 of 7 under that name sorts as 0. ISATTR_DWORD and
    // ISATTR_DOUBLE have no case and are left unsorted.
    switch (info.dwType) {
    case ISATTR_STRING:
        SortISColByText(result, collection, attrName, false, ascending);
        break;
    case ISATTR_DATE:
        result = SortByNumber<CVQISAttrDate>(collection, attrName, ascending);
        break;
    case ISATTR_WORD:
        result = SortByNumber<CVQISAttrWord>(collection, attrName, ascending);
        break;
    case ISATTR_UINT64:
        result = SortByNumber<CVQISAttrUInt64>(collection, attrName, ascending);
        break;
    default:
        result = CreateISColExFromCol(collection);
        break;
    }
    return true;
}

CVQISColExPtr& SortISColByText(CVQISColExPtr& result, const CVQISCol& collection, const std::wstring& attrName,
                               bool caseSensitive, bool ascending)
{
    std::vector<SKeyRecord<std::wstring>> records;
    records.reserve(collection.GetCount());
    for (const CVQISPtr& item : collection) {
        std::wstring key = TextKey(item, attrName);
        if (!caseSensitive) {
            // Folds the copy that TextKey returned, so the item keeps its text and the sort can
            // compare the keys directly.
            for (wchar_t& c : key)
                c = FoldCase(c);
        }
        records.push_back({std::move(key), item});
    }
    result = SortByKeys(records, ascending);
    return result;
}

bool GetISSortOrderByField(const std::vector<CVQISPtr>& rows, CVQISFieldCompareI& comparer, bool ascending,
                           std::vector<int>& order)
{
    order.clear();
    if (rows.empty())
        return true;
    struct SRow {
        // Points into rows, which therefore has to stay unchanged until the sort is done.
        const CVQISPtr* item;
        // The input position serves twice: it is the result, and it finds the row's entry in keys,
        // which stays in input order while the records move.
        int index;
    };
    std::vector<SRow> records;
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        records.push_back({&rows[i], static_cast<int>(i)});
    auto itemOf = [](const SRow& r) -> const CVQISPtr& { return *r.item; };

    // Each item read once when the comparer has keys; else every comparison reads both.
    std::vector<SISFieldSortKey> keys(rows.size());
    bool keyed = true;
    // One refusal ends the reading and drops the keys for all rows, because mixing keys with
    // Compare in one sort could give contradictory answers.
    for (std::size_t i = 0; keyed && i < rows.size(); ++i)
        keyed = comparer.ReadSortKey(rows[i], keys[i]);
    if (keyed) {
        auto keyOrder = [&](const SRow& a, const SRow& b) {
            return CompareSortKeys(keys[static_cast<std::size_t>(a.index)], keys[static_cast<std::size_t>(b.index)]);
        };
        if (ascending)
            itemsort::GroupedSort(records, itemOf, [&](const SRow& a, const SRow& b) { return keyOrder(a, b) < 0; });
        else
            itemsort::GroupedSort(records, itemOf, [&](const SRow& a, const SRow& b) { return keyOrder(a, b) > 0; });
    } else {
        keys.clear();
        if (ascending)
            itemsort::GroupedSort(records, itemOf,
                                  [&](const SRow& a, const SRow& b) { return comparer.Compare(*a.item, *b.item) < 0; });
        else
            itemsort::GroupedSort(records, itemOf,
                                  [&](const SRow& a, const SRow& b) { return comparer.Compare(*a.item, *b.item) > 0; });
    }
    order.reserve(records.size());
    // For example, rows with the values 30, 10 and 20 in one group give 1, 2, 0 when ascending.
    for (const SRow& r : records)
        order.push_back(r.index);
    return true;
}
