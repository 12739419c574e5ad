#include "core/text/CMaskListMatcher.h"

#include "core/text/VQStrHelpers.h"

#include <algorithm>
#include <iterator>

namespace {

// The ".ext" of a pattern "*.ext" whose ext holds no wildcard and no dot; empty otherwise.
std::wstring_view PlainExtensionOf(std::wstring_view pattern)
{
    if (pattern.size() < 2 || pattern[0] != L'*' || pattern[1] != L'.')
        return {};
    const std::wstring_view extension = pattern.substr(1);
    if (extension.find_first_of(L"*?.", 1) != std::wstring_view::npos)
        return {};
    return extension;
}

} // namespace

CMaskListMatcher::CMaskListMatcher(std::wstring_view maskList) : m_maskList(maskList)
{
    std::vector<std::wstring> patterns;
    TokenizeToVector(maskList, L" ,", patterns, true);
    for (std::wstring& pattern : patterns) {
        if (pattern == L"*" || pattern == L"*.*") {
            m_all = true;
        } else if (const std::wstring_view extension = PlainExtensionOf(pattern); !extension.empty()) {
            std::wstring folded(extension);
            for (wchar_t& c : folded)
                c = FoldCase(c);
            m_longestExtension = std::max(m_longestExtension, folded.size());
            m_extensions.insert(std::move(folded));
        } else {
            m_others.push_back(std::move(pattern));
        }
    }
}

bool CMaskListMatcher::Matches(std::wstring_view name) const
{
    if (m_all)
        return true;
    // "*.ext" matches exactly the names that end in ".ext": as ext holds no dot, the names
    // whose extension (from their last dot) is ".ext".
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos && name.size() - dot <= m_longestExtension) {
        const std::size_t length = name.size() - dot;
        wchar_t buffer[32];
        std::wstring longer;
        wchar_t* folded = buffer;
        if (length > std::size(buffer)) {
            longer.resize(length);
            folded = longer.data();
        }
        for (std::size_t i = 0; i < length; ++i)
            folded[i] = FoldCase(name[dot + i]);
        if (m_extensions.find(std::wstring_view(folded, length)) != m_extensions.end())
            return true;
    }
    return std::any_of(m_others.begin(), m_others.end(),
                       [&](const std::wstring& pattern) { return StrMatchesSpec(name, pattern); });
}
