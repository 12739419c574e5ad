/*
 * Turns markup text into a tree of SMarkupNode by recursive descent, in one forward pass. Read
 * makes a CReader for the one call; its Document takes what may stand before the root, the root
 * itself and the blanks and comments behind it, while Element and Content call each other for
 * nested elements. The parsing methods share one read position and one line count, and a method
 * that takes something leaves the position just behind it. The first error ends the whole read,
 * since Fail throws and no partial tree comes back.
 */
#include "uifw/markup/CMarkupXmlReader.h"

#include "uifw/markup/CMarkupParseError.h"
#include "uifw/markup/VQMarkupValues.h"

#include <cstdint>
#include <cwchar>

namespace XTPExt {

namespace {

// Keeps a reference to the text, so the text must outlive the reader, and serves one Document
// call, since nothing resets the position. m_pos never passes the end of the text: fixed jumps
// follow only a successful Ahead or find.
class CReader {
public:
    CReader(const std::wstring& text, int depth) : m_text(text), m_depth(depth) {}

    SMarkupNode Document()
    {
        if (m_text.size() > CMarkupXmlReader::kMaxTextChars)
            Fail(L"The markup is longer than " + std::to_wstring(CMarkupXmlReader::kMaxTextChars) + L" characters", 0);
        if (Ahead(L"\xFEFF"))
            ++m_pos;
        // The blank after "<?xml" sets the declaration apart from targets that merely begin so:
        // "<?xml-stylesheet" stays put and Misc refuses it as a processing instruction.
        if (Ahead(L"<?xml") && m_pos + 5 < m_text.size() && IsBlank(m_text[m_pos + 5]))
            SkipDeclaration();
        Misc();
        if (AtEnd())
            Fail(L"The markup has no element", Line());
        // Without the second test "</a>" would reach Element and fail there with the vaguer
        // message that a name was expected.
        if (!Ahead(L"<") || Ahead(L"</"))
            Fail(L"The markup must start with an element", Line());
        // The root counts as one level below the caller's depth: with depth 0 it is level 1, with
        // 63 it is level 64, the last one allowed.
        SMarkupNode root = Element(m_depth + 1);
        Misc();
        if (!AtEnd())
            Fail(L"Text after the end of the root element", Line());
        return root;
    }

private:
    [[noreturn]] static void Fail(const std::wstring& text, int line) { throw CMarkupParseError(text, line); }

