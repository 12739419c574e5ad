#pragma once
// A rendered report written to a disk file through a buffer, so that a report of any size
// takes the same memory.

#include "services/reports/engine/CReportSinkI.h"

#include "core/files/CVQFileI.h"

#include <memory>
#include <string>

namespace ISReport {

class CReportFileSink : public CReportSinkI {
public:
    // Creates or truncates the file.
    HRESULT Open(const std::wstring& path);
    HRESULT Write(std::string_view utf8) override;
    // Writes what is buffered and closes the file.
    HRESULT Close();

private:
    HRESULT Flush();

    std::shared_ptr<CVQFileI> m_file;
    std::string m_buffer;
};

} // namespace ISReport
