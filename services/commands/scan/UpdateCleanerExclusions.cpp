/*
 * Splits the setting's text into tokens, cuts each one at its colons into a kind and a value, and
 * sorts the values into attribute names and module GUIDs. Repeated tokens are not filtered out.
 */
#include "services/commands/scan/UpdateCleanerExclusions.h"

#include "core/text/VQStrHelpers.h"

void ParseUpdateCleanerExclusions(const std::wstring& selection, std::vector<std::wstring>& attributes,
                                  std::vector<GUID>& modules)
{
    attributes.clear();
    modules.clear();
    std::vector<std::wstring> tokens;
    TokenizeToVector(selection, L", \t\r\n", tokens);
    for (const std::wstring& token : tokens) {
        const std::size_t colon = token.find(L':');
        if (colon == std::wstring::npos)
            continue;
        const std::wstring_view kind = std::wstring_view(token).substr(0, colon);
        const std::size_t end = token.find(L':', colon + 1);
        // The value ends at a second colon, if there is one: "attr:Title:x" has colons at 4 and
        // 10, so 5 characters from position 5 give "Title". Without a second colon, npos takes the
        // rest.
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
