#pragma once
// Converts the fields of full-text index documents (name and text) to the typed fields of
// search results (id and value) and back. A module's search chains converters.

#include "core/query/CResultI.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RKIdx {

// The converter knows no field of that name or id.
inline constexpr HRESULT kSearchFieldUnknown = static_cast<HRESULT>(0x808C0065);
// The value type of integer fields (item ids): the code of an unsigned 64-bit VARIANT.
inline constexpr std::uint32_t kSearchFieldTypeInt64 = 21;

class CCLSearchResFieldsConvI {
public:
    virtual ~CCLSearchResFieldsConvI() = default;
    virtual std::wstring GetSchemaName() const = 0;
    virtual HRESULT FieldFromText(const std::wstring& name, const std::wstring& text, std::int32_t& id,
                                  RKGenSearch::Value& value) = 0;
    virtual HRESULT FieldToText(std::int32_t id, const RKGenSearch::Value& value, std::wstring& name,
                                std::wstring& text) = 0;
};

using CCLSearchResFieldsConvPtr = std::shared_ptr<CCLSearchResFieldsConvI>;

} // namespace RKIdx
