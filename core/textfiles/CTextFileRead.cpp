/*
 * Turns a file into lines in layers: NextByte refills the block buffer, NextUnit joins bytes into
 * UTF-16 units where needed, ReadLineUnits splits at line ends, and the ReadLine overloads convert
 * the result. The constructor settles the encoding before the first line, going back to the start
 * when it finds no mark. Inside, file failures travel as CVQError; ReadLine turns them into codes,
 * while the constructor lets them out.
 */
#include "core/textfiles/CTextFileRead.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kCR = 0x0D;
constexpr int kLF = 0x0A;
} // namespace

CTextFileRead::CTextFileRead(std::shared_ptr<CVQFileI> file) : CTextFileRead(std::move(file), 0) {}

CTextFileRead::CTextFileRead(std::shared_ptr<CVQFileI> file, std::size_t utf8Sample)
    : CTextFileBase(std::move(file), TEXT_ENC_ANSI)
{
    if (!m_file) {
        // With the buffer index still -1, this makes NextByte answer false before it touches the
        // null file.
        m_eof = true;
        return;
    }
    LONGLONG position = -1;
    // A failed GetPosition counts as not being at the start, so Rewind will then seek instead of
    // reusing the buffer.
    m_nextReadAtStart = SUCCEEDED(m_file->GetPosition(position)) && position == 0;
    DetectEncoding(utf8Sample);
}

void CTextFileRead::DetectEncoding(std::size_t utf8Sample)
{
    BYTE b0 = 0, b1 = 0, b2 = 0;
    if (NextByte(b0) && NextByte(b1)) {
        if (b0 == 0xFF && b1 == 0xFE) {
            m_encoding = TEXT_ENC_UTF16LE;
            // Returning without Rewind leaves the mark consumed, so the first line begins after
            // it.
            return;
        }
        if (b0 == 0xFE && b1 == 0xFF) {
            m_encoding = TEXT_ENC_UTF16BE;
            return;
        }
        if (b0 == 0xEF && b1 == 0xBB && NextByte(b2) && b2 == 0xBF) {
            m_encoding = TEXT_ENC_UTF8;
            return;
        }
    }
    m_encoding = TEXT_ENC_ANSI;
    // Without a mark the bytes just tested are text and must be read again. A file shorter than
    // two bytes comes here too.
    Rewind();
    if (utf8Sample > 0 && SampleIsUtf8(utf8Sample))
        m_encoding = TEXT_ENC_UTF8;
}

