#pragma once
// The data set of one report run over catalogue items, and what the run keeps until it
// is torn down.

#include "services/reports/CFRISDataSetEventsImpl.h"
#include "services/reports/CVQDataSourceInfoI.h"
#include "services/reports/engine/CRptEngineI.h"

#include "model/filters/CVQISFilterI.h"
#include "model/item/CVQCatModuleISI.h"

#include <memory>
#include <vector>

// The name the data set has whatever the template: rows come only through this name.
inline constexpr const wchar_t* kReportDataSetName = L"QuillbrookDS";

struct SReportRun {
    ISReport::CRptReportPtr report;
    ISReport::CRptUserDataSetPtr dataSet;
    std::shared_ptr<ISReport::CFRISDataSetEventsImpl> events;
    DWORD cookie = 0;
    bool registered = false;
};

// Makes the run's data set, named as the description says, over the description's items
// (each with everything below it when the description says so) that pass the first filter
// of the list, through a key-set cursor over the items module; registers it with the
// report and connects its events. Throws CVQError; what was made is in run for the tear-down.
void SetUpISDataSet(ISReport::CRptEngineI& engine, const ISReport::CVQDataSourceInfoI& description, const CVQCatModuleISPtr& module,
                    const std::vector<CVQISFilterPtr>& filters, const ISReport::CFldTextGenFactCachePtr& cache,
                    SReportRun& run);

// The cursor the data set reads: the items, filtered, through a key-set cursor.
CVQISCursorPtr MakeReportItemsCursor(const std::shared_ptr<const CVQISCol>& items, bool includeSubitems,
                                     const CVQISFilterPtr& filter, const CVQCatModuleISPtr& module);

// Disconnects the events and unregisters the data set (what was done of it), then clears
// the report's owner window.
void TearDownReportRun(SReportRun& run);
