#pragma once
// Reads a report template file (XML, UTF-8):
//
//   <report>
//     <info title="..." description="..." author="..." versionMajor="1" versionMinor="0"/>
//     <variable name="..." value="..."/>
//     <title name="...">static text</title>
//     <data name="MasterData1"><column caption="..." field="..."/></data>
//     <summary name="...">static text</summary>
//   </report>
//
// Files come from outside: a file past kMaxReportTemplateBytes, a document that is not
// well-formed, an unknown element, a missing required attribute, a bad version number or
// counts past their caps are refused with a clear error, stored in the last-error object.

#include "services/reports/engine/SRptTemplate.h"

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>

namespace ISReport {

inline constexpr std::size_t kMaxReportTemplateBytes = 1u << 20;
inline constexpr std::size_t kMaxReportBands = 64;
inline constexpr std::size_t kMaxReportColumns = 128;
inline constexpr std::size_t kMaxReportVariables = 128;

// A file that is not a template of ours (malformed, unknown content).
inline constexpr HRESULT VQ_E_REPORT_TEMPLATE_INVALID = static_cast<HRESULT>(0x8007000Du);
// A template file past the size cap.
inline constexpr HRESULT VQ_E_REPORT_TEMPLATE_TOO_LARGE = static_cast<HRESULT>(0x800700DFu);

HRESULT ReadReportTemplateFile(const std::wstring& path, SRptTemplate& result);
HRESULT ParseReportTemplate(const void* buffer, std::size_t length, SRptTemplate& result);

} // namespace ISReport
