#pragma once
// The lexer of the query syntax: turns a query text into tokens ending in EOF. Syntax
// errors throw the index library's parse error (number 5) with the position.

#include <CLucene.h>

#include <string>
#include <vector>

namespace RKIdx {

enum EQueryTokenType {
    QT_AND = 0,
    QT_OR = 1,
    QT_NOT = 2,
    QT_PLUS = 3,
    QT_MINUS = 4,
    QT_LPAREN = 5,
    QT_RPAREN = 6,
    QT_COLON = 7,
    QT_CARAT = 8,
    QT_QUOTED = 9,
    QT_TERM = 10,
    QT_SLOP = 11,
    QT_FUZZY = 12,
    QT_PREFIXTERM = 13,
    QT_WILDTERM = 14,
    QT_RANGEIN = 15,
    QT_RANGEEX = 16,
    QT_NUMBER = 17,
    QT_EOF = 18,
};

struct SQueryToken {
    EQueryTokenType type = QT_EOF;
    std::wstring text;
};

class CCLQueryLexer {
public:
    explicit CCLQueryLexer(std::wstring text) : m_text(std::move(text)) {}
    // The whole token list, EOF last.
    std::vector<SQueryToken> Lex();

private:
    bool ReadToken(SQueryToken& token);
    void ReadDelimited(wchar_t close, EQueryTokenType type, const wchar_t* message, SQueryToken& token);
    void ReadTerm(SQueryToken& token);
    [[noreturn]] void Fail(const wchar_t* format, int character);

    std::wstring m_text;
    std::size_t m_pos = 0;
};

// Throws the library's parse error with the text.
[[noreturn]] void ThrowParseError(const std::wstring& text);

} // namespace RKIdx
