#pragma once
// The driver of folders, disc and drive roots on a mounted volume ("DrvFSDirectory", code
// "DGEN", 1.0): the folder icon, dates and flags (a root gets only the icon), and the
// folder's entries as nested elements that share one context holding the open folder. The
// folder is only opened, never created.

#include "model/drivers/CVQISPDBaseImpl.h"

class CVQISPDFSDirImpl : public CVQISPDBaseImpl {
public:
    static constexpr WORD kFolderIcon = 102;
    static constexpr UINT kTypeTextId = 5002;

    CVQISPDFSDirImpl();
    ~CVQISPDFSDirImpl() override;

    // A block of four empty slots.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    HRESULT Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params) override;
    // nested is left as it was when the folder cannot be listed.
    HRESULT ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                             VQScan::NestedElementArray& nested) override;
    HRESULT OpenContainerStorage(const VQScan::SScanQueueElement& element, std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                 std::shared_ptr<CVQStorageI>& storage) override;
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
    bool IsContainer() const override { return true; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
};