    static bool IsBlank(wchar_t c) { return VQMarkup::IsBlank(c); }
    static bool IsNameStart(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_'; }
    // A colon is an ordinary name character, so "a:b" stays one name and no prefix is split off.
    static bool IsNameChar(wchar_t c)
    {
        return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L':';
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Works near the end without a length check: compare cuts the count to what is left, and a
    // shorter piece is unequal to s.
    bool Ahead(const wchar_t* s) const { return m_text.compare(m_pos, std::wcslen(s), s) == 0; }
    int Line() const { return m_line; }

    // Takes one character, counting lines and refusing what XML does not allow.
    wchar_t Take()
    {
        // The caller must have ruled out AtEnd. Only line feeds count as lines, so a CR LF pair is
        // one line end.
        const wchar_t c = m_text[m_pos++];
        if (c == L'\n')
            ++m_line;
        else if (!CMarkupXmlReader::IsAllowedChar(c))
            Fail(L"Character U+" + Hex(static_cast<std::uint32_t>(c)) + L" is not allowed in markup", m_line);
        return c;
    }

    static std::wstring Hex(unsigned v)
    {
        wchar_t buf[16];
        std::swprintf(buf, 16, L"%04X", v);
        return buf;
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(m_text[m_pos]))
            Take();
    }

    // The line passed in is where the construct opened, so an unclosed one is reported there and
    // not at the end of the text. The skipped characters still go through Take, which keeps the
    // line count right and refuses forbidden characters even in comments.
    void SkipUntil(const wchar_t* end, const wchar_t* what, int line)
    {
        while (!AtEnd()) {
            if (Ahead(end)) {
                m_pos += std::wcslen(end);
                return;
            }
            Take();
        }
        Fail(L"Unclosed " + std::wstring(what), line);
    }

    void SkipDeclaration()
    {
        const int line = Line();
        SkipUntil(L"?>", L"XML declaration", line);
    }

    // Blanks, comments; refuses document types and processing instructions.
    void Misc()
    {
        for (;;) {
            SkipBlanks();
            if (Ahead(L"<!--")) {
                Comment();
            } else if (Ahead(L"<!DOCTYPE") || Ahead(L"<!ENTITY")) {
                Fail(L"Document type declarations are not allowed in markup", Line());
            } else if (Ahead(L"<?")) {
                Fail(L"Processing instructions are not allowed in markup", Line());
            } else {
                return;
            }
        }
    }

    void Comment()
    {
        const int line = Line();
        // Steps over the opening first so that its dashes cannot serve as the closing ones:
        // "<!-->" is still open.
        m_pos += 4;
        SkipUntil(L"-->", L"comment", line);
    }

    std::wstring Name()
    {
        const std::size_t begin = m_pos;
        if (AtEnd() || !IsNameStart(m_text[m_pos]))
            Fail(L"A name was expected", Line());
        // Moves m_pos without Take, as name characters include no line feed and nothing forbidden.
        // The limit is tested after each step, so 128 characters pass and the 129th fails.
        while (!AtEnd() && IsNameChar(m_text[m_pos])) {
            ++m_pos;
            if (m_pos - begin > CMarkupXmlReader::kMaxNameChars)
                Fail(L"A name is longer than " + std::to_wstring(CMarkupXmlReader::kMaxNameChars) + L" characters", Line());
        }
        return m_text.substr(begin, m_pos - begin);
    }

    void Expect(wchar_t c, const wchar_t* what)
    {
        if (AtEnd() || m_text[m_pos] != c)
            Fail(std::wstring(L"'") + c + L"' was expected " + what, Line());
        Take();
    }

    // "&...;" at m_pos: appends the character it stands for.
    void Reference(std::wstring& out)
    {
        const int line = Line();
        const std::size_t semi = m_text.find(L';', m_pos);
        // The distance limit keeps a stray '&' from pairing with a semicolon far behind it. The
        // longest reference accepted below, "&#x" with eight digits and ";", has a distance of 11.
        if (semi == std::wstring::npos || semi - m_pos > 12)
            Fail(L"An '&' that does not start an entity (write \"&amp;\")", line);
        const std::wstring ref = m_text.substr(m_pos + 1, semi - m_pos - 1);
        static const std::pair<const wchar_t*, wchar_t> named[] = {
            {L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}};
        // The character goes straight to the output and is not read again, so "&amp;lt;" gives the
        // text "&lt;" and not "<".
        for (const auto& [name, c] : named) {
            if (ref == name) {
                out += c;
                m_pos = semi + 1;
                return;
            }
        }
        // Only a lower-case x marks hexadecimal; in "&#X41;" the X is taken as a bad decimal
        // digit. "&#x41;" gives 4 * 16 + 1 = 65, the letter A.
        if (ref.size() >= 2 && ref[0] == L'#') {
            const bool hex = ref[1] == L'x';
            const std::wstring digits = ref.substr(hex ? 2 : 1);
            unsigned long v = 0;
            // Eight digits at most keep v within 32 bits. After a bad or surplus digit the loop
            // runs on, but ok is already false and v is no longer used.
            bool ok = !digits.empty() && digits.size() <= 8;
            for (wchar_t c : digits) {
                unsigned d = 0;
                if (c >= L'0' && c <= L'9')
                    d = c - L'0';
                else if (hex && c >= L'a' && c <= L'f')
                    d = c - L'a' + 10;
                else if (hex && c >= L'A' && c <= L'F')
                    d = c - L'A' + 10;
                else
                    ok = false;
                v = v * (hex ? 16 : 10) + d;
            }
            // A reference cannot bring in what the text itself may not hold: "&#0;" and surrogate
            // numbers such as "&#xD800;" are refused.
            const bool allowed = v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) ||
                                 (v >= 0xE000 && v <= 0xFFFD) || (v >= 0x10000 && v <= 0x10FFFF);
            if (!ok || !allowed)
                Fail(L"Invalid character reference '&" + ref + L";'", line);
            out += static_cast<wchar_t>(v);
            m_pos = semi + 1;
            return;
        }
        Fail(L"Unknown entity '&" + ref + L";'", line);
    }

