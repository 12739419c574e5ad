/*
 * Builds the list of UI languages from a folder's XML file and switches the program's strings to
 * one of them. LoadLanguages puts the built-in entry first, then the listed languages that pass
 * the checks, each with a fixed index. Lookups copy an entry out of that list, and SwitchLanguage
 * uses the copy to install either no table, for the built-in language, or a freshly loaded one.
 * The list must therefore be loaded before a language is chosen by index.
 */
#include "core/resources/CLangManager.h"

#include "core/resources/CResModules.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <clocale>
#include <memory>
#include <optional>

namespace MLHlpr {

namespace {

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A value given as an attribute, else as a child element's text.
std::optional<std::wstring> ReadValue(xmlNode* element, const char* name)
{
    // An attribute that is present but empty still counts as the value; the child elements are
    // then not searched. libxml2 returns an allocated copy, which is freed here.
    if (xmlChar* attr = xmlGetProp(element, BAD_CAST name)) {
        std::wstring value = qbwin::Utf8ToWide(reinterpret_cast<const char*>(attr));
        xmlFree(attr);
        return value;
    }
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0) {
            xmlChar* content = xmlNodeGetContent(child);
            std::wstring value = content ? qbwin::Utf8ToWide(reinterpret_cast<const char*>(content)) : L"";
            xmlFree(content);
            return value;
        }
    }
    return std::nullopt;
}

// A plain file name of the folder: nothing that could lead elsewhere.
bool IsPlainFileName(const std::wstring& name)
{
    // The ban on ".." is broad and refuses "a..b.png" too. An embedded NUL is refused because a C
    // string would end there and name another file.
    return !name.empty() && name != L"." && name.find_first_of(L"/\\") == std::wstring::npos &&
           name.find(L"..") == std::wstring::npos && name.find(L'\0') == std::wstring::npos;
}

bool ParseDword(const std::wstring& text, DWORD& value)
{
    // Ten digits at most keep the sum far below the 64-bit limit; the check against 0xFFFFFFFF
    // then refuses 4294967296 and up. value is written only on success.
    if (text.empty() || text.size() > 10)
        return false;
    unsigned long long v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + static_cast<unsigned>(c - L'0');
    }
    if (v > 0xFFFFFFFFull)
        return false;
    value = static_cast<DWORD>(v);
    return true;
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name)
{
    std::wstring path = folder;
    PathAppendStr(path, name);
    return path;
}

std::optional<SLangInfo> ReadLangInfo(xmlNode* element, const std::wstring& folder)
{
    auto language = ReadValue(element, "Language");
    auto rcFile = ReadValue(element, "RCFile");
    auto flag = ReadValue(element, "FlagImage");
    if (!language || !rcFile || !flag || !IsPlainFileName(*rcFile) || !IsPlainFileName(*flag))
        return std::nullopt;
    SLangInfo info;
    info.language = *language;
    info.langCode = ReadValue(element, "LangCode").value_or(std::wstring());
    // A missing LANGID leaves 0, but one that is present and not a valid number, even an empty
    // one, refuses the whole element.
    if (auto langId = ReadValue(element, "LANGID"); langId && !ParseDword(*langId, info.langId))
        return std::nullopt;
    info.resourceFile = InFolder(folder, *rcFile);
    info.flagImage = InFolder(folder, *flag);
    return info;
}

} // namespace

// The entry has no resource file. SwitchLanguage recognises it by m_builtInIndex, not by the empty
// path.
void CLangManager::AddBuiltInLanguage(const std::wstring& folder, DWORD index)
{
    SLangInfo info;
    info.language = L"English (GB/US)";
    info.langId = 1033;
    info.flagImage = InFolder(folder, L"gbus.png");
    info.index = index;
    m_languages.push_back(std::move(info));
    m_builtInIndex = index;
}

bool CLangManager::LoadLanguages(const std::wstring& folder, DWORD firstIndex)
{
    m_languages.clear();
    // Added before the file is touched, so that each early return below still leaves one usable
    // language.
    AddBuiltInLanguage(folder, firstIndex);

    const std::string file = qbwin::WideToUtf8(InFolder(folder, L"langref.xml"));
    // The document owns all its nodes, so it must outlive the loop. The options forbid network
    // access and keep parser messages off stderr; a broken file shows only as null.
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return false;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || xmlStrcmp(root->name, BAD_CAST "langref") != 0)
        return false;

    DWORD index = firstIndex;
    for (xmlNode* node = root->children; node; node = node->next) {
        // The whitespace between elements arrives as text nodes and must not use up a number.
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "LangInfo") != 0)
            continue;
        // Counted before the checks, so a skipped element does not shift the later ones. With
        // firstIndex 10 and the second of three files missing, the list holds 10, 11 and 13.
        ++index;
        auto info = ReadLangInfo(node, folder);
        bool isFile = false;
        // A folder of that name exists too, hence the separate test for a file.
        if (!info || !PathExistsEx(info->resourceFile, &isFile) || !isFile)
            continue;
        info->index = index;
        m_languages.push_back(std::move(*info));
    }
    m_loaded = true;
    return true;
}

bool CLangManager::GetLangInfoByIndex(DWORD index, SLangInfo& info) const
{
    for (const SLangInfo& entry : m_languages) {
        if (entry.index == index) {
            info = entry;
            return true;
        }
    }
    return false;
}

bool CLangManager::GetLangInfoByLangID(DWORD langId, SLangInfo& info) const
{
    // The first match wins, and the built-in entry stands first: a listed language with the same
    // id is not found this way. Asking for 0 finds the first entry without a LANGID.
    for (const SLangInfo& entry : m_languages) {
        if (entry.langId == langId) {
            info = entry;
            return true;
        }
    }
    return false;
}

void CLangManager::SetLanguageByIndex(DWORD index)
{
    SLangInfo info;
    if (GetLangInfoByIndex(index, info))
        SwitchLanguage(info);
}

void CLangManager::SwitchLanguage(const SLangInfo& info)
{
    if (info.index == m_builtInIndex) {
        GetResModules().SetCurrentStrings(nullptr);
    } else {
        // A new table for each switch, filled before it is handed over, so the strings in use are
        // never half loaded.
        auto table = std::make_shared<CResStringTable>();
        VQVerify(table->LoadFromFile(info.resourceFile));
        GetResModules().SetCurrentStrings(std::move(table));
    }
    // The user's default for every category; on Linux the character classification of
    // the default is already the user's (the environment names it).
    std::setlocale(LC_ALL, "");
}

} // namespace MLHlpr
