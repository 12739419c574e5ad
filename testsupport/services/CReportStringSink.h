#pragma once
// A rendered report kept in memory, for tests and fuzz targets.

#include "services/reports/engine/CReportSinkI.h"

#include <string>

namespace ISReport {

class CReportStringSink : public CReportSinkI {
public:
    HRESULT Write(std::string_view utf8) override
    {
        m_text.append(utf8);
        return S_OK;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace ISReport
