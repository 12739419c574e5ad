/*
 * Lets a test drive the report command without a dialog and look at what it built. The dialog
 * double hands out the fields the test has filled in, and the engine double forwards to a real
 * engine while keeping each result.
 */
#pragma once
// Doubles around the report command: a report dialog that answers as the user would, and an
// engine that makes the real engine's objects and keeps them for the test to inspect.

#include "services/reports/CVQDlgGenerateReportI.h"
#include "services/reports/engine/CRptEngineImpl.h"

#include <memory>
#include <vector>

// Set the public fields before the command runs; shown and owner tell afterwards how often and
// over which window it was opened.
class CReportDialogDouble : public CVQDlgGenerateReportI {
public:
    int DoModal(std::uintptr_t ownerWindow) override
    {
        ++shown;
        owner = ownerWindow;
        return result;
    }
    std::shared_ptr<const CVQISCol> GetReportItems() override { return items; }
    bool GetIncludeSubitems() override { return includeSubitems; }
    bool GetReportTemplate(SReportTemplateInfo& record) override
    {
        // The record is filled in even when hasTemplate is false; the return value alone tells
        // whether it counts.
        record = chosen;
        return hasTemplate;
    }
    void AppendGroupFilter(std::vector<CVQISFilterPtr>& filters) override
    {
        // A null groupFilter appends nothing, and filters already in the list are kept.
        if (groupFilter)
            filters.push_back(groupFilter);
    }

    int result = kDlgResultOK;
    int shown = 0;
    std::uintptr_t owner = 0;
    std::shared_ptr<CVQISCol> items = std::make_shared<CVQISCol>();
    bool includeSubitems = true;
    SReportTemplateInfo chosen;
    bool hasTemplate = true;
    CVQISFilterPtr groupFilter;
};

class CReportEngineDouble : public ISReport::CRptEngineI {
public:
    explicit CReportEngineDouble(ISReport::CReportPresenterPtr presenter) : m_engine(std::move(presenter)) {}

    HRESULT CreateReport(ISReport::CRptReportPtr& report) override
    {
        const HRESULT hr = m_engine.CreateReport(report);
        // Kept whatever the result, so the list has one entry per call, failed calls included.
        reports.push_back(report);
        return hr;
    }
    HRESULT CreateUserDataSet(ISReport::CRptUserDataSetPtr& dataSet) override
    {
        const HRESULT hr = m_engine.CreateUserDataSet(dataSet);
        dataSets.push_back(dataSet);
        return hr;
    }

    std::vector<ISReport::CRptReportPtr> reports;
    std::vector<ISReport::CRptUserDataSetPtr> dataSets;

private:
    ISReport::CRptEngineImpl m_engine;
};
