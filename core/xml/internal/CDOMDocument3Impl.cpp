/*
 * Builds an XML tree through libxml2 and writes it out as UTF-8. The document creates elements,
 * which stay outside the tree until AppendChild links them in; document and elements hand their
 * work to the same node class. All of them share one holder, and comparing holders is how an
 * element of another document is refused. Wide text is made valid for XML on its way into the
 * tree, and the three public save methods all end in SaveTo.
 */
#include "core/xml/internal/CDOMDocument3Impl.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileFSImpl.h"
#include "core/xml/VQXmlDataTypes.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <fcntl.h>
#include <unistd.h>

namespace DORAVOD {

namespace {

// The pointer is valid only as long as s. A temporary passed here lasts to the end of the full
// expression, which is enough for a call but not for storing the result.
const xmlChar* X(const std::string& s)
{
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// XML text must be valid UTF-8 without control characters that XML 1.0 forbids.
std::string ToXmlText(const std::wstring& text)
{
    std::wstring clean;
    clean.reserve(text.size());
    for (wchar_t c : text) {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        // Replaced one for one, so the length stays the same: 0x01 or a surrogate such as 0xD800
        // becomes U+FFFD.
        clean += allowed ? c : wchar_t(0xFFFD);
    }
    return qbwin::WideToUtf8(clean);
}

// The text form of a value: integers whole (64-bit included), booleans as 1 or 0.
HRESULT VariantText(const VARIANT& value, std::wstring& text)
{
    // VARIANT_TRUE is -1, so the value is tested against zero here to give 1 instead of its
    // number.
    if (value.vt == VT_BOOL) {
        text = value.boolVal ? L"1" : L"0";
        return S_OK;
    }
    if (value.vt == VT_BSTR) {
        text = value.bstrVal;
        return S_OK;
    }
    VARIANT converted;
    const HRESULT hr = VariantChangeType(&converted, &value, VT_BSTR);
    if (FAILED(hr))
        return hr;
    text = converted.bstrVal;
    return S_OK;
}

void ReplaceChildrenByText(xmlNodePtr node, const std::string& text)
{
    xmlNodePtr child = node->children;
    while (child) {
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    xmlAddChild(node, xmlNewDocText(node->doc, X(text)));
}

int WriteToFile(void* context, const char* buffer, int len)
{
    if (len <= 0)
        return 0;
    DWORD written = 0;
    // The context must have been passed as a CVQFileI pointer, as SaveTo does, because the cast
    // from void* adjusts nothing. A short write counts as a failure, and -1 tells libxml2 so.
    const HRESULT hr = static_cast<CVQFileI*>(context)->Write(buffer, static_cast<DWORD>(len), &written);
    return FAILED(hr) || written != static_cast<DWORD>(len) ? -1 : len;
}

// Closing the save context must leave the destination open, since it belongs to the caller of
// SaveTo.
int CloseNothing(void*)
{
    return 0;
}

} // namespace

SDOMDocHolder::SDOMDocHolder() : doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {}

SDOMDocHolder::~SDOMDocHolder()
{
    // Elements never appended anywhere are not part of the tree: free them first. Collect
    // them before freeing anything, as freeing a tree frees the nodes inside it.
    std::vector<xmlNodePtr> loose;
    for (xmlNodePtr n : created)
        if (!n->parent)
            loose.push_back(n);
    for (xmlNodePtr n : loose)
        xmlFreeNode(n);
    if (doc)
        xmlFreeDoc(doc);
}

HRESULT CDOMNode3Impl::AppendChild(const std::shared_ptr<CDOMNodeI>& child)
{
    // The cast yields null for a null child and for anything but an element of this
    // implementation, a document included; both end in E_FAIL.
    const auto* element = dynamic_cast<const CDOMElement3Impl*>(child.get());
    if (!element || element->Inner().Holder() != m_holder)
        return E_FAIL;
    xmlNodePtr c = element->Inner().Node();
    for (xmlNodePtr p = m_node; p; p = p->parent)
        if (p == c)
            return E_INVALIDARG; // a node cannot hold itself or its ancestor
    // Appending the present root again is allowed and only moves it to the end of the document's
    // children.
    if (m_node->type == XML_DOCUMENT_NODE && xmlDocGetRootElement(m_holder->doc) &&
        xmlDocGetRootElement(m_holder->doc) != c)
        return E_FAIL; // one root element only
    // Taken from its old place only after all checks, so a refused append leaves the tree as it
    // was.
    xmlUnlinkNode(c);
    return xmlAddChild(m_node, c) ? S_OK : E_FAIL;
}

HRESULT CDOMNode3Impl::SetText(const std::wstring& text)
{
    ReplaceChildrenByText(m_node, ToXmlText(text));
    return S_OK;
}

HRESULT CDOMNode3Impl::GetText(std::wstring& text)
{
    // Joins the text of all descendants, not just direct children, into a new string that must be
    // released with xmlFree.
    xmlChar* content = xmlNodeGetContent(m_node);
    text = content ? qbwin::Utf8ToWide(reinterpret_cast<const char*>(content)) : std::wstring();
    xmlFree(content);
    return S_OK;
}

HRESULT CDOMNode3Impl::SetTypedValue(const std::wstring& dataType, const VARIANT& value)
{
    // The value is converted before the node is touched: a wrong type or failed conversion leaves
    // the attributes and content unchanged.
    std::string text;
    if (dataType == kDataTypeBase64) {
        if (value.vt != (VT_ARRAY | VT_UI1))
            return DISP_E_TYPEMISMATCH;
        const auto& bytes = value.parray;
        text = bytes ? EncodeBase64(bytes->data(), bytes->size()) : std::string();
    } else {
        std::wstring w;
        const HRESULT hr = VariantText(value, w);
        if (FAILED(hr))
            return hr;
        text = ToXmlText(w);
    }
    const std::string href = qbwin::WideToUtf8(kDataTypesNamespace);
    // Finds a declaration on this node or an ancestor. Only when none is in scope is one added
    // here, so an element typed before it is appended carries its own.
    xmlNsPtr ns = xmlSearchNsByHref(m_holder->doc, m_node, X(href));
    if (!ns)
        ns = xmlNewNs(m_node, X(href), X(qbwin::WideToUtf8(kDataTypesPrefix)));
    if (!ns)
        return E_OUTOFMEMORY;
    xmlSetNsProp(m_node, ns, reinterpret_cast<const xmlChar*>("dt"), X(ToXmlText(dataType)));
    ReplaceChildrenByText(m_node, text);
    return S_OK;
}

HRESULT CDOMNode3Impl::SetAttribute(const std::wstring& name, const VARIANT& value)
{
    const std::string n = qbwin::WideToUtf8(name);
    // Returns 0 for a valid name; the second argument 0 means surrounding blanks are not accepted.
    if (xmlValidateName(X(n), 0) != 0)
        return E_INVALIDARG;
    std::wstring text;
    const HRESULT hr = VariantText(value, text);
    if (FAILED(hr))
        return hr;
    return xmlSetProp(m_node, X(n), X(ToXmlText(text))) ? S_OK : E_OUTOFMEMORY;
}

std::shared_ptr<CDOMDocument3Impl> CDOMDocument3Impl::Create()
{
    auto holder = std::make_shared<SDOMDocHolder>();
    if (!holder->doc)
        return nullptr;
    return std::make_shared<CDOMDocument3Impl>(std::move(holder));
}

// The cast works because xmlDoc starts with the same fields as xmlNode, up to its doc pointer. The
// holder's doc must not be null, which Create checks first.
CDOMDocument3Impl::CDOMDocument3Impl(std::shared_ptr<SDOMDocHolder> holder)
    : m_node(holder, reinterpret_cast<xmlNodePtr>(holder->doc))
{
}

HRESULT CDOMDocument3Impl::AppendChild(const std::shared_ptr<CDOMNodeI>& child)
{
    return m_node.AppendChild(child);
}

HRESULT CDOMDocument3Impl::SetText(const std::wstring&)
{
    return E_FAIL;
}

HRESULT CDOMDocument3Impl::CreateElement(const std::wstring& tagName, std::shared_ptr<CDOMElementI>& element)
{
    const std::string name = qbwin::WideToUtf8(tagName);
    if (xmlValidateName(X(name), 0) != 0)
        return E_INVALIDARG;
    xmlNodePtr node = xmlNewDocNode(m_node.Holder()->doc, nullptr, X(name), nullptr);
    if (!node)
        return E_OUTOFMEMORY;
    // Recorded so that the holder can free the element if it is never appended.
    m_node.Holder()->created.push_back(node);
    element = std::make_shared<CDOMElement3Impl>(m_node.Holder(), node);
    return S_OK;
}

HRESULT CDOMDocument3Impl::SaveTo(CVQFileI& destination, bool indented)
{
    xmlSaveCtxtPtr ctxt =
        xmlSaveToIO(&WriteToFile, &CloseNothing, &destination, "UTF-8", indented ? XML_SAVE_FORMAT : 0);
    if (!ctxt)
        return E_OUTOFMEMORY;
    const long r = xmlSaveDoc(ctxt, m_node.Holder()->doc);
    // Needed after a failed save too, as it frees the context. It also flushes buffered output, so
    // a write error may show up only here.
    const int closed = xmlSaveClose(ctxt);
    return r < 0 || closed < 0 ? STG_E_WRITEFAULT : S_OK;
}

HRESULT CDOMDocument3Impl::Save(CVQFileI& destination)
{
    return SaveTo(destination, false);
}

HRESULT CDOMDocument3Impl::SaveToFile(const std::wstring& path)
{
    // An existing file is emptied at once, so a save that fails later does not bring its old
    // content back.
    int fd = ::open(qbwin::WideToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return qbwin::HResultFromErrno(errno);
    CVQFileFSImpl file(fd);
    return SaveTo(file, false);
}

// Unlike Save, reports failure by storing the error globally and then throwing it; the only value
// returned is S_OK.
HRESULT CDOMDocument3Impl::SaveIndented(CVQFileI& destination)
{
    const HRESULT hr = SaveTo(destination, true);
    if (FAILED(hr)) {
        CVQError err(hr, L"The XML document could not be written.");
        CVQErrorGlobal::Store(err);
        throw err;
    }
    return S_OK;
}

} // namespace DORAVOD
