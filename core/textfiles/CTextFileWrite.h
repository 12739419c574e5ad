#pragma once
// Writes a text file in one of four encodings, its byte-order mark first (none for ANSI).
// Lines end with CR LF. Text outside the BMP is written whole: one four-byte sequence in
// UTF-8, a surrogate pair in UTF-16.

#include "core/textfiles/CTextFileBase.h"

#include <string_view>

class CTextFileWrite : public CTextFileBase {
public:
    // Puts the mark into the buffer; the file must not be null.
    CTextFileWrite(std::shared_ptr<CVQFileI> file, LONG encoding);
    // Writes out what is buffered; errors are only logged here (call Close to see them).
    ~CTextFileWrite() override;

    // S_OK or the code of a failing file write (its text stored in CVQErrorGlobal).
    HRESULT Write(std::wstring_view text);
    HRESULT WriteEndOfLine();
    HRESULT WriteLine(std::wstring_view text);
    // Writes out the buffer.
    HRESULT Close() override;
    // Writes out the buffer, moves the file to its end and marks the writer finished.
    HRESULT Finish();

private:
    void PutBytes(const BYTE* bytes, std::size_t count);
    void Encode(std::wstring_view text);
    void FlushBuffer();
};
