#pragma once
// DOM documents over libxml2. A document owns its xmlDoc; element objects share the
// document's holder, so a document lives as long as any of its nodes. Elements created
// but never appended are freed with the document.

#include "core/xml/CDOMDocumentI.h"

#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace DORAVOD {

// What the nodes of one document share.
struct SDOMDocHolder {
    SDOMDocHolder();
    ~SDOMDocHolder();
    SDOMDocHolder(const SDOMDocHolder&) = delete;
    SDOMDocHolder& operator=(const SDOMDocHolder&) = delete;

    _xmlDoc* doc = nullptr;
    std::vector<_xmlNode*> created; // every element made by CreateElement
};

// The node operations, shared by elements and the document itself.
class CDOMNode3Impl {
public:
    CDOMNode3Impl(std::shared_ptr<SDOMDocHolder> holder, _xmlNode* node) : m_holder(std::move(holder)), m_node(node) {}

    HRESULT AppendChild(const std::shared_ptr<CDOMNodeI>& child);
    HRESULT SetText(const std::wstring& text);
    HRESULT GetText(std::wstring& text);
    HRESULT SetTypedValue(const std::wstring& dataType, const VARIANT& value);
    HRESULT SetAttribute(const std::wstring& name, const VARIANT& value);

    _xmlNode* Node() const { return m_node; }
    const std::shared_ptr<SDOMDocHolder>& Holder() const { return m_holder; }

private:
    std::shared_ptr<SDOMDocHolder> m_holder;
    _xmlNode* m_node;
};

class CDOMElement3Impl : public CDOMElementI {
public:
    CDOMElement3Impl(std::shared_ptr<SDOMDocHolder> holder, _xmlNode* node) : m_node(std::move(holder), node) {}
    HRESULT AppendChild(const std::shared_ptr<CDOMNodeI>& child) override { return m_node.AppendChild(child); }
    HRESULT SetText(const std::wstring& text) override { return m_node.SetText(text); }
    HRESULT GetText(std::wstring& text) override { return m_node.GetText(text); }
    HRESULT SetTypedValue(const std::wstring& dataType, const VARIANT& value) override
    {
        return m_node.SetTypedValue(dataType, value);
    }
    HRESULT SetAttribute(const std::wstring& name, const VARIANT& value) override
    {
        return m_node.SetAttribute(name, value);
    }
    const CDOMNode3Impl& Inner() const { return m_node; }

private:
    CDOMNode3Impl m_node;
};

class CDOMDocument3Impl : public CDOMDocumentI {
public:
    // Null when libxml2 cannot make a document.
    static std::shared_ptr<CDOMDocument3Impl> Create();
    explicit CDOMDocument3Impl(std::shared_ptr<SDOMDocHolder> holder);

    HRESULT AppendChild(const std::shared_ptr<CDOMNodeI>& child) override;
    // A document has no text of its own to set: E_FAIL.
    HRESULT SetText(const std::wstring& text) override;
    HRESULT GetText(std::wstring& text) override { return m_node.GetText(text); }
    HRESULT SetTypedValue(const std::wstring&, const VARIANT&) override { return E_FAIL; }
    HRESULT CreateElement(const std::wstring& tagName, std::shared_ptr<CDOMElementI>& element) override;
    HRESULT Save(CVQFileI& destination) override;
    HRESULT SaveToFile(const std::wstring& path) override;
    HRESULT SaveIndented(CVQFileI& destination) override;
    const CDOMNode3Impl& Inner() const { return m_node; }

private:
    HRESULT SaveTo(CVQFileI& destination, bool indented);
    CDOMNode3Impl m_node;
};

} // namespace DORAVOD
