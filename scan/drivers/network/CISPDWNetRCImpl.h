#pragma once
// The driver of the network neighbourhood's containers ("DrvWNet", code "WNET", 1.0): a
// domain, server or share gets its name as alias and the resource's comment as
// description, and lists what it holds: a connectable disk share becomes a scan root of
// its own read through the file system ("AccFS" and a file-system origin of its remote
// name); anything else (a server, a domain) is a further container named after it.
// Without a network provider both steps fail with "not supported".

#include "model/drivers/CVQISPDBaseImpl.h"

class CISPDWNetRCImpl : public CVQISPDBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvWNet";

    CISPDWNetRCImpl();

    HRESULT Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params) override;
    // A failure after the look-up only shortens the list (the records made so far stay).
    HRESULT ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                             VQScan::NestedElementArray& nested) override;
    bool IsContainer() const override { return true; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
    bool AcceptsFile(const std::wstring&) override { return false; }
    bool IsFileTestByExtension() override { return true; }
};
