#pragma once
// Line-oriented text over any CVQFileI, in one of four encodings, read and written in
// blocks of 16 KiB. CTextFileRead and CTextFileWrite build on it.

#include "core/files/CVQFileI.h"
#include "core/text/VQTextConv.h"

#include <array>
#include <memory>

// Encoding types, as stored by callers.
enum ETextEncoding : LONG {
    TEXT_ENC_ANSI = 0,     // the ANSI code page setting
    TEXT_ENC_UTF16BE = 1,  // mark FE FF
    TEXT_ENC_UTF16LE = 2,  // mark FF FE
    TEXT_ENC_UTF8 = 3,     // mark EF BB BF
};

class CTextFileBase {
public:
    virtual ~CTextFileBase() = default;
    CTextFileBase(const CTextFileBase&) = delete;
    CTextFileBase& operator=(const CTextFileBase&) = delete;

    // Nothing to do for the base and the reader; the writer writes out its buffer.
    virtual HRESULT Close() { return S_OK; }

    LONG GetEncoding() const { return m_encoding; }
    bool IsEndOfFile() const { return m_eof; }
    // Set when an ANSI conversion had to use the default character.
    bool IsDefaultCharUsed() const { return m_defaultCharUsed; }

protected:
    static constexpr std::size_t kBufferSize = 16384;

    CTextFileBase(std::shared_ptr<CVQFileI> file, LONG encoding);
    // A failed file call travels as CVQError with the file's code and the system text.
    [[noreturn]] static void ThrowFileError(HRESULT hr);

    LONG m_encoding;
    std::shared_ptr<CVQFileI> m_file;
    bool m_eof = false;
    std::array<BYTE, kBufferSize> m_buffer{};
    LONG m_bufferIndex = -1;
    LONG m_bufferCount = 0;
    char m_defaultChar = 0; // 0: '?'
    bool m_defaultCharUsed = false;
    UINT m_codePage = CP_ACP;
    bool m_pushedBack = false;
    // The unit that ended the previous line; -1 for the end of the input.
    int m_pushedChar = -1;
};
