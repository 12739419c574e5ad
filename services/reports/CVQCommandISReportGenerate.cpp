/*
 * Carries a report from the dialog to the engine. Generate shows the dialog, gathers its answers
 * into a data source description, a template record and filters, and hands them to RunReport with
 * the opened folder and a new generator cache. RunReport loads the template, sets up the data set,
 * lets the modifier join the two, shows the report and tears the run down. Both turn a CVQError
 * into a plain result and leave its details in the last-error object.
 */
#include "services/reports/CVQCommandISReportGenerate.h"

#include "services/reports/CFRTemplateModifierGenImpl.h"
#include "services/reports/CFldTextGenFactCacheImpl.h"
#include "services/reports/CReportTemplateList.h"
#include "services/reports/CVQDataSourceInfoImpl.h"
#include "services/reports/ReportTemplatesFolder.h"

#include "core/errors/VQError.h"

namespace {

// An engine call failed: its own text when it left one under that code, else a general one.
void ThrowIfRunFailed(HRESULT hr, const wchar_t* what)
{
    if (SUCCEEDED(hr))
        return;
    const CVQError last = CVQErrorGlobal::Snapshot();
    // The stored error may stem from an earlier call, so its text is used only under the same
    // code: with E_FAIL in hr and E_OUTOFMEMORY stored, the general text is thrown.
    if (last.GetCode() == hr && !last.GetDescription().empty())
        throw last;
    throw CVQError(hr, std::wstring(what));
}

} // namespace

CVQCommandISReportGenerate::CVQCommandISReportGenerate(CVQCatalogPtr catalog, ISReport::CRptEnginePtr engine,
                                                       CVQDlgGenerateReportFactory dialogFactory,
                                                       std::wstring templatesFolder)
    : m_catalog(std::move(catalog)), m_engine(std::move(engine)), m_dialogFactory(std::move(dialogFactory)),
      m_templatesFolder(std::move(templatesFolder))
{
}

HRESULT CVQCommandISReportGenerate::OpenReportTemplatesFolder(CVQStoragePtr& storage) const
{
    // The leading :: reaches the free function, which this method's own name hides inside the
    // class.
    return ::OpenReportTemplatesFolder(m_templatesFolder.empty() ? GetReportTemplatesFolder() : m_templatesFolder,
                                       storage);
}

bool CVQCommandISReportGenerate::Generate(std::uintptr_t ownerWindow)
{
    try {
        VQVerifyNotNull(m_catalog);
        VQVerifyNotNull(m_engine);
        VQVerify(static_cast<bool>(m_dialogFactory));
        const CVQDlgGenerateReportPtr dialog = m_dialogFactory(m_catalog);
        VQVerifyNotNull(dialog);
        // A result other than OK counts as cancelled, which is no error; OK without a template is
        // one, further down.
        if (dialog->DoModal(ownerWindow) != kDlgResultOK)
            return true;

        ISReport::CVQDataSourceInfoImpl description;
        description.SetItems(dialog->GetReportItems());
        description.SetIncludeSubitems(dialog->GetIncludeSubitems());
        description.SetOwnerWindow(ownerWindow);
        description.SetName(kReportDataSetName);
        description.SetTemplateModifier(std::make_shared<ISReport::CFRTemplateModifierGenImpl>());
        SReportTemplateInfo record;
        if (!dialog->GetReportTemplate(record))
            throw CVQError(E_INVALIDARG, L"No report template was chosen.");
        std::vector<CVQISFilterPtr> filters;
        dialog->AppendGroupFilter(filters);

        CVQStoragePtr folder;
        ThrowIfFailed(OpenReportTemplatesFolder(folder));
        const auto cache = std::make_shared<ISReport::CFldTextGenFactCacheImpl>();
        // RunReport has already stored its own CVQError and returns the code, so such a failure
        // becomes false without passing through the catch.
        return SUCCEEDED(RunReport(description, record, folder, cache, m_catalog->GetISModule(), filters));
    } catch (const CVQError& error) {
        CVQErrorGlobal::Store(error);
        return false;
    }
}

void CVQCommandISReportGenerate::CreateReport(const ISReport::CVQDataSourceInfoI& description, const SReportTemplateInfo& record,
                                              const CVQStoragePtr& folder, ISReport::CRptReportPtr& report)
{
    ThrowIfRunFailed(m_engine->CreateReport(report), L"The report could not be created.");
    VQVerifyNotNull(report);
    if (description.GetOwnerWindow() != 0)
        report->SetOwnerWindow(description.GetOwnerWindow());
    ThrowIfRunFailed(CReportTemplateList::LoadReportTemplate(folder, record, *report),
                     L"The report template could not be loaded.");
}

HRESULT CVQCommandISReportGenerate::RunReport(const ISReport::CVQDataSourceInfoI& description, const SReportTemplateInfo& record,
                                              const CVQStoragePtr& folder, const ISReport::CFldTextGenFactCachePtr& cache,
                                              const CVQCatModuleISPtr& module, const std::vector<CVQISFilterPtr>& filters)
{
    // Declared outside the try so that the catch can tear down whatever part of the run was set up
    // before the failure.
    SReportRun run;
    try {
        VQVerifyNotNull(m_engine);
        CreateReport(description, record, folder, run.report);
        SetUpISDataSet(*m_engine, description, module, filters, cache, run);
        // Follows the loading and the data set, since a modifier such as the one Generate sets
        // needs both the template's band and the set; with no modifier the template runs as
        // loaded.
        if (const ISReport::CFRTemplateModifierPtr modifier = description.GetTemplateModifier())
            modifier->Modify(filters, *run.report, run.dataSet);
        ThrowIfRunFailed(run.report->ShowReport(), L"The report could not be shown.");
        TearDownReportRun(run);
        return S_OK;
    } catch (const CVQError& error) {
        TearDownReportRun(run);
        return CVQErrorGlobal::Store(error);
    }
}
