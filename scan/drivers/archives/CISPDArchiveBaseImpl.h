#pragma once
// The archive driver of one family (the 7z family's "7Z", the CHM family's "DrvCHM"): the
// archive file keeps its file-system drivers and gets this one, which opens the archive
// once (an archive inside an archive is first extracted into the temporary folder of the
// archive that holds it) and lists its top-level elements, each with the open archive as
// its context. No attributes of its own; content level.
//
// An archive that cannot be read stays catalogued without children: the listing fails
// with the open's code, 0x80840066 when a password is missing or wrong.

#include "scan/drivers/archives/SArchiveFamily.h"

#include "model/drivers/CVQISPDBaseImpl.h"

namespace VQScan {

class CISPDArchiveBaseImpl : public CVQISPDBaseImpl {
public:
    // extensions: the null-terminated table of the file types it accepts (with dots).
    CISPDArchiveBaseImpl(std::wstring name, std::uint32_t code, const SArchiveFamily& family,
                         const wchar_t* const* extensions, const wchar_t* scanChildrenName);

    // Nothing to read from the archive file itself.
    HRESULT Scan(const SScanQueueElement&, const SScanParams&) override { return S_OK; }
    HRESULT ScanChildrenInfo(const SScanQueueElement& element, const SScanParams& params,
                             NestedElementArray& nested) override;
    HRESULT OpenContainerStorage(const SScanQueueElement& element, std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                 std::shared_ptr<CVQStorageI>& storage) override;
    bool IsContainer() const override { return true; }
    LONG GetLevel() const override { return kISPDLevelContent; }
    bool AcceptsFile(const std::wstring& fileName) override { return FileExtensionInList(fileName, m_extensions); }
    bool IsFileTestByExtension() override { return true; }

protected:
    // Whether the item's archive is to be listed at all (the 7z family asks its option).
    virtual bool ListsArchive(const CVQISPtr& item) { return item != nullptr; }

private:
    // The archive's root storage and the accessor of the archive file.
    HRESULT OpenArchive(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                        std::shared_ptr<CVQStorageI>& root, std::wstring* diskPath = nullptr);

    const SArchiveFamily& m_family;
    const wchar_t* const* m_extensions;
    const wchar_t* m_scanChildrenName;
};

} // namespace VQScan
