#pragma once
// The common part of the scan spaces: name, version and the scan services a space leaves
// out (none unless told). A space offers every pooled scan service that is not left out;
// each space picks its own drivers. No options: spaces are neither configurable nor
// switchable.

#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CVQISPDSpaceI.h"

#include "scan/base/SScanParams.h"
#include "scan/queue/SScanQueueElement.h"
#include "scan/base/FunctionRef.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CVQISPDSpaceBaseImpl : public CVQCoreObjectBaseImpl<CVQISPDSpaceI> {
public:
    CVQISPDSpaceBaseImpl(std::wstring name, WORD version);

    // Every service of the scan-service pool, in registration order, that is not left out.
    HRESULT FillScanSvcArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                             std::vector<CVQScanSvcPtr>& services) override;
    void ExcludeScanService(const std::wstring& name) override;
    void ClearExcludedScanServices() override;

protected:
    // Runs fill; a CVQError is logged under operation when the scan logs and operation is
    // given, left in the last-error object, and its code answered.
    static HRESULT RunFill(const wchar_t* operation, const VQScan::SScanParams& params, VQScan::FunctionRef<void()> fill);
    // The pooled driver of that name; a missing one is the internal error.
    static CVQISPDPtr RequireDriver(const wchar_t* name);
    // Appends the first pooled driver that accepts the file name, when there is one.
    static void AppendAcceptingDriver(const std::wstring& fileName, std::vector<CVQISPDPtr>& drivers);
    // The element's item; the internal error when its task has none.
    static CVQISPtr GetElementIS(const VQScan::SScanQueueElement& element);

private:
    std::set<std::wstring> m_excluded;
};
