#pragma once
// The strings-file reading interface over a text-file reader.

#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/CVQStringsFileReadI.h"

class CVQStringsFileTxtReadImpl : public CVQStringsFileReadI {
public:
    explicit CVQStringsFileTxtReadImpl(std::shared_ptr<CTextFileRead> reader);

    HRESULT ReadLine(std::wstring& line) override;
    // A text file cannot go back: nothing happens.
    HRESULT Reset() override { return S_OK; }

private:
    std::shared_ptr<CTextFileRead> m_reader;
};
