#include "scan/spaces/CVQISPDSpaceFSImpl.h"

#include "scan/queue/ScanQueueHelpers.h"

#include "model/access/ISPhysicalPath.h"
#include "model/drivers/ISPDCodes.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The item's path on the disk where its medium is now: its physical path, moved by the
// element's path substitution; only items the file system reaches directly have one.
std::wstring GetFullPathDirect(const VQScan::SScanQueueElement& element, const CVQISPtr& item)
{
    std::wstring path;
    ThrowIfFailed(GetISPhysicalPathChecked(item, nullptr, path));
    if (const auto substitution = VQScan::FindEqualPathContext(element.contexts))
        ThrowIfFailed(substitution->GetProcessor()->Process(path));
    return path;
}

} // namespace

HRESULT CVQISPDSpaceFSImpl::FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                          std::vector<CVQISPDPtr>& drivers)
{
    return RunFill(L"CVQISPDSpaceFSImpl::FillISPDArray", params, [&] {
        drivers.clear();
        const std::wstring path = GetFullPathDirect(element, GetElementIS(element));
        // A link is an item of its own, never the subtree or the file it leads to (a link
        // to a parent folder would never end); only a regular file's content is read, as a
        // FIFO, socket or device could block the scan or never end.
        struct stat st {};
        if (::lstat(qbwin::WideToUtf8(path).c_str(), &st) != 0)
            ThrowIfFailed(qbwin::HResultFromErrno(errno));
        if (S_ISDIR(st.st_mode)) {
            drivers.push_back(RequireDriver(kISPDNameFSDirectory));
            return;
        }
        drivers.push_back(RequireDriver(kISPDNameFSFile));
        if (S_ISREG(st.st_mode))
            AppendAcceptingDriver(PathGetFileName(path), drivers);
    });
}
