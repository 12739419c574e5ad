#include "scan/origins/ScanRoots.h"

#include "scan/spaces/CVQISPDSpaceFSImpl.h"

#include "model/access/CAccessorFactory.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

#include <mutex>

namespace VQScan {

namespace {

std::mutex g_probeLock;

AudioCDRootProbe& Probe()
{
    static AudioCDRootProbe probe;
    return probe;
}

bool IsAudioCDRoot(const std::wstring& path)
{
    AudioCDRootProbe probe;
    {
        std::lock_guard lock(g_probeLock);
        probe = Probe();
    }
    return probe && probe(path);
}

} // namespace

void SetAudioCDRootProbe(AudioCDRootProbe probe)
{
    std::lock_guard lock(g_probeLock);
    Probe() = std::move(probe);
}

HRESULT ResolveScanRoot(const std::wstring& path, SScanRootInfo& info)
{
    try {
        SScanRootInfo resolved;
        LONG kind = kInfOriginFS;
        if (IsAudioCDRoot(path)) {
            resolved.accessorCode = VQAcc::kAccCDA;
            kind = kInfOriginCDA;
        } else {
            resolved.relativePart = PathGetFileName(path);
            resolved.accessorCode = VQAcc::kAccFS;
        }
        const HRESULT hr = CVQInfOriginFactory::Instance().CreateForPath(kind, path, resolved.origin);
        if (SUCCEEDED(hr))
            info = std::move(resolved);
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQScan

bool GetISPDSpaceNameForPath(const std::wstring& path, std::wstring& spaceName)
{
    (void)path;
    spaceName = CVQISPDSpaceFSImpl::kName;
    return true;
}
