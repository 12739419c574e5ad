#pragma once
// The error of a markup element class used in a way its class does not support (a base
// operation that a derived element must give). It stops the load of the page that holds
// the element.

#include <exception>
#include <string>

namespace XTPExt {

class CMarkupException : public std::exception {
public:
    explicit CMarkupException(std::wstring text);
    const std::wstring& GetText() const { return m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::wstring m_text;
    std::string m_what;
};

} // namespace XTPExt
