#pragma once
// The strings-file writing interface over a text-file writer.

#include "core/textfiles/CTextFileWrite.h"
#include "core/textfiles/CVQStringsFileWriteI.h"

class CVQStringsFileTxtWriteImpl : public CVQStringsFileWriteI {
public:
    explicit CVQStringsFileTxtWriteImpl(std::shared_ptr<CTextFileWrite> writer);

    HRESULT Write(const std::wstring& text) override;
    HRESULT WriteLine(const std::wstring& text) override;
    HRESULT WriteEndOfLine() override;
    // Writes out what is buffered and leaves the file at its end; answers a failing write.
    HRESULT Close() override;

private:
    std::shared_ptr<CTextFileWrite> m_writer;
};
