#include "scan/spaces/CVQISPDSpaceFSImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/CFileContentTestI.h"
#include "scan/base/FSItemStatus.h"

#include "model/coreobjects/CoreObjectPools.h"
#include "model/drivers/ISPDCodes.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

#include <sys/stat.h>

HRESULT CVQISPDSpaceFSImpl::FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                          std::vector<CVQISPDPtr>& drivers)
{
    return RunFill(L"CVQISPDSpaceFSImpl::FillISPDArray", params, [&] {
        drivers.clear();
        // The item's path on the disk where its medium is now; only items the file system
        // reaches directly have one.
        GetElementIS(element);
        std::wstring path;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, nullptr, path));
        // A link is an item of its own, never the subtree or the file it leads to (a link
        // to a parent folder would never end); only a regular file's content is read, as a
        // FIFO, socket or device could block the scan or never end. The status read here is
        // the one the driver describes the entry with.
        SFSItemStatus st;
        ThrowIfFailed(VQScan::ReadAndKeepScanElementStatus(element, path, st));
        if (S_ISDIR(st.mode)) {
            drivers.push_back(RequireDriver(kISPDNameFSDirectory));
            return;
        }
        drivers.push_back(RequireDriver(kISPDNameFSFile));
        if (S_ISREG(st.mode)) {
            AppendAcceptingDriver(PathGetFileName(path), drivers);
            // A driver that took the name may still find that the content is not its kind.
            if (drivers.size() > 1 && !VQScan::DriverAcceptsFileContent(*drivers.back(), path))
                drivers.pop_back();
        }
        else if (const wchar_t* special = FSNodeKindISPDName(st.mode)) {
            // Typed by its kind rather than its name, where the pool has that driver.
            if (CVQISPDPtr driver = GetISPDPool().GetByName(special))
                drivers.push_back(std::move(driver));
        }
    });
}
