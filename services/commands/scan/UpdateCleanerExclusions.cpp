#include "services/commands/scan/UpdateCleanerExclusions.h"

#include <cwctype>

namespace {

std::vector<std::wstring> SplitTokens(const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    std::wstring token;
    for (wchar_t c : text) {
        if (c == L',' || std::iswspace(static_cast<wint_t>(c))) {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == L'\0';
}

} // namespace

void ParseUpdateCleanerExclusions(const std::wstring& selection, std::vector<std::wstring>& attributes,
                                  std::vector<GUID>& modules)
{
    attributes.clear();
    modules.clear();
    for (const std::wstring& token : SplitTokens(selection)) {
        const std::size_t colon = token.find(L':');
        if (colon == std::wstring::npos)
            continue;
        const std::wstring kind = token.substr(0, colon);
        const std::size_t end = token.find(L':', colon + 1);
        const std::wstring value = token.substr(colon + 1, end == std::wstring::npos ? end : end - colon - 1);
        if (value.empty())
            continue;
        if (EqualsNoCase(kind, L"attr")) {
            attributes.push_back(value);
        } else if (EqualsNoCase(kind, L"cleaner")) {
            // Only the exact text form names a module: a GUID in lower case names none.
            const std::optional<GUID> guid = qbwin::GuidFromString(value);
            if (guid && qbwin::GuidToString(*guid) == value)
                modules.push_back(*guid);
        }
    }
}
