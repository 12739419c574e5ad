#include "fulltext/extract/CTextStreamDecoder.h"

#include "core/text/VQTextConv.h"

#include <algorithm>

namespace {

// The length of the UTF-8 sequence that starts with b; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

// Decodes one complete sequence at p (length n); -1 when it is not valid UTF-8.
long DecodeSequence(const unsigned char* p, std::size_t n)
{
    if (n == 1)
        return p[0];
    long c = p[0] & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (p[i] & 0x3F);
    }
    static const long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    return c;
}

// True when the bytes are UTF-8, allowing a sequence cut at their end.
bool LooksUtf8(const std::string& bytes, bool atEnd)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = SequenceLength(p[i]);
        if (n == 0)
            return false;
        if (i + n > bytes.size())
            return !atEnd;
        if (DecodeSequence(p + i, n) < 0)
            return false;
        i += n;
    }
    return true;
}

void AppendAnsi(std::string_view bytes, std::wstring& out)
{
    std::wstring wide;
    AnsiToWide(bytes, wide, CP_ACP);
    out += wide;
}

} // namespace

void CTextStreamDecoder::Feed(const BYTE* data, std::size_t size, std::wstring& out)
{
    m_held.append(reinterpret_cast<const char*>(data), size);
    if (m_encoding == EEncoding::Undecided)
        Decide(false);
    if (m_encoding != EEncoding::Undecided)
        DecodeHeld(false, out);
}

void CTextStreamDecoder::Finish(std::wstring& out)
{
    if (m_encoding == EEncoding::Undecided)
        Decide(true);
    DecodeHeld(true, out);
}

void CTextStreamDecoder::Decide(bool atEnd)
{
    const auto* p = reinterpret_cast<const unsigned char*>(m_held.data());
    if (m_held.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        m_encoding = EEncoding::Utf8;
        m_held.erase(0, 3);
        return;
    }
    if (m_held.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        m_encoding = EEncoding::Utf16LE;
        m_held.erase(0, 2);
        return;
    }
    if (m_held.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        m_encoding = EEncoding::Utf16BE;
        m_held.erase(0, 2);
        return;
    }
    // Too short yet to tell a mark from text.
    if (!atEnd && m_held.size() < 3 && (m_held.empty() || p[0] == 0xEF || p[0] == 0xFF || p[0] == 0xFE))
        return;
    if (!atEnd && m_held.size() < kSniffSize)
        return;
    const std::string sniff = m_held.substr(0, kSniffSize);
    // A sequence cut at the end of the sniffed block is fine unless the block is all there is.
    const bool wholeInput = atEnd && m_held.size() <= kSniffSize;
    m_encoding = LooksUtf8(sniff, wholeInput) ? EEncoding::Utf8 : EEncoding::Ansi;
}

void CTextStreamDecoder::DecodeHeld(bool atEnd, std::wstring& out)
{
    switch (m_encoding) {
    case EEncoding::Undecided:
        return;
    case EEncoding::Ansi:
        // The program's ANSI code pages are single-byte ones: every byte is a character.
        AppendAnsi(m_held, out);
        m_held.clear();
        return;
    case EEncoding::Utf8:
        DecodeUtf8(atEnd, out);
        return;
    case EEncoding::Utf16LE:
    case EEncoding::Utf16BE:
        DecodeUtf16(atEnd, out);
        return;
    }
}

void CTextStreamDecoder::DecodeUtf8(bool atEnd, std::wstring& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(m_held.data());
    std::size_t i = 0;
    while (i < m_held.size()) {
        if (p[i] < 0x80) {
            // A run of ASCII, the bulk of most texts: widened as one block.
            std::size_t end = i + 1;
            while (end < m_held.size() && p[end] < 0x80)
                ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            std::copy(p + i, p + end, out.begin() + static_cast<std::ptrdiff_t>(at));
            i = end;
            continue;
        }
        const std::size_t n = SequenceLength(p[i]);
        if (n > 1 && i + n > m_held.size() && !atEnd)
            break; // completed by the next piece
        const long c = n == 0 || i + n > m_held.size() ? -1 : DecodeSequence(p + i, n);
        if (c < 0) {
            // A byte that is not UTF-8 inside UTF-8 text: most often a character of the ANSI page.
            AppendAnsi(std::string_view(m_held.data() + i, 1), out);
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += n;
    }
    m_held.erase(0, i);
}

void CTextStreamDecoder::DecodeUtf16(bool atEnd, std::wstring& out)
{
    const bool little = m_encoding == EEncoding::Utf16LE;
    const auto* p = reinterpret_cast<const unsigned char*>(m_held.data());
    std::size_t i = 0;
    for (; i + 1 < m_held.size(); i += 2) {
        const wchar_t unit = little ? static_cast<wchar_t>(p[i] | (p[i + 1] << 8))
                                    : static_cast<wchar_t>((p[i] << 8) | p[i + 1]);
        if (m_highSurrogate != 0) {
            const wchar_t high = m_highSurrogate;
            m_highSurrogate = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                out += static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            out += L'\xFFFD';
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            m_highSurrogate = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            out += L'\xFFFD';
        else
            out += unit;
    }
    m_held.erase(0, i);
    if (atEnd) {
        if (m_highSurrogate != 0 || !m_held.empty())
            out += L'\xFFFD';
        m_highSurrogate = 0;
        m_held.clear();
    }
}
