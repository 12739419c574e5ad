#include "scan/services/CVQScanSvcCRCImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"

#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "core/uicontext/CVQUICntxI.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>

#include <sys/stat.h>

namespace VQScan {

namespace {

// Only the content of a regular file is read: a FIFO would block, a device may never end.
// S_OK for a regular file, S_FALSE for any other entry, the system's error when there is
// no entry to describe.
HRESULT CheckRegularFile(const std::wstring& path)
{
    struct stat st {};
    if (::lstat(qbwin::WideToUtf8(path).c_str(), &st) != 0)
        return qbwin::HResultFromErrno(errno);
    return S_ISREG(st.st_mode) ? S_OK : S_FALSE;
}

} // namespace

CVQScanSvcCRCImpl::CVQScanSvcCRCImpl()
    : CVQScanSvcBaseImpl(kName, 0x0100, L"CVQScanSvcCRCImpl::Process", kDisplayNameId, kDescriptionId)
{
}

void CVQScanSvcCRCImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = false;
    switchable = true;
}

HRESULT CVQScanSvcCRCImpl::_Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                                    const SScanParams& params)
{
    (void)queue;
    (void)mode;
    const CVQISPtr item = GetScanElementIS(element);
    if (IsContainerAtLevel(item, kISPDLevelStorage))
        return S_OK;
    // An entry the file system reaches directly is looked at before it is bound: binding
    // follows a link, so a dangling or looping one would fail there.
    std::wstring direct;
    if (SUCCEEDED(GetISFullPathDirect(element, nullptr, direct))) {
        const HRESULT regular = CheckRegularFile(direct);
        if (regular != S_OK)
            return regular;
    }
    VQAcc::CAccessorPtr accessor;
    std::wstring path;
    ThrowIfFailed(BindScanItemToDisk(element, accessor, path));
    const HRESULT regular = CheckRegularFile(path);
    if (regular != S_OK)
        return regular;
    const CVQBreakerPtr breaker = params.uiContext ? params.uiContext->GetBreaker() : nullptr;
    const VQCancelCallback cancel = breaker ? VQCancelCallback([&breaker] { return breaker->IsBroken(); })
                                            : VQCancelCallback();
    DWORD crc = 0;
    const HRESULT hr = ComputeFileCRC32(path, cancel, crc);
    if (hr != S_OK || (breaker && breaker->IsBroken()))
        return hr;
    auto target = std::dynamic_pointer_cast<CVQISImpl>(item);
    VQVerifyNotNull(target);
    PutISDwordAttr(*target, L"SDACRC", crc);
    return S_OK;
}

} // namespace VQScan
