#pragma once
// The driver every file on a mounted volume gets ("DrvFSGenericFile", code "FGEN", 1.0):
// size, creation and modification dates, read-only and hidden flags, read with one status
// call and never by opening the file. A storage-level driver that always runs.

#include "scan/base/FSItemStatus.h"

#include "model/drivers/CVQISPDBaseImpl.h"
#include "model/item/CVQISI.h"

class CVQISPDFSFileImpl : public CVQISPDBaseImpl {
public:
    CVQISPDFSFileImpl();
    ~CVQISPDFSFileImpl() override;

    // A block of five empty slots.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    // E_FAIL (nothing written) when the file cannot be described.
    HRESULT Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params) override;
    bool IsContainer() const override { return false; }
    LONG GetLevel() const override { return kISPDLevelStorage; }

    // Describes the path and writes what the request's flags choose into the item, without
    // events; "CrtDate" only where the file system keeps a birth time. False, nothing
    // written, when the path cannot be described.
    static bool ReadFileAttributes(const CVQISPtr& item, const std::wstring& path, const SFileAttrRequest& request);
    // Writes what the request's flags choose of a status read before into the item.
    static void WriteFileAttributes(const CVQISPtr& item, const SFSItemStatus& status, const SFileAttrRequest& request);
};
