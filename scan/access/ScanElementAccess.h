#pragma once
// How drivers, scan services, preview creators and document readers reach the file of the
// item of a scan task: its full path, its container storage, a path on disk that another
// library can open, or an open file. The element's contexts come first (a container-storage
// context beats the accessor, a path-substitution context rewrites the path), then the
// item's accessor.
//
// Every operation answers an HRESULT; a CVQError inside gives its code. 0x00860065
// (VQ_S_ACC_STORAGE_IS_ITEM) from an accessor means that the item is its own container (a
// drive root); 0x80860066 that the step does not apply to the item.

#include "scan/base/FSItemStatus.h"
#include "scan/queue/SScanQueueElement.h"

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/item/SNestedElementInfo.h"

#include "core/files/CVQFileI.h"
#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>

class CFSFolderListing;

// The step does not apply to this item.
inline constexpr HRESULT VQ_E_SCAN_STEP_NOT_APPLICABLE = static_cast<HRESULT>(0x80860066u);

namespace VQScan {

// Files up to this size are read into memory by CacheSmallFile.
inline constexpr LONGLONG kSmallFileCacheLimit = 10485760;

// The element's item; throws CVQError when the element has no task or the task no item.
CVQISPtr GetScanElementIS(const SScanQueueElement& element);

// The item's physical path, moved by the element's path substitution when it has one;
// accessor (may be null) receives the accessor that chose the path.
HRESULT GetISFullPath(const SScanQueueElement& element, VQAcc::CAccessorPtr* accessor, std::wstring& path);
// The same, but E_FAIL unless that accessor reaches the medium directly.
HRESULT GetISFullPathDirect(const SScanQueueElement& element, VQAcc::CAccessorPtr* accessor, std::wstring& path);
// Reads the status of the entry at path (the item's full path on disk) and keeps it for
// the element's driver.
HRESULT ReadAndKeepScanElementStatus(const SScanQueueElement& element, const std::wstring& path,
                                     SFSItemStatus& status);
// The status kept for the entry at path by ReadAndKeepScanElementStatus, taken (a step tried
// again reads the disk again); else the status read now.
HRESULT TakeScanElementStatus(const SScanQueueElement& element, const std::wstring& path, SFSItemStatus& status);
// The listing of the disk folder holding the element, when its folder's driver left one.
CFSFolderListing* GetScanElementFolderListing(const SScanQueueElement& element);
// The processor of the element's path substitution, else one that leaves paths unchanged.
CVQStrProcPtr GetPathProcessor(const SScanQueueElement& element);
// The accessor of the item's code (its own or the nearest ancestor's) with the element's
// path processor; false when none is registered for the code or an error occurs.
bool CreateScanAccessor(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor);
// The accessor's container of the item (its answer, 0x00860065 included); the accessor is
// handed out on success.
HRESULT OpenScanContainer(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                          std::shared_ptr<CVQStorageI>& storage);
// The container the parent left in the element's contexts (S_OK), else OpenScanContainer.
HRESULT GetScanContainer(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                         std::shared_ptr<CVQStorageI>& storage);
// A disk path of the item through the accessor's container: the container's own path for a
// root, else the path of the element named by the item's "SDARPart".
HRESULT BindScanItemToDisk(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor, std::wstring& path);
// The same through a container-storage context when the element has one. container (may be
// null) receives the storage the path was bound in: a copy extracted from an archive lives
// as long as that storage.
HRESULT GetScanItemDiskPath(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor, std::wstring& path,
                            std::shared_ptr<CVQStorageI>* container = nullptr);
// 0x80860066 unless the item is a file that its accessor reaches directly; else
// BindScanItemToDisk.
HRESULT GetScanFileDiskPath(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor, std::wstring& path);
// The item's file opened for reading (open existing) in its container.
HRESULT OpenScanItemFile(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                         std::shared_ptr<CVQFileI>& file);
// One nested element per element of the storage, in listing order, named by it; the rest
// of each record empty.
HRESULT FillNestedNames(const std::shared_ptr<CVQStorageI>& storage, NestedElementArray& nested);
// A file of at most kSmallFileCacheLimit bytes copied whole into memory (read from its
// start); a larger one handed back as it is.
HRESULT CacheSmallFile(const std::shared_ptr<CVQFileI>& file, std::shared_ptr<CVQFileI>& out);

} // namespace VQScan