bool CTextFileRead::SampleIsUtf8(std::size_t sample)
{
    std::string bytes;
    BYTE b = 0;
    // NextByte refills the buffer when it is used up, and the append takes what is left of the
    // block. With full blocks, a sample of 20000 takes 1 + 16383 bytes, then 1 + 3615.
    while (bytes.size() < sample && NextByte(b)) {
        bytes.push_back(static_cast<char>(b));
        // The rest of the block in one go.
        const auto run = std::min(static_cast<std::size_t>(m_bufferCount - m_bufferIndex), sample - bytes.size());
        bytes.append(reinterpret_cast<const char*>(m_buffer.data()) + m_bufferIndex, run);
        m_bufferIndex += static_cast<LONG>(run);
    }
    // Saved before Rewind clears m_eof. If the sample size is reached before a read meets the end,
    // this is false, even when no byte follows.
    const bool whole = m_eof;
    Rewind();
    if (!whole) {
        // The sample may end inside a character: its last lead byte and what follows are
        // left out when they are fewer than the lead byte announces.
        std::size_t lead = bytes.size();
        // Steps back over continuation bytes (10xxxxxx) to the last lead byte. For a sample ending
        // in E2 82, lead - 1 is the index of E2, which announces 3 bytes; just 2 are there, so
        // both are dropped.
        while (lead > 0 && bytes.size() - lead < 4 && (static_cast<BYTE>(bytes[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0) {
            const auto first = static_cast<BYTE>(bytes[lead - 1]);
            const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            if (bytes.size() - (lead - 1) < length)
                bytes.resize(lead - 1);
        }
    }
    return qbwin::IsValidUtf8(bytes);
}

void CTextFileRead::Rewind()
{
    m_eof = false;
    if (m_bufferFromStart && m_bufferCount > 0) {
        // The file's position stays after the first block, where the buffer's bytes end.
        m_bufferIndex = 0;
        return;
    }
    // The buffer does not hold the first block, so the file itself goes back and everything known
    // about the buffer is forgotten.
    const HRESULT hr = m_file->Seek(0, FILE_BEGIN);
    if (FAILED(hr))
        ThrowFileError(hr);
    m_nextReadAtStart = true;
    m_bufferFromStart = false;
    m_fileEndsAfterBuffer = false;
    m_bufferIndex = -1;
    m_bufferCount = 0;
}

bool CTextFileRead::NextByte(BYTE& b)
{
    // An index of -1 means nothing is loaded or the end was met; an index equal to the count means
    // the block is used up.
    if (m_bufferIndex < 0 || m_bufferIndex >= m_bufferCount) {
        if (m_eof)
            return false;
        // After a rewind within a file of one block, the end is known already and no further read
        // is made.
        if (m_fileEndsAfterBuffer && m_bufferIndex >= 0) {
            m_eof = true;
            m_bufferIndex = -1;
            return false;
        }
        DWORD got = 0;
        const HRESULT hr = m_file->Read(m_buffer.data(), static_cast<DWORD>(kBufferSize), &got);
        if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && got == 0)) {
            m_nextReadAtStart = false;
            // m_bufferCount keeps its value at the end, which lets Rewind use the block again. In
            // a one-byte file the test for a second byte ends here, and Rewind then just sets the
            // index to 0.
            m_fileEndsAfterBuffer = m_bufferFromStart && m_bufferCount > 0;
            m_eof = true;
            m_bufferIndex = -1;
            return false;
        }
        if (FAILED(hr))
            ThrowFileError(hr);
        m_bufferCount = static_cast<LONG>(got);
        m_bufferIndex = 0;
        // The exchange makes this true just for a block read from the file's beginning; a later
        // block sets it to false.
        m_bufferFromStart = std::exchange(m_nextReadAtStart, false);
        m_fileEndsAfterBuffer = false;
    }
    b = m_buffer[static_cast<std::size_t>(m_bufferIndex++)];
    return true;
}

bool CTextFileRead::NextUnit(int& unit)
{
    BYTE first = 0;
    if (!NextByte(first))
        return false;
    if (m_encoding != TEXT_ENC_UTF16BE && m_encoding != TEXT_ENC_UTF16LE) {
        unit = first;
        return true;
    }
    BYTE second = 0;
    if (!NextByte(second))
        return false; // an odd last byte is no character
    // The bytes 20 AC are U+20AC in big-endian order; little-endian files hold AC 20.
    unit = m_encoding == TEXT_ENC_UTF16BE ? (first << 8 | second) : (second << 8 | first);
    return true;
}

// The unit that ended a line is kept and skipped by the next call, so no look-ahead is needed for
// CR LF. For "A\r\nB" the first call returns A and keeps CR; the second skips CR and LF and
// returns B.
bool CTextFileRead::ReadLineUnits(std::u16string& units)
{
    units.clear();
    int c = -1;
    bool have = false;
    if (m_pushedBack) {
        m_pushedBack = false;
        have = m_pushedChar >= 0;
        c = m_pushedChar;
    } else {
        have = NextUnit(c);
    }
    // The end of the previous line.
    if (have && c == kCR) {
        have = NextUnit(c);
        if (have && c == kLF)
            have = NextUnit(c);
    } else if (have && c == kLF) {
        // Just one line end is skipped, so "A\n\nB" yields an empty line between A and B.
        have = NextUnit(c);
    }
    // Nothing follows the last line end, so a file ending in one yields no extra empty line.
    if (!have)
        return false;
    while (have && c != kCR && c != kLF) {
        units.push_back(static_cast<char16_t>(c));
        have = NextUnit(c);
    }
    m_pushedBack = true;
    m_pushedChar = have ? c : -1;
    return true;
}

std::wstring CTextFileRead::UnitsToWide(const std::u16string& units) const
{
    if (m_encoding == TEXT_ENC_UTF16BE || m_encoding == TEXT_ENC_UTF16LE)
        return qbwin::Utf16ToWide(units);
    // For these encodings a unit is one byte, so the cast loses nothing. The line is converted as
    // a whole, which keeps multi-byte characters together.
    std::string bytes(units.size(), '\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        bytes[i] = static_cast<char>(units[i]);
    if (m_encoding == TEXT_ENC_UTF8)
        return qbwin::Utf8ToWide(bytes);
    std::wstring wide;
    // A code page that cannot be converted must not read as empty lines.
    if (!AnsiToWide(bytes, wide, m_codePage))
        ThrowFileError(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
    return wide;
}

HRESULT CTextFileRead::ReadLine(std::wstring& line)
{
    try {
        std::u16string units;
        if (!ReadLineUnits(units)) {
            line.clear();
            return STRSAFE_E_END_OF_FILE;
        }
        line = UnitsToWide(units);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT CTextFileRead::ReadLine(std::string& line)
{
    try {
        std::u16string units;
        if (!ReadLineUnits(units)) {
            line.clear();
            return STRSAFE_E_END_OF_FILE;
        }
        // ANSI bytes are copied without conversion, so the code page cannot alter or refuse them.
        if (m_encoding == TEXT_ENC_ANSI) {
            line.assign(units.size(), '\0');
            for (std::size_t i = 0; i < units.size(); ++i)
                line[i] = static_cast<char>(units[i]);
        } else {
            // An empty line still answers 1, so 0 can only mean an unknown code page.
            // m_defaultCharUsed stays set for later lines.
            if (WideToAnsi(UnitsToWide(units), line, m_codePage, m_defaultChar, &m_defaultCharUsed) == 0)
                ThrowFileError(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
        }
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}
