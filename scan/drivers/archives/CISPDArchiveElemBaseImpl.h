#pragma once
// The element driver of an archive family ("7ZE", "CHME"): a file inside an archive gets
// its size, packed size, dates and flags from the archive's item properties, read through
// the container its parent left. Storage level; content drivers that accept the name come
// after it (a zip inside an archive gets the archive driver too).

#include "scan/drivers/archives/SArchiveFamily.h"

#include "model/drivers/CVQISPDBaseImpl.h"

namespace VQScan {

class CISPDArchiveElemBaseImpl : public CVQISPDBaseImpl {
public:
    CISPDArchiveElemBaseImpl(std::wstring name, std::uint32_t code, const SArchiveFamily& family);
    ~CISPDArchiveElemBaseImpl() override;

    // A block of six empty slots: "FileSize", "PackedSz", "CrtDate", "ModDate", "RdOnly",
    // "AHidden".
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    HRESULT Scan(const SScanQueueElement& element, const SScanParams& params) override;
    bool IsContainer() const override { return false; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
    bool AcceptsFile(const std::wstring&) override { return false; }
    bool IsFileTestByExtension() override { return true; }

private:
    const SArchiveFamily& m_family;
};

} // namespace VQScan
