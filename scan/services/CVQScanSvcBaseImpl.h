#pragma once
// The common part of the scan services: the core-object base, the answers most services
// give (no preprocessing step; Preprocess E_FAIL) and Process run in the services' frame
// (RunScanServiceStep) under the service's qualified name, and the display name and
// description loaded from the language resources; a service writes _Process.

#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CVQScanSvcI.h"

#include <string>

namespace VQScan {

class CVQScanSvcBaseImpl : public CVQCoreObjectBaseImpl<CVQScanSvcI> {
public:
    // processName: "<class>::Process", a literal; displayNameId and descriptionId: the
    // language strings of the service's texts (0: the service answers GetObjectTexts itself).
    CVQScanSvcBaseImpl(std::wstring name, WORD version, const wchar_t* processName, UINT displayNameId = 0,
                       UINT descriptionId = 0);

    bool HasPreprocess() override { return false; }
    bool IsScanService() override { return true; }
    HRESULT Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                    const SScanParams& params) final;
    HRESULT Preprocess(const SScanRootInfo&, LONG, const SScanParams&) override { return E_FAIL; }

protected:
    virtual HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                             const SScanParams& params) = 0;
    // The language strings; a missing one throws CVQRCError. False without string ids.
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override;

private:
    const wchar_t* m_processName;
    UINT m_displayNameId;
    UINT m_descriptionId;
};

} // namespace VQScan
