#pragma once
// Reads a text file line by line. The encoding comes from the byte-order mark (none:
// ANSI, read from the file's start). CR, LF and CR LF all end a line; a line end at the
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

    // S_OK and the line without its end; STRSAFE_E_END_OF_FILE and an empty line at the
    // end; a failing file read's code (its text stored in CVQErrorGlobal).
    HRESULT ReadLine(std::wstring& line);
    // The same in 8 bits: ANSI lines as they are, other encodings converted to the ANSI
    // code page.
    HRESULT ReadLine(std::string& line);

private:
    void DetectEncoding();
    void Rewind();
    bool NextByte(BYTE& b);
    bool NextUnit(int& unit);
    // Units of the next line (bytes, or UTF-16 units); false at the end.
    bool ReadLineUnits(std::u16string& units);
    std::wstring UnitsToWide(const std::u16string& units) const;
};
