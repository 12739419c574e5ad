#pragma once
// A list of name patterns as StrMatchesSpecList takes it ("*.txt, *.doc"), made ready once
// for matching many names. The patterns "*.ext" whose ext holds no '*', '?' or '.' (what
// most lists hold) become one set of folded extensions: a name is matched by one look-up
// of its own extension, whatever the length of the list. Every other pattern is matched
// as StrMatchesSpec matches it. The answer is StrMatchesSpecList's for every name.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CMaskListMatcher {
public:
    // Matches no name.
    CMaskListMatcher() = default;
    explicit CMaskListMatcher(std::wstring_view maskList);

    bool Matches(std::wstring_view name) const;
    // The list as it was given.
    const std::wstring& GetMaskList() const { return m_maskList; }

private:
    struct SViewHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view text) const noexcept { return std::hash<std::wstring_view>{}(text); }
    };

    std::wstring m_maskList;
    bool m_all = false; // "*" or "*.*" is in the list
    std::unordered_set<std::wstring, SViewHash, std::equal_to<>> m_extensions; // ".txt": folded, with the dot
    std::size_t m_longestExtension = 0;
    std::vector<std::wstring> m_others;
};
