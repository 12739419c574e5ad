#pragma once
// The element of a scan task as document readers and preview creators see it: its item,
// its path, its content and a path of it on disk, all reached through the element's
// contexts and the item's accessor. Only a regular file has content: for a disk entry
// that is a symbolic link (never followed), a FIFO or a device the content, disk path and
// file disk path answer 0x80860066 (the step does not apply). The element must outlive the source; the accessor that
// opened a file or bound a path is handed out as the holder that keeps it usable.

#include "scan/queue/SScanQueueElement.h"

#include "model/coreobjects/CScanItemSourceI.h"

namespace VQScan {

class CScanElementItemSource : public CScanItemSourceI {
public:
    explicit CScanElementItemSource(const SScanQueueElement& element);

    // Null when the element has no task or the task no item.
    CVQISPtr GetItem() const override;
    bool IsContainer() const override;
    HRESULT GetFullPath(std::wstring& path) const override;
    HRESULT OpenFile(CVQFilePtr& file, std::shared_ptr<void>& holder) const override;
    HRESULT GetDiskPath(std::wstring& path, std::shared_ptr<void>& holder) const override;
    HRESULT GetFileDiskPath(std::wstring& path) const override;

private:
    const SScanQueueElement& m_element;
};

} // namespace VQScan