    std::wstring AttrValue(const std::wstring& name)
    {
        if (AtEnd() || (m_text[m_pos] != L'"' && m_text[m_pos] != L'\''))
            Fail(L"The value of attribute '" + name + L"' must be quoted", Line());
        const int line = Line();
        const wchar_t quote = Take();
        std::wstring value;
        for (;;) {
            if (AtEnd())
                Fail(L"Unclosed value of attribute '" + name + L"'", line);
            const wchar_t c = m_text[m_pos];
            // Only the quote that opened the value ends it, so an apostrophe may stand in a value
            // within double quotes.
            if (c == quote) {
                ++m_pos;
                return value;
            }
            if (c == L'<')
                Fail(L"'<' in the value of attribute '" + name + L"' (write \"&lt;\")", Line());
            // A referenced character skips the blank replacement below: "&#10;" puts a real line
            // feed into the value, while a typed one becomes a space.
            if (c == L'&') {
                Reference(value);
            } else {
                // Line ends and tabs in a value read as blanks, as in XML.
                const wchar_t t = Take();
                value += (t == L'\n' || t == L'\r' || t == L'\t') ? L' ' : t;
            }
            // Tested after every character, so an overlong value stops the read at once instead of
            // being collected to its end.
            if (value.size() > CMarkupXmlReader::kMaxAttrChars)
                Fail(L"The value of attribute '" + name + L"' is longer than " +
                         std::to_wstring(CMarkupXmlReader::kMaxAttrChars) + L" characters",
                     line);
        }
    }

    void CountNode()
    {
        if (++m_nodes > CMarkupXmlReader::kMaxNodes)
            Fail(L"The markup has more than " + std::to_wstring(CMarkupXmlReader::kMaxNodes) + L" elements and texts", Line());
    }

    // An element at m_pos ('<' ahead), `depth` levels deep.
    SMarkupNode Element(int depth)
    {
        // The limit also bounds the recursion through Content, and with it the use of the call
        // stack.
        if (depth > CMarkupXmlReader::kMaxDepth)
            Fail(L"Elements are nested deeper than " + std::to_wstring(CMarkupXmlReader::kMaxDepth) + L" levels", Line());
        CountNode();
        SMarkupNode node;
        node.line = Line();
        Take(); // '<'
        node.tag = Name();
        for (;;) {
            // Must be noted before SkipBlanks, after which the blank can no longer be seen. It
            // refuses a="1"b="2", while "/>" and ">" need no blank before them.
            const bool blank = !AtEnd() && IsBlank(m_text[m_pos]);
            SkipBlanks();
            if (AtEnd())
                Fail(L"Unclosed start tag of element '" + node.tag + L"'", node.line);
            if (Ahead(L"/>")) {
                m_pos += 2;
                return node;
            }
            if (m_text[m_pos] == L'>') {
                ++m_pos;
                break;
            }
            if (!blank)
                Fail(L"A blank was expected before an attribute of element '" + node.tag + L"'", Line());
            const std::wstring name = Name();
            for (const auto& attr : node.attrs) {
                if (attr.first == name)
                    Fail(L"Attribute '" + name + L"' is given twice on element '" + node.tag + L"'", Line());
            }
            // Tested before the new attribute is added: 64 are accepted and the 65th fails.
            if (node.attrs.size() == CMarkupXmlReader::kMaxAttributes)
                Fail(L"Element '" + node.tag + L"' has more than " + std::to_wstring(CMarkupXmlReader::kMaxAttributes) +
                         L" attributes",
                     Line());
            SkipBlanks();
            Expect(L'=', (L"after attribute '" + name + L"'").c_str());
            SkipBlanks();
            node.attrs.emplace_back(name, AttrValue(name));
        }
        Content(node, depth);
        return node;
    }

