#pragma once
// One failure that a scan task collected: of a driver, a nested-element report, a scan
// service or the filling of a space's drivers and services. A task asks the user once per
// phase about the first of them and logs them all.

#include "model/pluggable/CVQCoreObjectI.h"

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace VQScan {

struct SScanError {
    HRESULT code = E_FAIL;
    std::wstring text;              // the description; may be empty
    CVQCoreObjectPtr failingObject; // the driver or scan service, or empty
};

using ScanErrorList = std::vector<SScanError>;

// The answers to a scan question.
inline constexpr LONG kScanAnswerAbort = 101;
inline constexpr LONG kScanAnswerRetry = 102;
inline constexpr LONG kScanAnswerSkip = 103;

// The notification that carries a scan question (kind 1).
inline constexpr LONG kScanQuestionKind = 1;
inline constexpr LONG kScanQuestionCode = 134;

} // namespace VQScan
