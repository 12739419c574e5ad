/*
 * Connects catalogue items to a report: a chain of cursors supplies the rows, an events object is
 * set up over them, and a user data set carries them into the report. Set-up notes each finished
 * step in SReportRun, which lets the tear-down undo a set-up that threw half way.
 */
#include "services/reports/ReportDataSet.h"

#include "model/cursors/CVQISCursorColImpl.h"
#include "model/cursors/CVQISCursorFltWrapImpl.h"
#include "model/cursors/CVQISCursorKeySetImpl.h"

#include "core/errors/VQError.h"

CVQISCursorPtr MakeReportItemsCursor(const std::shared_ptr<const CVQISCol>& items, bool includeSubitems,
                                     const CVQISFilterPtr& filter, const CVQCatModuleISPtr& module)
{
    // The filter wraps the item cursor first, so the key-set cursor on the outside gets only items
    // that passed.
    CVQISCursorPtr cursor = std::make_shared<CVQISCursorColImpl>(items, includeSubitems);
    if (filter)
        cursor = std::make_shared<CVQISCursorFltWrapImpl>(cursor, filter);
    return std::make_shared<CVQISCursorKeySetImpl>(cursor, module);
}

void SetUpISDataSet(ISReport::CRptEngineI& engine, const ISReport::CVQDataSourceInfoI& description, const CVQCatModuleISPtr& module,
                    const std::vector<CVQISFilterPtr>& filters, const ISReport::CFldTextGenFactCachePtr& cache,
                    SReportRun& run)
{
    VQVerifyNotNull(run.report);
    ThrowIfFailed(engine.CreateUserDataSet(run.dataSet));
    VQVerifyNotNull(run.dataSet);
    ThrowIfFailed(run.dataSet->SetUserName(description.GetName()));

    const CVQISFilterPtr filter = filters.empty() ? nullptr : filters.front();
    run.events = std::make_shared<ISReport::CFRISDataSetEventsImpl>();
    run.events->Init(MakeReportItemsCursor(description.GetItems(), description.GetIncludeSubitems(), filter, module),
                     cache);

    ThrowIfFailed(run.report->SelectDataSet(true, run.dataSet));
    // Set before Advise, so that a failing Advise still leaves the data set to be unregistered.
    run.registered = true;
    DWORD cookie = 0;
    ThrowIfFailed(run.dataSet->Advise(run.events, cookie));
    run.cookie = cookie;
    run.events->SetCookie(cookie);
}

void TearDownReportRun(SReportRun& run)
{
    // Events go before the registration; clearing the cookie and the flag makes a second call skip
    // both steps.
    if (run.dataSet && run.cookie != 0) {
        run.dataSet->Unadvise(run.cookie);
        run.cookie = 0;
    }
    if (run.report && run.dataSet && run.registered) {
        run.report->SelectDataSet(false, run.dataSet);
        run.registered = false;
    }
    if (run.report)
        run.report->SetOwnerWindow(0);
}
