#pragma once
// The container-storage context: the open storage of a folder or an archive, with the
// accessor it was reached through, handed by the container's driver to the children it
// reports so that they are read without opening the container again. Not inherited: a
// container holds only its direct members, and each nested element brings its own.

#include "scan/base/CFSFolderListing.h"
#include "scan/queue/CScanCntxI.h"

#include "model/access/CAccessorI.h"

#include "core/storage/CVQStorageI.h"
#include "platform/win/Guid.h"

#include <memory>

namespace VQScan {

// {13997B83-FD52-42C2-9A1F-EAB101A8BCE7}
inline constexpr GUID IID_CScanCntxContainerStorageHolder =
    qbwin::MakeGuid(0x13997B83, 0xFD52, 0x42C2, {0x9A, 0x1F, 0xEA, 0xB1, 0x01, 0xA8, 0xBC, 0xE7});

class CScanCntxContainerStorageHolderImpl : public CScanCntxI,
                                            public std::enable_shared_from_this<CScanCntxContainerStorageHolderImpl> {
public:
    // listing: the disk folder's entries as its driver read them, when the container is one.
    CScanCntxContainerStorageHolderImpl(VQAcc::CAccessorPtr accessor, std::shared_ptr<CVQStorageI> storage,
                                        std::shared_ptr<CFSFolderListing> listing = nullptr);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool IsInheritedByChildren() const override { return false; }
    // Either out parameter may be null.
    void Get(VQAcc::CAccessorPtr* accessor, std::shared_ptr<CVQStorageI>* storage) const;
    // Null unless the container is a disk folder listed by its driver.
    CFSFolderListing* GetListing() const { return m_listing.get(); }

private:
    VQAcc::CAccessorPtr m_accessor;
    std::shared_ptr<CVQStorageI> m_storage;
    std::shared_ptr<CFSFolderListing> m_listing;
};

} // namespace VQScan
