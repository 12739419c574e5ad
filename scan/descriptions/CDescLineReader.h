#pragma once
// Lines of 8-bit text read from a file in blocks, for the description files found on
// scanned media. CR, LF and CR LF end a line. Memory stays bounded whatever the file
// holds: a line keeps at most its first maxLineBytes bytes (the rest of it is dropped),
// and reading stops after maxTotalBytes bytes of the file.

#include "core/files/CVQFileI.h"

#include <array>
#include <cstddef>
#include <string>

namespace VQScan {

class CDescLineReader {
public:
    CDescLineReader(CVQFileI& file, std::size_t maxLineBytes, LONGLONG maxTotalBytes);

    // The next line without its end; false at the end (or at the byte limit). A failing
    // read is thrown as CVQError.
    bool Next(std::string& line);
    // Whether reading stopped at the byte limit with bytes of the file left unread.
    bool StoppedAtLimit() const { return m_stoppedAtLimit; }
    // Whether the last line read was ended by a line end (not by the end or the limit).
    bool LastLineEnded() const { return m_lastEnded; }

private:
    // The next byte; false at the end or at the limit.
    bool NextByte(char& c);

    CVQFileI& m_file;
    const std::size_t m_maxLine;
    const LONGLONG m_maxTotal;
    LONGLONG m_total = 0;
    std::array<char, 16384> m_buffer{};
    std::size_t m_pos = 0;
    std::size_t m_count = 0;
    bool m_end = false;
    bool m_stoppedAtLimit = false;
    // A CR ended the previous line: an LF right after it belongs to that line end.
    bool m_afterCR = false;
    bool m_lastEnded = false;
};

} // namespace VQScan
