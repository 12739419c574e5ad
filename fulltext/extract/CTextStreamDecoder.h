#pragma once
// Decodes the bytes of a text file that arrive in pieces. The first bytes decide the
// encoding: a byte-order mark (UTF-8, UTF-16LE, UTF-16BE); without one, UTF-8 when the first
// block is valid UTF-8, else the ANSI code page. A sequence cut by the end of one piece is
// completed with the next, so a piece boundary never breaks a character.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>

class CTextStreamDecoder {
public:
    enum class EEncoding { Undecided, Ansi, Utf8, Utf16LE, Utf16BE };

    // Appends the characters that the bytes complete to out.
    void Feed(const BYTE* data, std::size_t size, std::wstring& out);
    // The end of the input: what is still held is decoded as far as it goes.
    void Finish(std::wstring& out);
    EEncoding GetEncoding() const { return m_encoding; }

private:
    // Bytes looked at before an unmarked file is taken as UTF-8 or ANSI.
    static constexpr std::size_t kSniffSize = 4096;

    void Decide(bool atEnd);
    void DecodeHeld(bool atEnd, std::wstring& out);
    void DecodeUtf8(bool atEnd, std::wstring& out);
    void DecodeUtf16(bool atEnd, std::wstring& out);

    EEncoding m_encoding = EEncoding::Undecided;
    std::string m_held;       // bytes not decoded yet
    wchar_t m_highSurrogate = 0; // a UTF-16 pair cut between two pieces
};
