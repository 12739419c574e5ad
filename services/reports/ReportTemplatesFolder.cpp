/*
 * Finds the folder of the report templates and opens it as a storage; on failure the caller gets
 * both the code and a stored error naming the folder.
 */
#include "services/reports/ReportTemplatesFolder.h"

#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"

std::wstring GetReportTemplatesFolder() { return GetProgramDataSubfolder(kReportTemplatesFolderName); }

HRESULT OpenReportTemplatesFolder(const std::wstring& folder, CVQStoragePtr& storage)
{
    storage.reset();
    const HRESULT hr = OpenStorageFS(folder, VQSTG_OPEN_EXISTING, storage);
    if (FAILED(hr))
        CVQErrorGlobal::Store(CVQError(hr, L"The report templates folder \"" + folder + L"\" cannot be opened."));
    return hr;
}
