#pragma once
// What every scan task shares: its ids, the errors collected in the current attempt of a
// phase, the question put to the user about them, and the phases over a task's drivers and
// scan services that add and update tasks both run. A task asks once per phase, about the
// first error it collected; the answer decides whether the phase runs again (retry), the
// item is kept as it is (skip) or the scan ends (abort).

#include "scan/errors/SScanError.h"
#include "scan/queue/CScanTaskI.h"
#include "scan/queue/CScanTaskQueue.h"
#include "scan/base/SScanParams.h"
#include "scan/base/FunctionRef.h"

#include "model/coreobjects/CVQISPDSpaceI.h"
#include "model/coreobjects/CVQScanSvcI.h"
#include "model/item/CVQISImpl.h"
#include "model/item/CVQISPDI.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRKLog;

namespace VQScan {

// Results of a scanning phase.
inline constexpr HRESULT kPhaseDone = 0;
inline constexpr HRESULT kPhaseCancelled = 1;
// A driver step that does not apply to the item.
inline constexpr HRESULT kScanStepNotApplicable = static_cast<HRESULT>(0x80860066);
// A scan space declines the item: it stays as created, unscanned and uncounted.
inline constexpr HRESULT kScanSkipItem = static_cast<HRESULT>(0x00860067);

// Whether the scan's breaker asks for a stop (no UI context or breaker: never).
bool IsScanBreakRequested(const SScanParams& params);
// Whether the active profile lets the object take part (no profile: every object does).
bool IsScanObjectEnabled(const SScanParams& params, CVQCoreObjectI& object);

class CScanTaskBaseImpl : public CScanTaskI {
public:
    std::uint64_t GetId() const override { return m_id; }
    std::uint64_t GetParentId() const override { return m_parentId; }
    void SetId(std::uint64_t id) override { m_id = id; }
    void SetParentId(std::uint64_t id) override { m_parentId = id; }
    void SetInfOrigin(const CVQInfOriginPtr&) override {}

    const ScanErrorList& GetErrors() const { return m_errors; }

protected:
    // The question about the first collected error, through the scan's callback; every
    // error is logged after the answer.
    LONG _AskUser(const SScanParams& params);
    // After a failure to fill a space's drivers and services: the error (its text from the
    // last-error object) is asked about. Retry runs the step again (retry returns true);
    // skip gives 1 (the item is kept unscanned); anything else E_ABORT.
    HRESULT _AddErrorAndAsk(HRESULT code, const SScanParams& params, bool& retry);
    // Never fails.
    void _AddInternalError() noexcept;
    // GetIS of a task with that item: E_FAIL while it has none.
    static HRESULT _AnswerIS(const CVQISPtr& own, CVQISPtr& item)
    {
        if (!own)
            return E_FAIL;
        item = own;
        return S_OK;
    }
    // Fills a task's drivers and services (once), asking after a failure: retry fills them
    // again, skip gives 1, anything else E_ABORT. A result that is no failure is answered.
    HRESULT _InitWithRetry(const SScanParams& params, FunctionRef<HRESULT()> once);
    // The space of the item's accessor code (its own or its nearest ancestor's); a failure
    // is left in the last-error object.
    static HRESULT _FindISPDSpace(const CVQISPtr& item, CVQISPDSpacePtr& space);
    // Finds the item's space and hands it to init. An item whose source no space reads is
    // asked about like any other failure to find its drivers (not scanned as if it had
    // none): skip gives 1, anything else E_ABORT. known: the space already found for the
    // item (its parent's, when it has no accessor code of its own), used as it is.
    HRESULT _InitFromSpace(const CVQISPtr& item, const SScanParams& params,
                           FunctionRef<HRESULT(const CVQISPDSpacePtr&)> init,
                           const CVQISPDSpacePtr& known = nullptr);
    // Attaches each driver and, when it makes one, its attribute group (at least one driver).
    static void _AttachDrivers(CVQISImpl& item, const std::vector<CVQISPDPtr>& drivers);

    // Runs attempts of a phase until it needs no question or the user ends it: each attempt
    // starts with an empty error list and without the tasks this task queued before.
    // attempt answers kPhaseDone, kPhaseCancelled or a failure; afterDone runs when it
    // answered kPhaseDone. The result: 0 without errors, 1 after skip, E_ABORT after abort,
    // E_FAIL after another answer.
    HRESULT _RunPhaseWithRetry(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params,
                               FunctionRef<HRESULT()> attempt, const std::function<void()>& afterDone);

    // The phases of one attempt, each over its list in order while no cancel was seen; the
    // breaker is polled after every object, enabled or not. True when a cancel was seen.
    bool _RunDriverPhase(const std::vector<CVQISPDPtr>& drivers, const SScanQueueElement& element,
                         const SScanParams& params);
    bool _RunNestedPhase(const std::vector<CVQISPDPtr>& drivers, const SScanQueueElement& element,
                         const SScanParams& params, NestedElementArray& nested);
    bool _RunServicePhase(const std::vector<CVQScanSvcPtr>& services, const SScanQueueElement& element,
                          CScanTaskQueue& queue, LONG mode, const SScanParams& params);
    // One attempt of a task's scanning phases under the step's name, each while no cancel
    // was seen: the drivers' Scan (scanDrivers), their nested elements (into nested when it
    // is given), the services' Process (when services are given) in the mode. kPhaseDone,
    // kPhaseCancelled, or E_FAIL with the internal error after an unknown exception.
    HRESULT _RunPhases(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params,
                       const wchar_t* operation, const std::vector<CVQISPDPtr>& drivers, bool scanDrivers,
                       NestedElementArray* nested, const std::vector<CVQScanSvcPtr>* services, LONG mode);
    // Tells the catalogue's scan-event modules that the task's item was scanned.
    void _DoPostProcessing(const SScanParams& params, const wchar_t* operation);
    // With the display asking for it, the item's full path (else fallback) as status text.
    void _ShowCurrentPath(const SScanQueueElement& element, const SScanParams& params, const std::wstring& fallback);
    // "scanning file: <path>" / "updating file: <path>" when logging, or the fallback name
    // with "failed to get full path for: ".
    void _LogCurrentPath(const SScanQueueElement& element, const SScanParams& params, const wchar_t* label,
                         const std::wstring& fallback);

    ScanErrorList m_errors;

private:
    std::uint64_t m_id = 0;
    std::uint64_t m_parentId = 0;
};

} // namespace VQScan
