#pragma once
// Reads a text file line by line. The encoding comes from the byte-order mark (none:
// ANSI, read from the file's start; or, for a file whose encoding is stored nowhere, UTF-8
// when its start is valid UTF-8). CR, LF and CR LF all end a line; a line end at the
// very start of the file is taken for the end of a line before it and so yields no line.
// A lone surrogate of a UTF-16 file reads as U+FFFD; a byte that is not valid UTF-8, or
// that the ANSI code page does not define, reads as its byte escape (platform/win/StrConv.h).

#include "core/textfiles/CTextFileBase.h"

#include <string>

class CTextFileRead : public CTextFileBase {
public:
    // Detects the encoding at the file's position; throws CVQError when the file fails.
    // Without a file the reader is at its end.
    explicit CTextFileRead(std::shared_ptr<CVQFileI> file);
    // The same for a file of any origin: without a mark, its first utf8Sample bytes decide
    // between UTF-8 (when they are valid UTF-8, a character cut at the sample's end
    // included) and the ANSI code page. 0 reads as the form above.
    CTextFileRead(std::shared_ptr<CVQFileI> file, std::size_t utf8Sample);

    // S_OK and the line without its end; STRSAFE_E_END_OF_FILE and an empty line at the
    // end; a failing file read's code (its text stored in CVQErrorGlobal).
    HRESULT ReadLine(std::wstring& line);
    // The same in 8 bits: ANSI lines as they are, other encodings converted to the ANSI
    // code page.
    HRESULT ReadLine(std::string& line);

private:
    void DetectEncoding(std::size_t utf8Sample);
    // Whether the bytes from the current position up to sample are valid UTF-8.
    bool SampleIsUtf8(std::size_t sample);
    void Rewind();
    bool NextByte(BYTE& b);
    bool NextUnit(int& unit);
    // Units of the next line (bytes, or UTF-16 units); false at the end.
    bool ReadLineUnits(std::u16string& units);
    std::wstring UnitsToWide(const std::u16string& units) const;

    // Whether the next read starts at the file's beginning, and whether the buffer holds the
    // file's first block (read from its beginning, the file's position right after it): the
    // encoding's tests then go back to the start in the buffer, not through the file.
    bool m_nextReadAtStart = false;
    bool m_bufferFromStart = false;
    // The first block is the whole file: its end was read right after it.
    bool m_fileEndsAfterBuffer = false;
};
