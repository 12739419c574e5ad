#pragma once
// A report template as read from its file: the report information, the variables and the
// bands in the order they are printed. Templates hold static text and field names only;
// nothing in them is run.

#include "services/reports/engine/CRptReportI.h"

#include <string>
#include <utility>
#include <vector>

namespace ISReport {

enum class ERptBandKind { Title, Data, Summary };

struct SRptColumn {
    std::wstring caption;
    std::wstring field;
};

struct SRptBandDef {
    ERptBandKind kind = ERptBandKind::Title;
    std::wstring name;
    std::wstring text;                // title and summary bands
    std::vector<SRptColumn> columns;  // data bands
};

struct SRptTemplate {
    SRptReportOptions options;
    std::vector<std::pair<std::wstring, std::wstring>> variables; // name, value
    std::vector<SRptBandDef> bands;
};

} // namespace ISReport
