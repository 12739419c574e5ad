#pragma once
// The item converter: the stored "IS_ID" becomes result field 1 (the 64-bit item id), and
// term kind 1 is the item id's term.

#include "fulltext/search/CCLSearchResFieldsConvI.h"

namespace RKIdx {

inline constexpr const wchar_t* kFieldItemID = L"IS_ID";
inline constexpr const wchar_t* kFieldCategories = L"IS_CTG";

class CCLSearchResFieldsConvISImpl : public CCLSearchResFieldsConvI {
public:
    std::wstring GetSchemaName() override { return L"SEARCH_RES_SCHEMA_QUILLBROOK"; }
    HRESULT ConvertField(const std::wstring& field, const std::wstring& storedText, std::int32_t& resultId,
                         RKGenSearch::Value& value) override;
    HRESULT MakeTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key, std::wstring& field,
                     std::wstring& text) override;
    bool GetOnlyResultField(std::wstring& field) override
    {
        field = kFieldItemID;
        return true;
    }
};

} // namespace RKIdx
