#pragma once
// Produces a report over catalogue items: the user chooses the items, whether the items
// below them count, an item group and a template in the report dialog; the template is
// loaded, its data band "MasterData1" bound to a data set of the chosen items, and the
// report run (rendered and handed to the presenter). Runs on the caller's thread.

#include "services/reports/CFldTextGenFactCacheI.h"
#include "services/reports/CVQDataSourceInfoI.h"
#include "services/reports/CVQDlgGenerateReportI.h"
#include "services/reports/ReportDataSet.h"
#include "services/reports/SReportTemplateInfo.h"
#include "services/reports/engine/CRptEngineI.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/storage/CVQStorageI.h"

#include <cstdint>
#include <string>
#include <vector>

class CVQCommandISReportGenerate {
public:
    // templatesFolder: empty for the installed "stdreports" folder.
    CVQCommandISReportGenerate(CVQCatalogPtr catalog, ISReport::CRptEnginePtr engine,
                               CVQDlgGenerateReportFactory dialogFactory, std::wstring templatesFolder = {});
    virtual ~CVQCommandISReportGenerate() = default;

    // True when the dialog was cancelled or the report ran; false when something failed,
    // with its code and text left in the last-error object for the caller to show.
    bool Generate(std::uintptr_t ownerWindow);

    // Creates the report, sets up the data set, lets the description's modifier prepare
    // the template, runs the report and tears the run down (also after a failure).
    HRESULT RunReport(const ISReport::CVQDataSourceInfoI& description, const SReportTemplateInfo& record,
                      const CVQStoragePtr& folder, const ISReport::CFldTextGenFactCachePtr& cache,
                      const CVQCatModuleISPtr& module, const std::vector<CVQISFilterPtr>& filters);
    // The engine's report with the record's template loaded; throws CVQError.
    void CreateReport(const ISReport::CVQDataSourceInfoI& description, const SReportTemplateInfo& record,
                      const CVQStoragePtr& folder, ISReport::CRptReportPtr& report);
    HRESULT OpenReportTemplatesFolder(CVQStoragePtr& storage) const;

private:
    CVQCatalogPtr m_catalog;
    ISReport::CRptEnginePtr m_engine;
    CVQDlgGenerateReportFactory m_dialogFactory;
    std::wstring m_templatesFolder;
};
