#pragma once
// The checksum service ("SS_CRC", 1.0): the CRC-32 of every regular file into "SDACRC".
// Folders and archives get none; nor do links, FIFOs, sockets and devices, whose content
// is never opened. A profile can switch it off but keeps no options for it.

#include "scan/services/CVQScanSvcBaseImpl.h"

namespace VQScan {

class CVQScanSvcCRCImpl : public CVQScanSvcBaseImpl {
public:
    static constexpr const wchar_t* kName = L"SS_CRC";
    static constexpr UINT kDisplayNameId = 10411;
    static constexpr UINT kDescriptionId = 10412;

    CVQScanSvcCRCImpl();
    // S_OK with nothing to do (no module work is involved).
    HRESULT Preprocess(const SScanRootInfo&, LONG, const SScanParams&) override { return S_OK; }

protected:
    // S_OK for a container or when the value was written; S_FALSE for an item whose content
    // is not read or when the breaker stopped the computation (nothing written); the read
    // error otherwise.
    HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                     const SScanParams& params) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
};

} // namespace VQScan
