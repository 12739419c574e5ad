/*
 * Sorts items by an attribute or by a display field, with GroupedSort keeping virtual folders and
 * storage containers ahead of the rest in both directions. The attribute sorts read one key per
 * item into records, sort those and build a new collection from them; the registry's type for the
 * attribute decides whether the key is a number or a text. The field sort has no keys: it asks the
 * comparer at each comparison and gives back row indexes instead of a collection.
 */
#include "model/collections/ISSort.h"

#include "model/attributes/ISAttributes.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/collections/internal/GroupedSort.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISColHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/text/VQStrHelpers.h"

#include <cstdint>
#include <utility>

namespace {

constexpr const wchar_t* kAliasAttr = L"SDAAls";

template <typename TKey>
struct SKeyRecord {
    TKey key;
    CVQISPtr item;
};

// Descending swaps the operands instead of negating the result. A negated "less" would be true for
// equal keys, and SafeSort, which takes the right-hand record whenever less is true, would then
// turn ties around.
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
    // Items that fall back to 0 stand among those whose value really is 0. The type code is
    // checked before the cast, so a value of another type is not converted.
    if (!item->GetAttribute(name, attr) || !attr || attr->IsNull() || attr->GetType() != TAttr::kTypeCode)
        return 0;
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
    // The alias column sorts by the display name, not by the attribute's own text.
    if (name == kAliasAttr)
        return GetISDisplayName(item);
    std::wstring text;
    FindISStringAttr(item, name, text);
    return text;
}

} // namespace

bool SortISColByAttr(const CVQISCol& collection, const std::wstring& attrName, bool ascending,
                     CVQISColExPtr& result)
{
    // Answered before the registry is asked, so an empty collection succeeds even for an unknown
    // attribute name.
    if (collection.IsEmpty()) {
        result = std::make_shared<CVQISColEx>();
        return true;
    }
    SAttrInfo info;
    // An unknown attribute leaves result untouched.
    if (!GetAttrInfoRegistry().GetAttrInfo(attrName, &info))
        return false;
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
        // A type without a key here still answers true, with a collection made from the input
        // without sorting by the attribute.
        result = CreateISColExFromCol(collection);
        break;
    }
    return true;
}

// The result is assigned only after the collection has been read to its end, so result may be the
// very pointer that owns the collection.
CVQISColExPtr& SortISColByText(CVQISColExPtr& result, const CVQISCol& collection, const std::wstring& attrName,
                               bool caseSensitive, bool ascending)
{
    std::vector<SKeyRecord<std::wstring>> records;
    records.reserve(collection.GetCount());
    for (const CVQISPtr& item : collection) {
        std::wstring key = TextKey(item, attrName);
        // Folded once per key, so the sort can compare plain strings. The order is that of the
        // character codes, not of a locale: case-sensitive, "Zoo" comes before "apple" because Z
        // (90) is below a (97).
        if (!caseSensitive) {
            for (wchar_t& c : key)
                c = FoldCase(c);
        }
        records.push_back({std::move(key), item});
    }
    result = SortByKeys(records, ascending);
    return result;
}

// order[k] becomes the index in rows of the row that belongs at place k: if row 2 comes first,
// then row 0, then row 1, order is {2, 0, 1}. The rows themselves are not moved.
bool GetISSortOrderByField(const std::vector<CVQISPtr>& rows, CVQISFieldCompareI& comparer, bool ascending,
                           std::vector<int>& order)
{
    order.clear();
    if (rows.empty())
        return true;
    // Points into rows, so the comparer must not change that vector during the sort.
    struct SRow {
        const CVQISPtr* item;
        int index;
    };
    std::vector<SRow> records;
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        records.push_back({&rows[i], static_cast<int>(i)});
    auto itemOf = [](const SRow& r) -> const CVQISPtr& { return *r.item; };
    // A comparer's 0 is false in both directions, so rows it calls equal are not swapped by the
    // merge.
    if (ascending)
        itemsort::GroupedSort(records, itemOf,
                              [&](const SRow& a, const SRow& b) { return comparer.Compare(*a.item, *b.item) < 0; });
    else
        itemsort::GroupedSort(records, itemOf,
                              [&](const SRow& a, const SRow& b) { return comparer.Compare(*a.item, *b.item) > 0; });
    order.reserve(records.size());
    for (const SRow& r : records)
        order.push_back(r.index);
    return true;
}
