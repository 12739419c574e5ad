/*
 * Answers a handler's questions about the attributes of the current element, by index or by name.
 * The reader fills the slots first and then sets the count, which decides what is visible here.
 * Lookups by name find an index and pass it to the method that works by index. Results are copied
 * into the caller's strings, so they outlive the slots.
 */
#include "core/xml/internal/CSAXAttributes3Impl.h"

namespace DORAVOD {

namespace {
// The type given for every attribute, as no declared types are kept in a slot.
constexpr const wchar_t* kCData = L"CDATA";
}

// Checks against m_count, not the number of slots, since slots past the count may hold an earlier
// element's data. With a count of 2, index 2 gives null even if ten slots exist.
const CSAXAttributes3Impl::SAttr* CSAXAttributes3Impl::At(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_count)
        return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

HRESULT CSAXAttributes3Impl::GetURI(int index, std::wstring& uri)
{
    const SAttr* a = At(index);
    if (!a)
        return E_INVALIDARG;
    uri = *a->uri;
    return S_OK;
}

HRESULT CSAXAttributes3Impl::GetLocalName(int index, std::wstring& localName)
{
    const SAttr* a = At(index);
    if (!a)
        return E_INVALIDARG;
    localName = *a->localName;
    return S_OK;
}

HRESULT CSAXAttributes3Impl::GetQName(int index, std::wstring& qName)
{
    const SAttr* a = At(index);
    if (!a)
        return E_INVALIDARG;
    qName = *a->qName;
    return S_OK;
}

HRESULT CSAXAttributes3Impl::GetName(int index, std::wstring& uri, std::wstring& localName, std::wstring& qName)
{
    const SAttr* a = At(index);
    if (!a)
        return E_INVALIDARG;
    uri = *a->uri;
    localName = *a->localName;
    qName = *a->qName;
    return S_OK;
}

HRESULT CSAXAttributes3Impl::GetIndexFromName(const std::wstring& uri, const std::wstring& localName, int& index)
{
    // Both names must match exactly, case included, and the first match wins. Without one, index
    // keeps the caller's value.
    for (std::size_t i = 0; i < m_count; ++i)
        if (*m_items[i].localName == localName && *m_items[i].uri == uri) {
            index = static_cast<int>(i);
            return S_OK;
        }
    return E_INVALIDARG;
}

HRESULT CSAXAttributes3Impl::GetIndexFromQName(const std::wstring& qName, int& index)
{
    for (std::size_t i = 0; i < m_count; ++i)
        if (*m_items[i].qName == qName) {
            index = static_cast<int>(i);
            return S_OK;
        }
    return E_INVALIDARG;
}

HRESULT CSAXAttributes3Impl::GetType(int index, std::wstring& type)
{
    if (!At(index))
        return E_INVALIDARG;
    type = kCData;
    return S_OK;
}

HRESULT CSAXAttributes3Impl::GetTypeFromName(const std::wstring& uri, const std::wstring& localName, std::wstring& type)
{
    int index = 0;
    const HRESULT hr = GetIndexFromName(uri, localName, index);
    return FAILED(hr) ? hr : GetType(index, type);
}

HRESULT CSAXAttributes3Impl::GetTypeFromQName(const std::wstring& qName, std::wstring& type)
{
    int index = 0;
    const HRESULT hr = GetIndexFromQName(qName, index);
    return FAILED(hr) ? hr : GetType(index, type);
}

HRESULT CSAXAttributes3Impl::GetValue(int index, std::wstring& value)
{
    const SAttr* a = At(index);
    if (!a)
        return E_INVALIDARG;
    // The value is stored in the slot itself, while the names are reached through pointers.
    value = a->value;
    return S_OK;
}

HRESULT CSAXAttributes3Impl::GetValueFromName(const std::wstring& uri, const std::wstring& localName,
                                              std::wstring& value)
{
    int index = 0;
    const HRESULT hr = GetIndexFromName(uri, localName, index);
    // A failed lookup returns its own error and leaves value untouched.
    return FAILED(hr) ? hr : GetValue(index, value);
}

HRESULT CSAXAttributes3Impl::GetValueFromQName(const std::wstring& qName, std::wstring& value)
{
    int index = 0;
    const HRESULT hr = GetIndexFromQName(qName, index);
    return FAILED(hr) ? hr : GetValue(index, value);
}

} // namespace DORAVOD
