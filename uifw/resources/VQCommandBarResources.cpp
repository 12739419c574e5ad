/*
 * Turns the bytes of a resource into a menu, toolbar or accelerator description by way of libxml2.
 * ReadDoc parses the bytes and checks the root element, then a reader for the format walks the
 * child elements, skipping the text and comments between them. Bad content is reported by throwing
 * ParseError, which Guarded turns into false and a message for the public functions. Each result
 * is built in a local object and moved to the output only after the whole document has been read.
 */
#include "uifw/resources/VQCommandBarResources.h"

#include "platform/win/StrConv.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Guarded catches this type alone, so other exceptions, such as std::bad_alloc, go through to the
// caller of the parse function.
class ParseError {
public:
    explicit ParseError(std::wstring text) : m_text(std::move(text)) {}
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
};

std::wstring Name(const xmlNode* node)
{
    return qbwin::Utf8ToWide(reinterpret_cast<const char*>(node->name));
}

// The comparison is case-sensitive: an element named Item does not match item.
bool Is(const xmlNode* node, const char* name)
{
    return xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// A missing attribute answers false and leaves value alone; one that is present but empty answers
// true with an empty value.
bool Attr(const xmlNode* node, const char* name, std::wstring& value)
{
    xmlChar* raw = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!raw)
        return false;
    value = qbwin::Utf8ToWide(reinterpret_cast<const char*>(raw));
    // xmlGetProp returns an allocated copy that the caller has to free.
    xmlFree(raw);
    return true;
}

std::wstring RequiredAttr(const xmlNode* node, const char* name)
{
    std::wstring value;
    if (!Attr(node, name, value))
        throw ParseError(L"<" + Name(node) + L"> on line " + std::to_wstring(xmlGetLineNo(node)) + L" has no \"" +
                         qbwin::Utf8ToWide(name) + L"\"");
    return value;
}

UINT CommandId(const xmlNode* node)
{
    const std::wstring text = RequiredAttr(node, "id");
    unsigned long value = 0;
    // Five digits reach 99999 at most, so an accepted text cannot overflow value before the range
    // check, and a longer one is refused whatever the loop computes. Leading zeros count towards
    // the length: "00012" reads as 12, "000012" is refused.
    bool ok = !text.empty() && text.size() <= 5;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            ok = false;
            break;
        }
        value = value * 10 + static_cast<unsigned long>(c - L'0');
    }
    if (!ok || value == 0 || value > 65535)
        throw ParseError(L"the command id \"" + text + L"\" on line " + std::to_wstring(xmlGetLineNo(node)) +
                         L" is not a number from 1 to 65535");
    return static_cast<UINT>(value);
}

[[noreturn]] void Unexpected(const xmlNode* node)
{
    throw ParseError(L"unexpected <" + Name(node) + L"> on line " + std::to_wstring(xmlGetLineNo(node)));
}

// The nodes belong to the document, so the caller must hold the returned pointer for as long as it
// walks them.
DocPtr ReadDoc(const std::vector<std::uint8_t>& bytes, const char* rootName)
{
    // xmlReadMemory takes the size as an int, so a larger size has to be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw ParseError(L"the resource is empty or too large");
    // No network, no entity expansion, no DTD loading: the bytes alone decide.
    DocPtr doc(xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr,
                             nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        throw ParseError(L"the resource is not well-formed XML");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !Is(root, rootName))
        throw ParseError(L"the root element is not <" + qbwin::Utf8ToWide(rootName) + L">");
    return doc;
}

void ReadMenuItems(const xmlNode* parent, std::vector<SMenuItem>& items, int depth)
{
    // Bounds the recursion: the root's children are read at depth 1, and a popup's children one
    // deeper than the popup itself.
    if (depth > VQCmdBarRes::kMaxMenuDepth)
        throw ParseError(L"popups are nested deeper than " + std::to_wstring(VQCmdBarRes::kMaxMenuDepth));
    for (const xmlNode* node = parent->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (Is(node, "item")) {
            CMenuDesc::AppendCommand(items, CommandId(node), RequiredAttr(node, "text"));
        } else if (Is(node, "separator")) {
            CMenuDesc::AppendSeparator(items);
        } else if (Is(node, "popup")) {
            const std::size_t index = CMenuDesc::AppendPopup(items, RequiredAttr(node, "text"));
            // The recursion appends only to the popup's own vector, not to items, so the reference
            // into items stays valid while it runs.
            ReadMenuItems(node, items[index].items, depth + 1);
        } else {
            Unexpected(node);
        }
    }
}

template <class Fn>
bool Guarded(std::wstring* error, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const ParseError& e) {
        if (error)
            *error = e.Text();
        return false;
    }
}

// A resource whose root holds a flat list of elements, each read by readElement.
template <class Result, class ReadElement>
bool ParseFlat(const std::vector<std::uint8_t>& bytes, const char* rootName, Result& out, std::wstring* error,
               ReadElement readElement)
{
    // Emptied before parsing, so that a failure leaves nothing of the caller's earlier content
    // behind.
    out = Result();
    Result result;
    if (!Guarded(error, [&] {
            // The document is freed when the lambda ends; result holds copied ids and strings, no
            // pointers to nodes.
            DocPtr doc = ReadDoc(bytes, rootName);
            for (const xmlNode* node = xmlDocGetRootElement(doc.get())->children; node; node = node->next) {
                if (node->type == XML_ELEMENT_NODE)
                    readElement(node, result);
            }
        }))
        return false;
    out = std::move(result);
    return true;
}

} // namespace

namespace VQCmdBarRes {

bool ParseMenu(const std::vector<std::uint8_t>& bytes, CMenuDesc& menu, std::wstring* error)
{
    menu = CMenuDesc();
    CMenuDesc result;
    if (!Guarded(error, [&] {
            DocPtr doc = ReadDoc(bytes, "menu");
            ReadMenuItems(xmlDocGetRootElement(doc.get()), result.Items(), 1);
        }))
        return false;
    menu = std::move(result);
    return true;
}

bool ParseToolBar(const std::vector<std::uint8_t>& bytes, SToolBarDesc& toolbar, std::wstring* error)
{
    return ParseFlat(bytes, "toolbar", toolbar, error, [](const xmlNode* node, SToolBarDesc& result) {
        // CommandId refuses 0, so a button can never be mistaken for a separator, which is stored
        // with id 0.
        if (Is(node, "button"))
            result.buttons.push_back({CommandId(node)});
        else if (Is(node, "separator"))
            result.buttons.push_back({0});
        else
            Unexpected(node);
    });
}

bool ParseAccelerators(const std::vector<std::uint8_t>& bytes, SAcceleratorTable& table, std::wstring* error)
{
    return ParseFlat(bytes, "accelerators", table, error, [](const xmlNode* node, SAcceleratorTable& result) {
        if (!Is(node, "accel"))
            Unexpected(node);
        const UINT id = CommandId(node);
        std::wstring key = RequiredAttr(node, "key");
        if (key.empty())
            throw ParseError(L"an accelerator on line " + std::to_wstring(xmlGetLineNo(node)) + L" has an empty key");
        // The key text is stored as written; beyond the check for an empty one, its form is not
        // examined here.
        result.keys.push_back({id, std::move(key)});
    });
}

} // namespace VQCmdBarRes
