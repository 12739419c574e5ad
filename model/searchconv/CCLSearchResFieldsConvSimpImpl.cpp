/*
 * Looks fields up in the list that AddField fills, in insertion order, and converts the first
 * match. Index text becomes a value through ParseIndexNumber; the way back uses
 * GenSearchValueToText. Failures on either path are thrown as CVQError and leave the two methods
 * as its HRESULT.
 */
#include "model/searchconv/CCLSearchResFieldsConvSimpImpl.h"

#include "model/formatters/SearchValueText.h"

#include "core/errors/VQError.h"

#include <limits>

namespace RKIdx {

namespace {

std::int64_t ParseIndexNumber(const std::wstring& text)
{
    // Tested ahead of the digits because a minus sign would otherwise end in the loop's
    // E_INVALIDARG instead of E_FAIL.
    if (!text.empty() && text[0] == L'-')
        throw CVQError(E_FAIL, kInternalErrorText);
    if (text.empty())
        throw CVQError(E_INVALIDARG, L"The index field holds no number.");
    std::uint64_t number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            throw CVQError(E_INVALIDARG, L"The index field \"" + text + L"\" is not a number.");
        number = number * 10 + static_cast<std::uint64_t>(c - L'0');
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw CVQError(E_INVALIDARG, L"The index field \"" + text + L"\" is too large.");
    }
    return static_cast<std::int64_t>(number);
}

} // namespace

void CCLSearchResFieldsConvSimpImpl::AddField(const std::wstring& name, std::int32_t id, std::uint32_t valueType)
{
    // Duplicates are not refused: a second entry with a known name but a new id is still found by
    // FieldToText through that id.
    m_fields.push_back({name, id, valueType});
}

HRESULT CCLSearchResFieldsConvSimpImpl::FieldFromText(const std::wstring& name, const std::wstring& text,
                                                      std::int32_t& id, RKGenSearch::Value& value)
{
    try {
        for (const SField& field : m_fields) {
            if (field.name != name)
                continue;
            // AddField accepts any value type, so an unsupported one shows up here, at the first
            // conversion.
            if (field.valueType != kSearchFieldTypeInt64)
                throw CVQError(E_FAIL, kInternalErrorText);
            // Parsed before id is set, so a text that is refused leaves both outputs as they were.
            value = ParseIndexNumber(text);
            id = field.id;
            return S_OK;
        }
        return kSearchFieldUnknown;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

HRESULT CCLSearchResFieldsConvSimpImpl::FieldToText(std::int32_t id, const RKGenSearch::Value& value,
                                                    std::wstring& name, std::wstring& text)
{
    try {
        for (const SField& field : m_fields) {
            if (field.id != id)
                continue;
            // The conversion comes before name is set, so a CVQError from it changes neither
            // output.
            text = GenSearchValueToText(value);
            name = field.name;
            return S_OK;
        }
        return kSearchFieldUnknown;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

} // namespace RKIdx
