#pragma once
// Strings file over one CVQFileI: the reader and the writer are made on first use and
// share the file and its position. The writer puts its byte-order mark at the position
// the file has when the first text is written.

#include "core/files/CVQFileI.h"
#include "core/textfiles/CVQStringsFileReadI.h"
#include "core/textfiles/CVQStringsFileTxtReadImpl.h"
#include "core/textfiles/CVQStringsFileTxtWriteImpl.h"
#include "core/textfiles/CVQStringsFileWriteI.h"

class CVQStringsFileFileImpl : public CVQStringsFileReadI, public CVQStringsFileWriteI {
public:
    CVQStringsFileFileImpl(std::shared_ptr<CVQFileI> file, LONG encoding);

    HRESULT ReadLine(std::wstring& line) override;
    HRESULT Reset() override;

    HRESULT Write(const std::wstring& text) override;
    HRESULT WriteLine(const std::wstring& text) override;
    HRESULT WriteEndOfLine() override;
    HRESULT Close() override;

private:
    HRESULT EnsureReader();
    HRESULT EnsureWriter();

    std::shared_ptr<CVQFileI> m_file;
    std::shared_ptr<CVQStringsFileTxtReadImpl> m_reader;
    std::shared_ptr<CVQStringsFileTxtWriteImpl> m_writer;
    LONG m_encoding;
};
