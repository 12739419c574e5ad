/*
 * Runs drivers and scan services over one queue element and turns their failures into a question
 * for the user. _RunPhases goes through the driver, nested and service phases, which append to
 * m_errors and carry on; _RunPhaseWithRetry wraps such an attempt and decides from that list
 * whether to ask. Set-up steps take the other path, _InitFromSpace and _InitWithRetry, where the
 * step's own HRESULT decides. Failure texts travel through the last-error object, so it has to be
 * cleared before a driver or service runs and read straight after it.
 */
#include "scan/tasks/CScanTaskBaseImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/errors/MediaReadError.h"
#include "scan/errors/ScanErrors.h"
#include "scan/provider/CVQCatEventsISScanCol.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "scan/sandbox/CExtractorPool.h"
#include "scan/base/CScanStat.h"
#include "scan/tasks/ScanTaskLog.h"

#include "catalog/catalog/CVQCatalog.h"

#include "model/access/ISAccessHelpers.h"
#include "model/coreobjects/CoreObjectPools.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQUICntxI.h"

namespace VQScan {

namespace {

// A driver's failure says what its reader left in the last-error object: under the code it
// answered (a file its extractor stopped on, a damaged archive), or the media read error of
// the audio and video readers. A driver that left nothing has no text of its own. The last
// error is forgotten before each driver and service, so that no earlier failure's text is
// taken.
void ForgetLastError()
{
    CVQErrorGlobal::Store(CVQError());
}

std::wstring DriverFailureText(HRESULT code)
{
    const CVQError last = CVQErrorGlobal::Snapshot();
    // When the codes differ the text is empty, but the caller still records the error. For
    // example, a driver answering E_FAIL while the last error holds E_ACCESSDENIED gets no text,
    // since that text may belong to a problem the driver got past.
    return last.GetCode() == code || last.GetCode() == VQ_E_MEDIA_READ ? WithoutLineEnd(last.GetDescription())
                                                                       : std::wstring();
}

// A service's failure likewise (the video preview creator leaves the media read error and
// answers the code it caught), else the text of its code.
std::wstring ServiceFailureText(HRESULT code)
{
    const CVQError last = CVQErrorGlobal::Snapshot();
    // A media read error without a description falls through to the code's text, so the question
    // is not left without words.
    if (last.GetCode() == VQ_E_MEDIA_READ && !last.GetDescription().empty())
        return WithoutLineEnd(last.GetDescription());
    return ScanFailureText(code);
}

} // namespace

bool IsScanBreakRequested(const SScanParams& params)
{
    if (!params.uiContext)
        return false;
    const CVQBreakerPtr breaker = params.uiContext->GetBreaker();
    return breaker && breaker->IsBroken();
}

bool IsScanObjectEnabled(const SScanParams& params, CVQCoreObjectI& object)
{
    return !params.profile || params.profile->IsCoreObjectEnabled(object);
}

LONG CScanTaskBaseImpl::_AskUser(const SScanParams& params)
{
    CVQISPtr item;
    // The result is deliberately unused: a task that has no item yet leaves the pointer null, and
    // the question is still asked.
    GetIS(item);
    return AskScanQuestion(item, m_errors, params);
}

HRESULT CScanTaskBaseImpl::_AddErrorAndAsk(HRESULT code, const SScanParams& params, bool& retry)
{
    m_errors.push_back(MakeScanErrorFromLastError(code));
    const LONG answer = _AskUser(params);
    retry = answer == kScanAnswerRetry;
    // Retry and skip both return 1, so a caller that can run its step again must look at retry
    // before the result.
    if (answer == kScanAnswerRetry || answer == kScanAnswerSkip)
        return 1;
    return E_ABORT;
}

HRESULT CScanTaskBaseImpl::_InitWithRetry(const SScanParams& params, FunctionRef<HRESULT()> once)
{
    // Retry runs the step again: a medium put back in its drive, a folder made readable,
    // is then scanned after all.
    for (;;) {
        // Each round starts empty, so the question is about the latest failure and not one from an
        // earlier round.
        m_errors.clear();
        HRESULT result = once();
        // Other success codes pass through unchanged: kScanSkipItem reaches the caller as it is,
        // without a question.
        if (SUCCEEDED(result))
            return result;
        bool retry = false;
        result = _AddErrorAndAsk(result, params, retry);
        if (!retry)
            return result;
    }
}

void CScanTaskBaseImpl::_AddInternalError() noexcept
{
    try {
        // Building the entry or growing the list can throw, which would end the program if it left
        // this noexcept method.
        m_errors.push_back(MakeInternalScanError());
    } catch (...) {
        // Only memory can run out: the failed phase's code still reaches the caller.
    }
}

HRESULT CScanTaskBaseImpl::_RunPhaseWithRetry(const SScanQueueElement& element, CScanTaskQueue& queue,
                                              const SScanParams& params, FunctionRef<HRESULT()> attempt,
                                              const std::function<void()>& afterDone)
{
    for (;;) {
        m_errors.clear();
        // Services are handed the queue and may have pushed tasks in the previous attempt; without
        // this a retry could queue the same children twice.
        RemoveQueuedChildren(element, queue);
        const HRESULT phase = attempt();
        // This comes before the errors are looked at: an attempt that ran to its end with one
        // failed driver still calls afterDone, and a retry that runs to its end calls it again.
        if (phase == kPhaseDone && afterDone)
            afterDone();
        // A reader stopped by the cancel answers E_ABORT: that is the user's own choice, not a
        // failure to ask them about.
        if (phase == kPhaseCancelled)
            std::erase_if(m_errors, [](const SScanError& error) { return error.code == E_ABORT; });
        // The collected errors decide, not the phase code: an attempt can answer kPhaseDone and
        // still lead to a question. A cancelled attempt with nothing left in the list also returns
        // kPhaseDone, so a caller that must tell the two apart notes the phase inside attempt, as
        // CScanTaskUpdBaseImpl::_Update does.
        if (m_errors.empty())
            return kPhaseDone;
        switch (_AskUser(params)) {
        case kScanAnswerAbort:
            return E_ABORT;
        case kScanAnswerRetry:
            // Continues the outer for loop, which empties the error list and removes queued
            // children before the next attempt.
            continue;
        case kScanAnswerSkip:
            return 1;
        default:
            return E_FAIL;
        }
    }
}

HRESULT CScanTaskBaseImpl::_FindISPDSpace(const CVQISPtr& item, CVQISPDSpacePtr& space)
{
    try {
        std::wstring code;
        VQVerify(item && FindISAccessorCode(item, code));
        ThrowIfFailed(GetISPDSpacePool().FindByAccessorName(code, space));
        return S_OK;
    } catch (const CVQError& error) {
        CVQErrorGlobal::Store(error);
        // An error object carrying a success code must not pass as a found space: code 0, for
        // example, is answered as E_FAIL.
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}

HRESULT CScanTaskBaseImpl::_InitFromSpace(const CVQISPtr& item, const SScanParams& params,
                                          FunctionRef<HRESULT(const CVQISPDSpacePtr&)> init,
                                          const CVQISPDSpacePtr& known)
{
    // Skips the lookup by accessor code altogether, so item is not used on this path.
    if (known)
        return init(known);
    CVQISPDSpacePtr space;
    const HRESULT found = _FindISPDSpace(item, space);
    if (SUCCEEDED(found))
        return init(space);
    bool retry = false;
    // The question is about the first collected error, so an older entry would otherwise be asked
    // about in place of this one.
    m_errors.clear();
    return _AddErrorAndAsk(found, params, retry);
}

void CScanTaskBaseImpl::_AttachDrivers(CVQISImpl& item, const std::vector<CVQISPDPtr>& drivers)
{
    VQVerify(!drivers.empty());
    for (const CVQISPDPtr& driver : drivers) {
        std::shared_ptr<CVQAttrGroupI> group;
        // Only an exact S_OK with a group counts. Any other answer means the driver brings no
        // attributes of its own, and it is still attached below.
        if (driver->CreateAttrGroup(group) == S_OK && group)
            item.AddAttrGroup(group);
        item.AddISPD(driver);
    }
}

bool CScanTaskBaseImpl::_RunDriverPhase(const std::vector<CVQISPDPtr>& drivers, const SScanQueueElement& element,
                                        const SScanParams& params)
{
    // Polled before the first driver too, so a cancel made between two phases lets no further
    // driver start.
    bool cancelled = IsScanBreakRequested(params);
    for (auto it = drivers.begin(); it != drivers.end() && !cancelled; ++it) {
        const CVQISPDPtr& driver = *it;
        if (IsScanObjectEnabled(params, *driver)) {
            ForgetLastError();
            const HRESULT hr = driver->Scan(element, params);
            // A failure does not end the loop: if the second of three drivers fails, the third
            // still runs and the list gains one entry. kScanStepNotApplicable (0x80860066) has the
            // failure bit set, so it has to be excluded by name.
            if (FAILED(hr) && hr != kScanStepNotApplicable)
                m_errors.push_back(SScanError{hr, DriverFailureText(hr), driver});
        }
        // A driver stopped by the cancel has already added its E_ABORT above; the true result then
        // lets _RunPhaseWithRetry drop that entry.
        cancelled = IsScanBreakRequested(params);
    }
    return cancelled;
}

bool CScanTaskBaseImpl::_RunNestedPhase(const std::vector<CVQISPDPtr>& drivers, const SScanQueueElement& element,
                                        const SScanParams& params, NestedElementArray& nested)
{
    // The caller's array survives between attempts, so without this a retry would append the same
    // elements again.
    nested.clear();
    bool cancelled = IsScanBreakRequested(params);
    for (auto it = drivers.begin(); it != drivers.end() && !cancelled; ++it) {
        const CVQISPDPtr& driver = *it;
        if (IsScanObjectEnabled(params, *driver)) {
            // Each driver fills an array of its own, so what a failing driver found before it
            // stopped never reaches nested.
            NestedElementArray found;
            ForgetLastError();
            const HRESULT hr = driver->ScanChildrenInfo(element, params, found);
            if (FAILED(hr) && hr != kScanStepNotApplicable) {
                m_errors.push_back(SScanError{hr, DriverFailureText(hr), driver});
            } else {
                if (params.status)
                    params.status->AddNestedFound(static_cast<std::int32_t>(found.size()));
                // Appended in driver order: if two drivers find 3 and 2 elements, nested ends with
                // 5, the first driver's three in front.
                nested.insert(nested.end(), std::make_move_iterator(found.begin()),
                              std::make_move_iterator(found.end()));
            }
        }
        cancelled = IsScanBreakRequested(params);
    }
    return cancelled;
}

bool CScanTaskBaseImpl::_RunServicePhase(const std::vector<CVQScanSvcPtr>& services, const SScanQueueElement& element,
                                         CScanTaskQueue& queue, LONG mode, const SScanParams& params)
{
    bool cancelled = IsScanBreakRequested(params);
    for (auto it = services.begin(); it != services.end() && !cancelled; ++it) {
        const CVQScanSvcPtr& service = *it;
        if (IsScanObjectEnabled(params, *service)) {
            ForgetLastError();
            const HRESULT hr = service->Process(element, queue, mode, params);
            // Unlike in the driver phases, no failure code is exempt here: kScanStepNotApplicable
            // from a service is recorded as an error.
            if (FAILED(hr))
                m_errors.push_back(SScanError{hr, ServiceFailureText(hr), service});
        }
        cancelled = IsScanBreakRequested(params);
    }
    return cancelled;
}

HRESULT CScanTaskBaseImpl::_RunPhases(const SScanQueueElement& element, CScanTaskQueue& queue,
                                      const SScanParams& params, const wchar_t* operation,
                                      const std::vector<CVQISPDPtr>& drivers, bool scanDrivers,
                                      NestedElementArray* nested, const std::vector<CVQScanSvcPtr>* services,
                                      LONG mode)
{
    // Null pointers and scanDrivers choose the phases. CScanTaskUpdBaseImpl calls this from two
    // methods: _DoScanning passes scanDrivers and services but no nested array,
    // _DoChildrenScanning only the nested array.
    CScanStepLog step(params, operation, false);
    // The extractors decoding this element's file stop when the scan is cancelled, and name
    // the file in the log when they stop on it.
    const Extractor::CExtractorScope extractorScope([&params] { return IsScanBreakRequested(params); },
                                                    [&element] {
                                                        std::wstring path;
                                                        GetISFullPath(element, nullptr, path);
                                                        return path;
                                                    });
    try {
        bool cancelled = false;
        if (scanDrivers) {
            step.Note(L"drivers processing");
            cancelled = _RunDriverPhase(drivers, element, params);
        }
        if (nested && !cancelled) {
            step.Note(L"extracting nested elements info");
            cancelled = _RunNestedPhase(drivers, element, params, *nested);
        }
        if (services && !cancelled) {
            step.Note(L"executing scan services");
            cancelled = _RunServicePhase(*services, element, queue, mode, params);
        }
        // Failures of single drivers and services do not show in this code; they are found in
        // m_errors.
        return cancelled ? kPhaseCancelled : kPhaseDone;
    } catch (const std::bad_alloc&) {
        // Lack of memory is passed up and not turned into an error entry, which would itself need
        // memory.
        throw;
    } catch (...) {
        step.GPF();
        // The entry is what makes _RunPhaseWithRetry put the question, so an unknown exception can
        // be retried or skipped like a driver's failure.
        _AddInternalError();
        return E_FAIL;
    }
}

void CScanTaskBaseImpl::_DoPostProcessing(const SScanParams& params, const wchar_t* operation)
{
    try {
        CVQISPtr item;
        // Without a catalogue there are no modules to tell, and without an item nothing to tell
        // them about.
        if (!params.catalog || FAILED(GetIS(item)))
            return;
        CVQCatEventsISScanCol modules(*params.catalog);
        modules.NotifyISScanned(item, params.status.get(), params.callback.get());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The exception ends here, logged if logging is on, so a failing module does not change
        // the result of an item already scanned.
        if (CRKLog* log = params.LogIfOn())
            log->LogGPF(operation);
    }
}

void CScanTaskBaseImpl::_ShowCurrentPath(const SScanQueueElement& element, const SScanParams& params,
                                         const std::wstring& fallback)
{
    // Checked first so that the full path is not worked out for every item when no one displays
    // it.
    if (!params.status || !params.status->IsTextWanted())
        return;
    std::wstring path;
    params.status->SetState(CScanStat::kStateScanning);
    params.status->SetText(SUCCEEDED(GetISFullPath(element, nullptr, path)) ? path : fallback);
}

void CScanTaskBaseImpl::_LogCurrentPath(const SScanQueueElement& element, const SScanParams& params,
                                        const wchar_t* label, const std::wstring& fallback)
{
    CRKLog* log = params.LogIfOn();
    if (!log)
        return;
    std::wstring path;
    // The label goes only with a real path; a fallback name gets its own wording, so the log does
    // not show it as a full path.
    if (SUCCEEDED(GetISFullPath(element, nullptr, path)))
        log->LogEntry(4, label + path);
    else
        log->LogEntry(2, L"failed to get full path for: " + fallback);
}

} // namespace VQScan
