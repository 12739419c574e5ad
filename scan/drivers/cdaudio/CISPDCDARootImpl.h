#pragma once
// The driver of an audio CD's root ("DrvCDARoot", code "CDAR", 1.0): the folder icon, and
// the disc's tracks ("Track01.cda", ...) as nested elements sharing one context that holds
// the disc's folder and the "AccCDA" accessor. The disc is opened as it is, never created.

#include "model/drivers/CVQISPDBaseImpl.h"

class CISPDCDARootImpl : public CVQISPDBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvCDARoot";
    static constexpr WORD kFolderIcon = 102;
    static constexpr UINT kTypeTextId = 5002;

    CISPDCDARootImpl();

    HRESULT Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params) override;
    HRESULT ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                             VQScan::NestedElementArray& nested) override;
    HRESULT OpenContainerStorage(const VQScan::SScanQueueElement& element, std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                 std::shared_ptr<CVQStorageI>& storage) override;
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
    bool IsContainer() const override { return true; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
    bool AcceptsFile(const std::wstring&) override { return false; }
    bool IsFileTestByExtension() override { return true; }
};
