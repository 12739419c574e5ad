/*
 * Translates between an item id stored as decimal text and the numbered 64-bit result field, in
 * both directions and for that one field only.
 */
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"

namespace RKIdx {

HRESULT CCLSearchResFieldsConvISImpl::FieldFromText(const std::wstring& name, const std::wstring& text,
                                                    std::int32_t& id, RKGenSearch::Value& value)
{
    if (name != kFieldItemID)
        return kSearchFieldUnknown;
    try {
        // If the parse throws, neither value nor id has been written yet.
        value = static_cast<std::int64_t>(ParseNonNegativeInt64(text));
    } catch (const CVQError& e) {
        return e.GetCode();
    }
    id = RKGenSearch::kFieldItemID;
    return S_OK;
}

HRESULT CCLSearchResFieldsConvISImpl::FieldToText(std::int32_t id, const RKGenSearch::Value& value,
                                                  std::wstring& name, std::wstring& text)
{
    const auto* number = std::get_if<std::int64_t>(&value);
    if (id != RKGenSearch::kFieldItemID || !number)
        return kSearchFieldUnknown;
    name = kFieldItemID;
    // The digits are those of the unsigned reading: a value of -1 is written as
    // 18446744073709551615, never with a minus sign.
    text = std::to_wstring(static_cast<std::uint64_t>(*number));
    return S_OK;
}

} // namespace RKIdx
