#pragma once
// An item accessor: the way to reach what an item stands for on its medium (a file or
// folder of a disc, drive or share, a member of an archive, an audio-CD track, or nothing
// for virtual folders and web links). Accessors are core objects made per item by the
// accessor factory; the scanning subsystem implements them.

#include "model/pluggable/CVQCoreObjectI.h"

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>

// OpenParentStorage: the storage is the item itself (the item is a drive root).
inline constexpr HRESULT VQ_S_ACC_STORAGE_IS_ITEM = static_cast<HRESULT>(0x00860065);

namespace VQAcc {

class CAccessorI : public CVQCoreObjectI {
public:
    // The storage that holds the item's element (VQ_S_ACC_STORAGE_IS_ITEM when the
    // storage is the item itself).
    virtual HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>& storage) = 0;
    // The separator of the accessor's paths ('/' on disk); false where the accessor has
    // no paths (virtual items).
    virtual bool GetSeparator(std::wstring& separator) = 0;
    // True when the items it reaches are files that the file system reaches directly.
    virtual bool IsDirectMedium() = 0;
};

using CAccessorPtr = std::shared_ptr<CAccessorI>;

} // namespace VQAcc
