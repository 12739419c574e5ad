#pragma once
// The report templates of a folder tree, in the order of the folder walk, with the
// information each template gives about itself. A file that is not a template is left out.

#include "services/reports/SReportTemplateInfo.h"
#include "services/reports/engine/CRptEngineI.h"

#include "core/storage/CVQStorageI.h"

#include <cstddef>
#include <vector>

class CReportTemplateList {
public:
    // Rebuilds the list from every file below the folder, read through one report of the
    // engine. S_OK at the end of the walk; a failure of the walk or of making the report is
    // returned, keeping what was listed until then.
    HRESULT EnumReportTemplates(const CVQStoragePtr& folder, ISReport::CRptEngineI& engine);
    // As above over the installed templates folder: a missing folder gives an empty list.
    HRESULT EnumInstalledReportTemplates(const std::wstring& folderPath, ISReport::CRptEngineI& engine);

    // Fills the title, description, author, version and preferred group of a record whose
    // file name and folder are set; false (record not to be listed) when the file cannot
    // be loaded or read.
    static bool ReadReportTemplateInfo(const CVQStoragePtr& folder, ISReport::CRptReportI& report,
                                       SReportTemplateInfo& record);
    // Loads the record's file into the report.
    static HRESULT LoadReportTemplate(const CVQStoragePtr& folder, const SReportTemplateInfo& record,
                                      ISReport::CRptReportI& report);

    std::size_t GetCount() const { return m_records.size(); }
    // CVQError E_INVALIDARG for an index outside the list.
    const SReportTemplateInfo& GetAt(std::size_t index) const;
    // The first record whose title is exactly the text; null when none.
    const SReportTemplateInfo* FindByTitle(const std::wstring& title) const;

private:
    std::vector<SReportTemplateInfo> m_records;
};
