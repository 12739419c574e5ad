#pragma once
// Where a rendered report goes, piece by piece (UTF-8 text).

#include "platform/win/WinTypes.h"

#include <string_view>

namespace ISReport {

class CReportSinkI {
public:
    virtual ~CReportSinkI() = default;
    virtual HRESULT Write(std::string_view utf8) = 0;
};

} // namespace ISReport
