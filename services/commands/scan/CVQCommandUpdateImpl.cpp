#include "services/commands/scan/CVQCommandUpdateImpl.h"

#include "services/commands/scan/UpdateCleanerExclusions.h"

#include "scan/scanner/ScanPathRoots.h"

#include <algorithm>

CVQCommandUpdateImpl::CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params, SScanCommandSeams seams)
    : CVQCommandScanImpl(std::move(catalog), params, std::move(seams)), m_update(std::move(params))
{
}

CVQCommandUpdateImpl::CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params,
                                           const CVQAppSettings& settings, SScanCommandSeams seams)
    : CVQCommandUpdateImpl(std::move(catalog), std::move(params), std::move(seams))
{
    ParseUpdateCleanerExclusions(settings.m_strUpdateCleanerExclusions, m_update.keptAttributes,
                                 m_update.excludedModules);
}

std::unique_ptr<CVQDlgScanProgressI>
CVQCommandUpdateImpl::CreateProgressDialog(const std::shared_ptr<VQScan::CISScanner>& scanner,
                                           const CVQUICntxPtr& uiContext, const CVQScanLogRTUIPtr& sink,
                                           const std::shared_ptr<CVQCmdCallbackI>& callback,
                                           const std::shared_ptr<VQScan::CActiveProfile>& configurator,
                                           const std::vector<CVQCatModuleClearDataPtr>& clearDataModules)
{
    SScanProgressRequest request;
    request.update = true;
    request.entries = m_update.entries;
    request.options = m_update.options;
    request.paths = m_update.paths;
    request.keptAttributes = m_update.keptAttributes;
    request.parentId = m_update.parentId;
    m_deleted->clear();
    m_added->clear();
    m_changed->clear();
    request.deleted = m_deleted;
    request.added = m_added;
    request.changed = m_changed;
    FillCommonRequest(request, scanner, uiContext, callback, configurator);
    const auto& excluded = m_update.excludedModules;
    for (const CVQCatModuleClearDataPtr& module : clearDataModules) {
        if (std::find(excluded.begin(), excluded.end(), module->GetModuleGUID()) == excluded.end())
            request.clearDataModules.push_back(module);
    }
    return m_seams.progress->Create(request, sink);
}

std::wstring CVQCommandUpdateImpl::GetRootPath()
{
    if (m_update.paths.empty())
        return std::wstring();
    return VQScan::GetScanPathRoot(m_update.paths.front());
}
