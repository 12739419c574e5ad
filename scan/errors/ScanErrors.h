#pragma once
// Scan errors put to the user and to the scan log: the question about a task's first error,
// the log lines of every collected error, and the display record the progress display
// builds from a question.

#include "scan/errors/SScanError.h"
#include "scan/base/SScanParams.h"

#include "model/events/CVQCmdCallbackI.h"
#include "model/item/CVQISI.h"

#include <cstdint>
#include <string>

namespace VQScan {

// One scan error as the progress display shows it.
struct SScanErrorDisplay {
    std::uint64_t itemId = 0;
    HRESULT hr = S_OK;
    std::wstring message;
    std::wstring origin;   // the failing object's display name, or "Scan service"
    std::wstring itemPath; // the item's physical path; empty when it has none
};

// The text without the line end that the system's message texts carry ("...\r\n"): a scan
// error's text is one line wherever it is shown or logged.
std::wstring WithoutLineEnd(std::wstring text);
// The error of an unknown exception in a scanning phase.
SScanError MakeInternalScanError();
// The text of a failure with that code: the description left in the last-error object when
// that object holds the same code (another failure may have left its text there), else the
// system's text of the code (empty when it has none).
std::wstring ScanFailureText(HRESULT code);
// An error with the text of ScanFailureText and no failing object.
SScanError MakeScanErrorFromLastError(HRESULT code);

// The question about the first error of the list (kind 1, code 134, its code and text, a
// CScanErrorInfo of the item and the failing object). errors must not be empty.
SCmdCallbackInfo MakeScanQuestion(const CVQISPtr& item, const ScanErrorList& errors);
// Puts the question about the first error to the scan's callback (returns when answered),
// then logs every error; the answer (101 abort, 102 retry, 103 skip, or what the callback
// gave). Without a callback the answer is 101.
LONG AskScanQuestion(const CVQISPtr& item, const ScanErrorList& errors, const SScanParams& params);
// Three lines per error when the scan logs: its code, its text, its object's name.
void LogScanTaskErrors(const ScanErrorList& errors, const SScanParams& params);
// Fills the display record of a scan question. A CVQError on the way leaves the record as
// far as it was filled.
void FillScanErrorRecord(const SCmdCallbackInfo& question, SScanErrorDisplay& display);

} // namespace VQScan
