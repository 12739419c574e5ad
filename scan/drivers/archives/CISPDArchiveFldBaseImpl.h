#pragma once
// The folder driver of an archive family ("7ZF", "CHMF"): a folder inside an archive gets
// the folder icon and lists its elements, opened below the container its parent left (the
// archive is not opened again), each with the folder as its context.

#include "scan/drivers/archives/SArchiveFamily.h"

#include "model/drivers/CVQISPDBaseImpl.h"

namespace VQScan {

class CISPDArchiveFldBaseImpl : public CVQISPDBaseImpl {
public:
    static constexpr WORD kFolderIcon = 102;
    static constexpr UINT kTypeTextId = 5002;

    CISPDArchiveFldBaseImpl(std::wstring name, std::uint32_t code, const SArchiveFamily& family,
                            const wchar_t* scanChildrenName);

    HRESULT Scan(const SScanQueueElement& element, const SScanParams& params) override;
    HRESULT ScanChildrenInfo(const SScanQueueElement& element, const SScanParams& params,
                             NestedElementArray& nested) override;
    HRESULT OpenContainerStorage(const SScanQueueElement& element, std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                 std::shared_ptr<CVQStorageI>& storage) override;
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
    bool IsContainer() const override { return true; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
    bool AcceptsFile(const std::wstring&) override { return false; }
    bool IsFileTestByExtension() override { return true; }

private:
    // The folder's own storage below its parent's container, and that container's accessor.
    HRESULT OpenFolder(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                       std::shared_ptr<CVQStorageI>& folder);

    const SArchiveFamily& m_family;
    const wchar_t* m_scanChildrenName;
};

} // namespace VQScan
