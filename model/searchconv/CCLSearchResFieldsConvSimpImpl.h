#pragma once
// A converter for a few named fields (a module's own key field, such as "ID_ISNOTE").
// Names compare case-sensitively; the first field of a name or id wins.

#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <vector>

namespace RKIdx {

class CCLSearchResFieldsConvSimpImpl : public CCLSearchResFieldsConvI {
public:
    void AddField(const std::wstring& name, std::int32_t id, std::uint32_t valueType);

    // Empty: the converter belongs to no schema.
    std::wstring GetSchemaName() const override { return {}; }
    // kSearchFieldUnknown for an unknown name. Integer fields take decimal digits only:
    // a negative number gives E_FAIL, any other text that is no number (empty, letters,
    // too large) E_INVALIDARG, so a damaged index entry never reads as item 0. A value
    // type other than integer gives E_FAIL.
    HRESULT FieldFromText(const std::wstring& name, const std::wstring& text, std::int32_t& id,
                          RKGenSearch::Value& value) override;
    // kSearchFieldUnknown for an unknown id; the value's display text otherwise.
    HRESULT FieldToText(std::int32_t id, const RKGenSearch::Value& value, std::wstring& name,
                        std::wstring& text) override;

private:
    struct SField {
        std::wstring name;
        std::int32_t id = 0;
        std::uint32_t valueType = 0;
    };
    std::vector<SField> m_fields;
};

} // namespace RKIdx
