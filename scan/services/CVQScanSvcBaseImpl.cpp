/*
 * Runs a service's _Process inside RunScanServiceStep, passing on the log choice and the process
 * name given at construction, and loads the service's texts from the language resources.
 */
#include "scan/services/CVQScanSvcBaseImpl.h"

#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "core/resources/VQResources.h"

namespace VQScan {

CVQScanSvcBaseImpl::CVQScanSvcBaseImpl(std::wstring name, WORD version, const wchar_t* processName,
                                       UINT displayNameId, UINT descriptionId)
    : CVQCoreObjectBaseImpl<CVQScanSvcI>(std::move(name), version), m_processName(processName),
      m_displayNameId(displayNameId), m_descriptionId(descriptionId)
{
}

bool CVQScanSvcBaseImpl::GetObjectTexts(std::wstring& displayName, std::wstring& description)
{
    // The display name's id alone decides; the description's id is loaded without a check of its
    // own, so a service gives both ids or neither.
    if (m_displayNameId == 0)
        return false;
    displayName = LoadResStringOrThrow(m_displayNameId);
    description = LoadResStringOrThrow(m_descriptionId);
    return true;
}

HRESULT CVQScanSvcBaseImpl::Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                                    const SScanParams& params)
{
    return RunScanServiceStep(params.LogIfOn(), m_processName,
                              [&] { return _Process(element, queue, mode, params); });
}

} // namespace VQScan
