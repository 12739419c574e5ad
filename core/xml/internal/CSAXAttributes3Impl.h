#pragma once
// The attributes of the element being started, copied out of the parser's callback.

#include "core/xml/CSAXAttributesI.h"

#include <string>
#include <vector>

namespace DORAVOD {

class CSAXAttributes3Impl : public CSAXAttributesI {
public:
    struct SAttr {
        std::wstring uri, localName, qName, value;
    };
    // The attributes are the first Count() slots; the slots after them keep their strings'
    // storage for the next element.
    SAttr& Slot(std::size_t index)
    {
        if (index >= m_items.size())
            m_items.resize(index + 1);
        return m_items[index];
    }
    void SetCount(std::size_t count) { m_count = count; }
    std::size_t Count() const { return m_count; }

    int GetLength() override { return static_cast<int>(m_count); }
    HRESULT GetURI(int index, std::wstring& uri) override;
    HRESULT GetLocalName(int index, std::wstring& localName) override;
    HRESULT GetQName(int index, std::wstring& qName) override;
    HRESULT GetName(int index, std::wstring& uri, std::wstring& localName, std::wstring& qName) override;
    HRESULT GetIndexFromName(const std::wstring& uri, const std::wstring& localName, int& index) override;
    HRESULT GetIndexFromQName(const std::wstring& qName, int& index) override;
    HRESULT GetType(int index, std::wstring& type) override;
    HRESULT GetTypeFromName(const std::wstring& uri, const std::wstring& localName, std::wstring& type) override;
    HRESULT GetTypeFromQName(const std::wstring& qName, std::wstring& type) override;
    HRESULT GetValue(int index, std::wstring& value) override;
    HRESULT GetValueFromName(const std::wstring& uri, const std::wstring& localName, std::wstring& value) override;
    HRESULT GetValueFromQName(const std::wstring& qName, std::wstring& value) override;

private:
    const SAttr* At(int index) const;
    std::vector<SAttr> m_items;
    std::size_t m_count = 0;
};

} // namespace DORAVOD
