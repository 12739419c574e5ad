#pragma once
// Markup that cannot be read: bad syntax, a limit passed, an unknown element or attribute,
// a value of the wrong form, or content an element cannot take. GetText is the message
// alone (the builder's messages word for word); GetLine the line of the markup it was found
// on (1 for the first; 0 when it concerns the text as a whole).

#include <exception>
#include <string>

namespace XTPExt {

class CMarkupParseError : public std::exception {
public:
    CMarkupParseError(std::wstring text, int line);
    const std::wstring& GetText() const { return m_text; }
    int GetLine() const { return m_line; }
    // "Line <n>: <text>" (the text alone for line 0).
    std::wstring GetDescription() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::wstring m_text;
    int m_line;
    std::string m_what;
};

} // namespace XTPExt
