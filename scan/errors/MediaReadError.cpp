#include "scan/errors/MediaReadError.h"

#include "scan/base/ScanServiceFrame.h"
#include "scan/errors/ScanErrors.h"
#include "scan/sandbox/CExtractorPool.h"

#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <sys/stat.h>

namespace VQScan {

void StoreMediaReadError(const CVQError& caught)
{
    // A file that stopped the extractor reading it keeps that text, and a cancel stays a cancel.
    if (caught.GetCode() == Extractor::VQ_E_EXTRACTOR_STOPPED || caught.GetCode() == E_ABORT) {
        CVQErrorGlobal::Store(caught);
        return;
    }
    // The reader's own words, unless it had none but the system's text of its code.
    std::wstring own = WithoutLineEnd(caught.GetDescription());
    if (own == WithoutLineEnd(FormatSystemMessage(static_cast<DWORD>(caught.GetCode()))))
        own.clear();
    CVQError error;
    try {
        CVQError::FromFormatID(error, static_cast<WORD>(VQ_E_MEDIA_READ & 0xFFFF), kIdsMediaReadError,
                               own.empty() ? own : L" " + own, VQ_FACILITY, 1);
    } catch (const CVQRCError&) {
        error = CVQError(VQ_E_MEDIA_READ, caught.GetDescription());
    }
    CVQErrorGlobal::Store(error);
}

HRESULT RunMediaReadStep(CRKLog* log, const wchar_t* operation, const std::function<HRESULT()>& step)
{
    return RunScanServiceStep(log, operation, [&] {
        try {
            return step();
        } catch (const CVQError& error) {
            StoreMediaReadError(error);
            throw;
        }
    });
}

bool IsEmptyFile(const std::wstring& diskPath)
{
    struct stat status {};
    return ::lstat(qbwin::WideToUtf8(diskPath).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size == 0;
}

} // namespace VQScan
