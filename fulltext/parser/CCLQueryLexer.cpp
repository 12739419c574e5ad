/*
 * Splits a query string into typed tokens, ending with QT_EOF, for the recursive parser. Lex calls
 * ReadToken until the text runs out; ReadToken picks the kind of token from its first character
 * and hands quoted text, ranges and plain terms to ReadDelimited and ReadTerm. They advance the
 * shared cursor m_pos, which the error messages also report. Backslashes and delimiters stay in
 * the token text, and the parser deals with them.
 */
#include "fulltext/parser/internal/CCLQueryLexer.h"

#include <cwchar>
#include <cwctype>

namespace RKIdx {

namespace {

// The star, question mark and backslash are absent, so they stay inside a term for ReadTerm to
// judge.
bool IsTermEnd(wchar_t c)
{
    switch (c) {
    case L'\t': case L'\n': case L'\r': case L' ': case L'!': case L'"': case L'(': case L')': case L'+':
    case L'-': case L':': case L'[': case L']': case L'^': case L'{': case L'}': case L'~':
        return true;
    default:
        return false;
    }
}

bool IsEscapable(wchar_t c)
{
    // wcschr also finds the terminating null, hence the separate test for zero.
    return std::wcschr(L"\\+-!():^[]{}~*\"", c) != nullptr && c != 0;
}

// word must be given in upper case, as only text is converted. Both must end together, so "ANDY"
// does not match AND.
bool EqualsNoCase(const std::wstring& text, const wchar_t* word)
{
    std::size_t i = 0;
    for (; i < text.size() && word[i]; ++i) {
        if (std::towupper(static_cast<wint_t>(text[i])) != static_cast<wint_t>(word[i]))
            return false;
    }
    return i == text.size() && !word[i];
}

} // namespace

void ThrowParseError(const std::wstring& text)
{
    throw CLuceneError(CL_ERR_Parse, text.c_str(), false);
}

// format takes three integers in this order: the character code, the position and the line.
// Control does not come back, since ThrowParseError throws.
void CCLQueryLexer::Fail(const wchar_t* format, int character)
{
    // Column and line of the reader: queries are one line.
    wchar_t message[160];
    std::swprintf(message, sizeof message / sizeof message[0], format, character, static_cast<int>(m_pos), 1);
    ThrowParseError(message);
}

std::vector<SQueryToken> CCLQueryLexer::Lex()
{
    std::vector<SQueryToken> tokens;
    SQueryToken token;
    while (ReadToken(token))
        tokens.push_back(std::move(token));
    // The closing EOF means the list is never empty, which lets Parse read its front without a
    // test.
    tokens.push_back(SQueryToken{QT_EOF, {}});
    return tokens;
}

bool CCLQueryLexer::ReadToken(SQueryToken& token)
{
    while (m_pos < m_text.size() && std::iswspace(static_cast<wint_t>(m_text[m_pos])))
        ++m_pos;
    if (m_pos >= m_text.size())
        return false;
    const wchar_t c = m_text[m_pos];
    token.text.assign(1, c);
    switch (c) {
    case L'+': token.type = QT_PLUS; ++m_pos; return true;
    case L'-': token.type = QT_MINUS; ++m_pos; return true;
    case L'(': token.type = QT_LPAREN; ++m_pos; return true;
    case L')': token.type = QT_RPAREN; ++m_pos; return true;
    case L':': token.type = QT_COLON; ++m_pos; return true;
    case L'!': token.type = QT_NOT; ++m_pos; return true;
    case L'^': token.type = QT_CARAT; ++m_pos; return true;
    case L'"': ReadDelimited(L'"', QT_QUOTED, L"Unterminated string! %d %d::%d", token); return true;
    case L'[': ReadDelimited(L']', QT_RANGEIN, L"Unterminated inclusive range! %d %d::%d", token); return true;
    case L'{': ReadDelimited(L'}', QT_RANGEEX, L"Unterminated exclusive range! %d %d::%d", token); return true;
    case L']':
    case L'}':
        Fail(L"Unrecognized char %d at %d::%d.", c);
    case L'~': {
        ++m_pos;
        // A digit right after the tilde makes a slop, so ~3 gives the token "~3", while ~x gives
        // QT_FUZZY and leaves x for the next token.
        if (m_pos < m_text.size() && std::iswdigit(static_cast<wint_t>(m_text[m_pos]))) {
            token.type = QT_SLOP;
            while (m_pos < m_text.size() && std::iswdigit(static_cast<wint_t>(m_text[m_pos])) && token.text.size() < 99)
                token.text.push_back(m_text[m_pos++]);
        } else {
            token.type = QT_FUZZY;
        }
        return true;
    }
    default:
        ReadTerm(token);
        return true;
    }
}

void CCLQueryLexer::ReadDelimited(wchar_t close, EQueryTokenType type, const wchar_t* message, SQueryToken& token)
{
    const wchar_t open = m_text[m_pos++];
    token.type = type;
    token.text.assign(1, open);
    while (m_pos < m_text.size() && m_text[m_pos] != close)
        token.text.push_back(m_text[m_pos++]);
    if (m_pos >= m_text.size())
        Fail(message, open);
    token.text.push_back(m_text[m_pos++]);
}

void CCLQueryLexer::ReadTerm(SQueryToken& token)
{
    token.text.clear();
    std::size_t stars = 0;
    bool question = false;
    while (m_pos < m_text.size() && !IsTermEnd(m_text[m_pos])) {
        const wchar_t c = m_text[m_pos++];
        if (c == L'\\') {
            if (m_pos >= m_text.size() || !IsEscapable(m_text[m_pos]))
                Fail(L"Unrecognized escape sequence at %d %d::%d", c);
            token.text.push_back(c);
            const wchar_t escaped = m_text[m_pos++];
            stars += escaped == L'*';
            question |= escaped == L'?';
            token.text.push_back(escaped);
            continue;
        }
        stars += c == L'*';
        question |= c == L'?';
        token.text.push_back(c);
    }
    // The order matters: a question mark decides first, then a single star at the end, so doc* is
    // a prefix while d*c, a** and d?c* are wildcards. Only then are the operator words tested.
    if (question)
        token.type = QT_WILDTERM;
    else if (stars == 1 && token.text.back() == L'*')
        token.type = QT_PREFIXTERM;
    else if (stars > 0)
        token.type = QT_WILDTERM;
    else if (EqualsNoCase(token.text, L"AND") || token.text == L"&&")
        token.type = QT_AND;
    else if (EqualsNoCase(token.text, L"OR") || token.text == L"||")
        token.type = QT_OR;
    else if (EqualsNoCase(token.text, L"NOT"))
        token.type = QT_NOT;
    else {
        // Text without letters counts as a number, which MatchTerm needs after a caret: 2.5 is
        // QT_NUMBER and 2x is QT_TERM.
        bool letter = false;
        for (wchar_t ch : token.text)
            letter |= std::iswalpha(static_cast<wint_t>(ch)) != 0;
        token.type = letter ? QT_TERM : QT_NUMBER;
    }
}

} // namespace RKIdx
