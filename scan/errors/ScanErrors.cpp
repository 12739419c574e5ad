/*
 * Turns failures collected by a scan into a question for the user, log lines and a display record.
 * MakeScanQuestion packs the first error with its item into a CScanErrorInfo, AskScanQuestion
 * sends that to the callback and logs the whole list, and FillScanErrorRecord unpacks the same
 * object on the display's side. Texts lose their line ends at each of these points.
 */
#include "scan/errors/ScanErrors.h"

#include "scan/errors/CScanErrorInfo.h"

#include "model/access/ISPhysicalPath.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/log/RKLogEnterFunction.h"

namespace VQScan {
namespace {

constexpr const wchar_t* kInternalScanErrorText = L"Internal scan error";
constexpr const wchar_t* kNoTextMessage = L"File processing error";
constexpr const wchar_t* kNoObjectOrigin = L"Scan service";

} // namespace

std::wstring WithoutLineEnd(std::wstring text)
{
    // Strips the whole run at the end, so "Denied.\r\n" becomes "Denied."; line breaks inside the
    // text stay.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

SScanError MakeInternalScanError()
{
    return SScanError{E_FAIL, kInternalScanErrorText, nullptr};
}

std::wstring ScanFailureText(HRESULT code)
{
    // Code and description are read from one snapshot, so the text returned belongs to the code
    // that was compared.
    const CVQError last = CVQErrorGlobal::Snapshot();
    if (last.GetCode() == code && !last.GetDescription().empty())
        return WithoutLineEnd(last.GetDescription());
    return WithoutLineEnd(FormatSystemMessage(static_cast<DWORD>(code)));
}

SScanError MakeScanErrorFromLastError(HRESULT code)
{
    return SScanError{code, ScanFailureText(code), nullptr};
}

SCmdCallbackInfo MakeScanQuestion(const CVQISPtr& item, const ScanErrorList& errors)
{
    VQVerify(!errors.empty());
    // Only the first error reaches the user; the others are seen in the log alone.
    const SScanError& first = errors.front();
    SCmdCallbackInfo question(kScanQuestionKind, std::make_shared<CScanErrorInfo>(item, first.failingObject));
    question.code = kScanQuestionCode;
    question.hr = first.code;
    question.text = WithoutLineEnd(first.text);
    return question;
}

LONG AskScanQuestion(const CVQISPtr& item, const ScanErrorList& errors, const SScanParams& params)
{
    const SCmdCallbackInfo question = MakeScanQuestion(item, errors);
    const LONG answer = params.callback ? params.callback->Notify(question) : kScanAnswerAbort;
    // Logged after the answer is in, and whatever the answer was, so a retry or skip still leaves
    // its errors in the log.
    LogScanTaskErrors(errors, params);
    return answer;
}

void LogScanTaskErrors(const ScanErrorList& errors, const SScanParams& params)
{
    CRKLog* log = params.LogIfOn();
    if (!log)
        return;
    static constexpr const wchar_t* kOperation = L"VQScan::CScanTaskBaseImpl::_LogScanTaskErrors";
    RKLogEnterFunction scope(*log, kOperation);
    for (const SScanError& error : errors) {
        log->LogExitResult(kOperation, error.code);
        log->LogEntry(2, L"description: " + WithoutLineEnd(error.text));
        log->LogEntry(2, std::wstring(L"object code: ") + (error.failingObject ? error.failingObject->GetName() : L"<none>"));
    }
}

void FillScanErrorRecord(const SCmdCallbackInfo& question, SScanErrorDisplay& display)
{
    try {
        const std::shared_ptr<CScanErrorInfo> info = CScanErrorInfo::From(question.object);
        VQVerifyNotNull(info);
        const CVQISPtr& item = info->GetIS();
        VQVerifyNotNull(item);

        std::wstring path;
        // An item without a physical path is no failure here: the path is blanked and the rest is
        // still filled.
        display.itemPath = SUCCEEDED(GetISPhysicalPath(item, nullptr, path)) ? path : std::wstring();

        std::wstring origin;
        // Origin stays empty both without a failing object and when its properties give no display
        // name; the next step covers both.
        if (const CVQCoreObjectPtr& object = info->GetFailingObject())
            GetPropString(object->GetProps(), kCOPropDisplayName, origin);
        display.origin = origin.empty() ? kNoObjectOrigin : origin;

        display.itemId = item->GetID();
        display.hr = question.hr;
        const std::wstring text = WithoutLineEnd(question.text);
        display.message = text.empty() ? kNoTextMessage : text;
    } catch (const CVQError& e) {
        // Logged and not passed on. Fields are set in order, path and origin before id, code and
        // message, so a late error leaves the later ones as they were.
        CRKLog::Instance().LogVQError(L"FillScanErrorRecord", e);
    }
}

} // namespace VQScan
