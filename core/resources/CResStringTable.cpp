#include "core/resources/CResStringTable.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool ParseId(const xmlChar* text, UINT& id)
{
    if (!text || !*text)
        return false;
    unsigned long long value = 0;
    for (const xmlChar* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        if (value > 0xFFFFFFFFull)
            return false;
    }
    id = static_cast<UINT>(value);
    return true;
}

bool Fail(std::wstring* error, std::wstring text)
{
    if (error)
        *error = std::move(text);
    return false;
}

} // namespace

bool CResStringTable::LoadFromFile(const std::wstring& path, std::wstring* error)
{
    m_strings.clear();
    m_path = path;
    std::string native;
    if (!ToNativePath(path, native))
        return Fail(error, L"the path holds a NUL character: " + path);
    // No network, no entity expansion from outside: the file is data, not a program.
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        xmlReadFile(native.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return Fail(error, L"cannot read " + path);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || xmlStrcmp(root->name, BAD_CAST "strings") != 0)
        return Fail(error, L"no <strings> root in " + path);

    std::unordered_map<UINT, std::wstring> strings;
    for (xmlNode* node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "string") != 0)
            continue;
        xmlChar* idText = xmlGetProp(node, BAD_CAST "id");
        UINT id = 0;
        const bool ok = ParseId(idText, id);
        const std::wstring idWide = idText ? qbwin::Utf8ToWide(reinterpret_cast<const char*>(idText)) : L"";
        xmlFree(idText);
        if (!ok)
            return Fail(error, L"bad string id \"" + idWide + L"\" in " + path);
        xmlChar* content = xmlNodeGetContent(node);
        std::wstring text = content ? qbwin::Utf8ToWide(reinterpret_cast<const char*>(content)) : std::wstring();
        xmlFree(content);
        if (!strings.emplace(id, std::move(text)).second)
            return Fail(error, L"string id " + idWide + L" twice in " + path);
    }
    m_strings = std::move(strings);
    return true;
}

bool CResStringTable::Find(UINT id, std::wstring& text) const
{
    auto it = m_strings.find(id);
    if (it == m_strings.end())
        return false;
    text = it->second;
    return true;
}
