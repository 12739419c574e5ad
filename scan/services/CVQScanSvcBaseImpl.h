#pragma once
// The common part of the scan services: the core-object base, the answers most services
// give (no preprocessing step; Preprocess E_FAIL) and Process run in the services' frame
// (RunScanServiceStep) under the service's qualified name; a service writes _Process.

#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CVQScanSvcI.h"

#include <string>

namespace VQScan {

class CVQScanSvcBaseImpl : public CVQCoreObjectBaseImpl<CVQScanSvcI> {
public:
    // processName: "<class>::Process", a literal.
    CVQScanSvcBaseImpl(std::wstring name, WORD version, const wchar_t* processName);

    bool HasPreprocess() override { return false; }
    bool IsScanService() override { return true; }
    HRESULT Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                    const SScanParams& params) final;
    HRESULT Preprocess(const SScanRootInfo&, LONG, const SScanParams&) override { return E_FAIL; }

protected:
    virtual HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                             const SScanParams& params) = 0;

private:
    const wchar_t* m_processName;
};

} // namespace VQScan
