#include "services/reports/ReportTemplatesFolder.h"

#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "core/text/VQPathText.h"

std::wstring GetReportTemplatesFolder()
{
    std::wstring folder = GetRCDllFolder();
    while (!folder.empty() && folder.back() == L'/')
        folder.pop_back();
    const std::size_t slash = folder.rfind(L'/');
    folder.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return folder + kReportTemplatesFolderName;
}

HRESULT OpenReportTemplatesFolder(const std::wstring& folder, CVQStoragePtr& storage)
{
    storage.reset();
    const HRESULT hr = OpenStorageFS(folder, VQSTG_OPEN_EXISTING, storage);
    if (FAILED(hr))
        CVQErrorGlobal::Store(CVQError(hr, L"The report templates folder \"" + folder + L"\" cannot be opened."));
    return hr;
}
