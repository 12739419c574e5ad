#pragma once
// The item converter: the stored "IS_ID" becomes result field 1 (the 64-bit item id), and
// result field 1 is written back as the term "IS_ID" by which an item's document is deleted.

#include "fulltext/search/CCLSearchResCachedFieldI.h"
#include "model/searchconv/CCLSearchResFieldsConvI.h"

namespace RKIdx {

inline constexpr const wchar_t* kFieldItemID = L"IS_ID";
inline constexpr const wchar_t* kFieldCategories = L"IS_CTG";

// Term kind 1 of a delete: the item id (the result field id of the item id).
constexpr std::int32_t TERM_KIND_ITEM_ID = RKGenSearch::kFieldItemID;

class CCLSearchResFieldsConvISImpl : public CCLSearchResFieldsConvI, public CCLSearchResCachedFieldI {
public:
    std::wstring GetSchemaName() const override { return L"SEARCH_RES_SCHEMA_QUILLBROOK"; }
    // "IS_ID" only: a non-negative decimal number (a bad one gives its parse error's code).
    HRESULT FieldFromText(const std::wstring& name, const std::wstring& text, std::int32_t& id,
                          RKGenSearch::Value& value) override;
    // Field 1 with a 64-bit value only: "IS_ID" and the value's digits read as unsigned.
    HRESULT FieldToText(std::int32_t id, const RKGenSearch::Value& value, std::wstring& name,
                        std::wstring& text) override;
    bool GetOnlyResultField(std::wstring& field) override
    {
        field = kFieldItemID;
        return true;
    }
};

} // namespace RKIdx
