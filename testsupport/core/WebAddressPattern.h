#pragma once
// The regular expression that web-link lists were once read with. The address finder must
// find exactly what it finds; tests and the text-file fuzz target compare the two (on short
// lines: the pattern's time grows with the square of a line's length).

#include <boost/xpressive/xpressive_dynamic.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

// (position, length) of the first address the pattern finds in text.
inline std::optional<std::pair<std::size_t, std::size_t>> FindWebAddressByPattern(const std::wstring& text)
{
    using namespace boost::xpressive;
    static const wsregex url = wsregex::compile(
        L"(([\\w]+:)?//)?(([\\d\\w]|%[a-fA-f\\d]{2,2})+(:([\\d\\w]|%[a-fA-f\\d]{2,2})+)?@)?"
        L"([\\d\\w][-\\d\\w]{0,253}[\\d\\w]\\.)+[\\w]{2,4}(:[\\d]+)?(/([-+_~.\\d\\w]|%[a-fA-f\\d]{2,2})*)*"
        L"(\\?(&?([-+_~.\\d\\w]|%[a-fA-f\\d]{2,2})=?)*)?(#([-+_~.\\d\\w]|%[a-fA-f\\d]{2,2})*)?");
    match_results<std::wstring::const_iterator> m;
    if (regex_search(text.cbegin(), text.cend(), m, url) && m.length(0) > 0)
        return std::make_pair(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)));
    return std::nullopt;
}
