#pragma once
// A chain of converters asked in order: the first success answers. When none succeeds,
// the last failure other than kSearchFieldUnknown, else kSearchFieldUnknown.

#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <vector>

namespace RKIdx {

inline constexpr const wchar_t* kItemSearchSchema = L"SEARCH_RES_SCHEMA_QUILLBROOK";

class CCLSearchResFieldsConvCompImpl : public CCLSearchResFieldsConvI {
public:
    // The index of the new entry.
    std::size_t AddConverter(const CCLSearchResFieldsConvPtr& converter);

    std::wstring GetSchemaName() const override { return kItemSearchSchema; }
    HRESULT FieldFromText(const std::wstring& name, const std::wstring& text, std::int32_t& id,
                          RKGenSearch::Value& value) override;
    HRESULT FieldToText(std::int32_t id, const RKGenSearch::Value& value, std::wstring& name,
                        std::wstring& text) override;

private:
    template <typename Call>
    HRESULT AskInTurn(Call&& call);

    std::vector<CCLSearchResFieldsConvPtr> m_converters;
};

} // namespace RKIdx
