#pragma once
// One catalogue item as an index document: its indexable attributes (attribute flag 2:
// analysed text; flag 4: one lower-cased term; flag 8 or neither: left out), its id
// ("IS_ID") and its categories ("IS_CTG", the ids separated by spaces).

#include "fulltext/engine/CDocReaderI.h"
#include "model/item/CVQISI.h"

#include <memory>
#include <string>
#include <vector>

namespace RKIdx {

// Attribute index flags.
enum : std::uint32_t {
    ATTR_INDEX_TEXT = 2,
    ATTR_INDEX_TERM = 4,
    ATTR_INDEX_NEVER = 8,
};

// The fields of an item's document: its indexable attributes in the item's order, then
// "IS_ID" and "IS_CTG". Items whose indexable attributes are the same (names, types and
// flags, in the same order) share one list.
struct SItemFieldList {
    std::vector<SDocFieldInfo> fields;
    std::size_t attrCount = 0;
};
using SItemFieldListPtr = std::shared_ptr<const SItemFieldList>;

// The field list of the attribute descriptions, made once per layout: the last few lists
// made on the calling thread are kept and handed out again to items of the same layout.
SItemFieldListPtr GetItemFieldList(const std::vector<SAttrInfo>& infos);

class CDocReaderISImpl : public CDocReaderI {
public:
    // categoryIds: the item's categories, read once by the caller (any order).
    CDocReaderISImpl(CVQISPtr item, std::vector<std::uint64_t> categoryIds);

    // The attribute fields, "IS_ID" when any other field is there, "IS_CTG" with categories.
    std::size_t GetFieldCount() override;
    const SDocFieldInfo* GetFieldInfo(std::size_t index) override;
    HRESULT GetFieldValue(std::size_t index, VARIANT& value) override;

private:
    CVQISPtr m_item;
    std::vector<std::uint64_t> m_categories; // ascending
    SItemFieldListPtr m_fields;
};

// The category ids as stored in "IS_CTG": ascending decimal ids separated by single spaces.
std::wstring MakeCategoriesText(std::vector<std::uint64_t> ids);

} // namespace RKIdx
