#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"
#include "fulltext/engine/IdxCodes.h"

namespace RKIdx {

HRESULT CCLSearchResFieldsConvISImpl::ConvertField(const std::wstring& field, const std::wstring& storedText,
                                                   std::int32_t& resultId, RKGenSearch::Value& value)
{
    if (field != kFieldItemID)
        return IDX_E_FIELD_NOT_HANDLED;
    try {
        value = static_cast<std::int64_t>(ParseNonNegativeInt64(storedText));
    } catch (const CVQError& e) {
        return e.GetCode();
    }
    resultId = RKGenSearch::kFieldItemID;
    return S_OK;
}

HRESULT CCLSearchResFieldsConvISImpl::MakeTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key,
                                               std::wstring& field, std::wstring& text)
{
    if (termKind != TERM_KIND_ITEM_ID)
        return IDX_E_FIELD_NOT_HANDLED;
    const auto* id = std::get_if<std::int64_t>(&key);
    if (!id)
        return E_INVALIDARG;
    field = kFieldItemID;
    text = std::to_wstring(static_cast<std::uint64_t>(*id));
    return S_OK;
}

} // namespace RKIdx
