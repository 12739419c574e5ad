#pragma once
// The attributes of the element being started, copied out of the parser's callback.

#include "core/xml/CSAXAttributesI.h"

#include <string>
#include <vector>

namespace DORAVOD {

class CSAXAttributes3Impl : public CSAXAttributesI {
public:
    // The names point at the reader's remembered names, or at the slot's own buffers for
    // names it does not remember: valid until the next element starts.
    struct SAttr {
        const std::wstring* uri = nullptr;
        const std::wstring* localName = nullptr;
        const std::wstring* qName = nullptr;
        std::wstring value;
        std::wstring uriBuf, localNameBuf, qNameBuf;
    };
    // The attributes are the first Count() slots; the slots after them keep their strings'
    // storage for the next element. Reserve(n) first: a slot then never moves.
    void Reserve(std::size_t count)
    {
        if (count > m_items.size())
            m_items.resize(count);
    }
    SAttr& Slot(std::size_t index) { return m_items.at(index); }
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
