/*
 * Combines several field converters into one by asking them in the order they were added until one
 * succeeds. Both directions of conversion share the same loop, so the order of AddConverter calls
 * sets the priority.
 */
#include "model/searchconv/CCLSearchResFieldsConvCompImpl.h"

#include "core/errors/VQError.h"

namespace RKIdx {

std::size_t CCLSearchResFieldsConvCompImpl::AddConverter(const CCLSearchResFieldsConvPtr& converter)
{
    VQVerifyNotNull(converter);
    m_converters.push_back(converter);
    return m_converters.size() - 1;
}

template <typename Call>
HRESULT CCLSearchResFieldsConvCompImpl::AskInTurn(Call&& call)
{
    // This is also the answer when no converter has been added.
    HRESULT failure = kSearchFieldUnknown;
    for (const CCLSearchResFieldsConvPtr& converter : m_converters) {
        const HRESULT hr = call(*converter);
        if (SUCCEEDED(hr))
            return hr;
        // A real failure outranks an unknown field, and the last one wins: unknown, E_FAIL,
        // unknown gives E_FAIL. The loop still goes on, since a later converter may succeed.
        if (hr != kSearchFieldUnknown)
            failure = hr;
    }
    return failure;
}

HRESULT CCLSearchResFieldsConvCompImpl::FieldFromText(const std::wstring& name, const std::wstring& text,
                                                      std::int32_t& id, RKGenSearch::Value& value)
{
    return AskInTurn([&](CCLSearchResFieldsConvI& c) { return c.FieldFromText(name, text, id, value); });
}

HRESULT CCLSearchResFieldsConvCompImpl::FieldToText(std::int32_t id, const RKGenSearch::Value& value,
                                                    std::wstring& name, std::wstring& text)
{
    return AskInTurn([&](CCLSearchResFieldsConvI& c) { return c.FieldToText(id, value, name, text); });
}

} // namespace RKIdx
