/*
 * Walks a folder tree and reads the files found through a single report object, loaded anew for
 * each file. EnumReportTemplates drives the walk, LoadReportTemplate turns a record's folder and
 * file name into a path the report can load, and ReadReportTemplateInfo copies what the loaded
 * report says into the record. A failure of the walk ends the listing with its HRESULT, while a
 * file that cannot be read just drops out.
 */
#include "services/reports/CReportTemplateList.h"

#include "services/reports/ReportTemplatesFolder.h"

#include "database/streams/CStgEnum.h"

#include "core/files/VQPathHelpers.h"
#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/VQStorageHelpers.h"

HRESULT CReportTemplateList::EnumReportTemplates(const CVQStoragePtr& folder, ISReport::CRptEngineI& engine)
{
    m_records.clear();
    try {
        VQVerifyNotNull(folder);
        StgEnumHlpr::CStgEnum walk(folder);
        ISReport::CRptReportPtr report;
        HRESULT hr = engine.CreateReport(report);
        if (FAILED(hr))
            return hr;
        VQVerifyNotNull(report);
        for (;;) {
            SReportTemplateInfo record;
            LONG kind = VQSTG_ELEM_FILE;
            std::shared_ptr<CVQStorageI> containing;
            hr = walk.Next(record[SReportTemplateInfo::kFileName], record[SReportTemplateInfo::kFolder], kind,
                           containing);
            // The end code is itself a failure code, so it must be tested before FAILED, or a
            // complete walk would be reported as an error.
            if (hr == STRSAFE_E_END_OF_FILE)
                return S_OK;
            if (FAILED(hr))
                return hr;
            if (kind == VQSTG_ELEM_FILE && ReadReportTemplateInfo(folder, *report, record))
                m_records.push_back(std::move(record));
        }
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

HRESULT CReportTemplateList::EnumInstalledReportTemplates(const std::wstring& folderPath,
                                                          ISReport::CRptEngineI& engine)
{
    // Cleared here as well, because a missing folder or one that cannot be opened returns before
    // EnumReportTemplates would do it.
    m_records.clear();
    bool isFile = false;
    if (!PathExistsEx(folderPath, &isFile))
        return S_OK;
    CVQStoragePtr folder;
    const HRESULT hr = OpenReportTemplatesFolder(folderPath, folder);
    return FAILED(hr) ? hr : EnumReportTemplates(folder, engine);
}

bool CReportTemplateList::ReadReportTemplateInfo(const CVQStoragePtr& folder, ISReport::CRptReportI& report,
                                                 SReportTemplateInfo& record)
{
    try {
        // Both calls come before the first write, so a file that fails in either leaves the record
        // as it was.
        ThrowIfFailed(LoadReportTemplate(folder, record, report));
        ISReport::SRptReportOptions options;
        ThrowIfFailed(report.GetReportOptions(options));
        record[SReportTemplateInfo::kAuthor] = options.author;
        record[SReportTemplateInfo::kDescription] = options.description;
        record[SReportTemplateInfo::kTitle] = options.name;
        if (record[SReportTemplateInfo::kTitle].empty()) {
            std::wstring name = record[SReportTemplateInfo::kFileName];
            PathRemoveExtensionStr(name);
            record[SReportTemplateInfo::kTitle] = name;
        }
        // Text, not a number: 2 and 10 give "2.10", which sorts before "2.9".
        record[SReportTemplateInfo::kVersion] =
            std::to_wstring(options.versionMajor) + L"." + std::to_wstring(options.versionMinor);
        VARIANT value;
        // The variable is optional: where it is absent or not a text, the group is cleared, so
        // that a record used before keeps no old one.
        if (SUCCEEDED(report.GetVariable(kPreferredItemsGroupVariable, value)) && value.vt == VT_BSTR)
            record[SReportTemplateInfo::kPreferredGroup] = value.bstrVal;
        else
            record[SReportTemplateInfo::kPreferredGroup].clear();
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

HRESULT CReportTemplateList::LoadReportTemplate(const CVQStoragePtr& folder, const SReportTemplateInfo& record,
                                                ISReport::CRptReportI& report)
{
    // An empty folder name means the file lies directly in the root folder, which then serves as
    // the holder.
    CVQStoragePtr holder = folder;
    if (!record[SReportTemplateInfo::kFolder].empty()) {
        const HRESULT hr = OpenStoragePath(folder, record[SReportTemplateInfo::kFolder], VQSTG_OPEN_EXISTING, holder);
        if (FAILED(hr))
            return hr;
    }
    // The report loads from a path, so the storage must be able to name its file in the file
    // system; one without this interface gives E_FAIL.
    auto bindable = VQQueryInterface<CVQFSBindableStorageI>(holder, IID_CVQFSBindableStorageI);
    if (!bindable)
        return E_FAIL;
    std::wstring path;
    const HRESULT hr = bindable->BindToFS(record[SReportTemplateInfo::kFileName], path);
    return FAILED(hr) ? hr : report.LoadFromFile(path);
}

const SReportTemplateInfo& CReportTemplateList::GetAt(std::size_t index) const
{
    if (index >= m_records.size())
        throw CVQError(E_INVALIDARG, L"The report template index is out of range.");
    return m_records[index];
}

const SReportTemplateInfo* CReportTemplateList::FindByTitle(const std::wstring& title) const
{
    // Titles may repeat; the earliest in walk order wins. The pointer leads into m_records and
    // must not be used after the next enumeration.
    for (const SReportTemplateInfo& record : m_records)
        if (record[SReportTemplateInfo::kTitle] == title)
            return &record;
    return nullptr;
}