    void AppendText(SMarkupNode& node, std::wstring& text, int line)
    {
        // Adjacent tags thus leave no empty node between them. Text made of blanks alone is not
        // empty and does become a child.
        if (text.empty())
            return;
        CountNode();
        SMarkupNode piece;
        piece.line = line;
        piece.text = std::move(text);
        node.children.push_back(std::move(piece));
        // A moved-from string has an unspecified value, and Content goes on collecting in this
        // one.
        text.clear();
    }

    // The content up to and with the end tag of `node`.
    void Content(SMarkupNode& node, int depth)
    {
        // Text is gathered here and becomes a child only at the next child element or at the end
        // tag. Comments and CDATA sections do not split it: "a<!-- x -->b" gives one piece "ab"
        // with the line of the "a".
        std::wstring text;
        int textLine = Line();
        for (;;) {
            if (AtEnd())
                Fail(L"Element '" + node.tag + L"' (line " + std::to_wstring(node.line) + L") is not closed", Line());
            // The longer openings must be tested before the plain '<' further down, which would
            // take an end tag, a comment or a CDATA section for a child element.
            if (Ahead(L"</")) {
                // Added before returning, so that text behind the last child element keeps its
                // place as the last child.
                AppendText(node, text, textLine);
                m_pos += 2;
                const int line = Line();
                const std::wstring name = Name();
                SkipBlanks();
                Expect(L'>', (L"to end the end tag of element '" + name + L"'").c_str());
                if (name != node.tag)
                    Fail(L"The end tag '" + name + L"' does not match element '" + node.tag + L"' (line " +
                             std::to_wstring(node.line) + L")",
                         line);
                return;
            }
            if (Ahead(L"<!--")) {
                Comment();
            } else if (Ahead(L"<![CDATA[")) {
                const int line = Line();
                m_pos += 9;
                // textLine moves only while nothing is collected, so that a piece keeps the line
                // where it began.
                if (text.empty())
                    textLine = line;
                for (;;) {
                    if (AtEnd())
                        Fail(L"Unclosed CDATA section", line);
                    if (Ahead(L"]]>")) {
                        m_pos += 3;
                        break;
                    }
                    // References are not replaced here, so "&lt;" stays four characters, but Take
                    // still refuses forbidden characters.
                    text += Take();
                }
            } else if (Ahead(L"<!")) {
                Fail(L"Document type declarations are not allowed in markup", Line());
            } else if (Ahead(L"<?")) {
                Fail(L"Processing instructions are not allowed in markup", Line());
            } else if (m_text[m_pos] == L'<') {
                AppendText(node, text, textLine);
                // The text before the child was added just above, which keeps the children in
                // document order.
                node.children.push_back(Element(depth + 1));
            } else {
                if (text.empty())
                    textLine = Line();
                if (m_text[m_pos] == L'&')
                    Reference(text);
                else
                    text += Take();
            }
        }
    }

    const std::wstring& m_text;
    int m_depth;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::size_t m_nodes = 0;
};

} // namespace

bool CMarkupXmlReader::IsAllowedChar(wchar_t c)
{
    // The unsigned form sends a negative value, possible where wchar_t is signed, above 0x10FFFF,
    // where it is refused.
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x20)
        return c == L'\t' || c == L'\n' || c == L'\r';
    return u != 0xFFFE && u != 0xFFFF && (u < 0xD800 || u > 0xDFFF) && u <= 0x10FFFF;
}

SMarkupNode CMarkupXmlReader::Read(const std::wstring& text, int depth)
{
    return CReader(text, depth).Document();
}

} // namespace XTPExt
