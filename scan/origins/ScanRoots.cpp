/*
 * Decides how a scan root is read: as an audio CD when the installed probe claims the path,
 * otherwise as a file system whose origin the factory creates. The probe sits in one slot that the
 * getter and setter share, so a replacement affects later calls throughout the program.
 */
#include "scan/origins/ScanRoots.h"

#include "scan/origins/AudioCDRoots.h"
#include "scan/spaces/CVQISPDSpaceFSImpl.h"

#include "model/access/CAccessorFactory.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

#include <memory>

namespace VQScan {

namespace {

CVQInstalledObject<AudioCDRootProbe>& InstalledProbe()
{
    static CVQInstalledObject<AudioCDRootProbe> probe;
    return probe;
}

bool IsAudioCDRoot(const std::wstring& path, CVQInfOriginPtr& origin)
{
    // A probe that says yes without giving an origin counts as a no.
    return GetAudioCDRootProbe()(path, origin) && origin;
}

} // namespace

AudioCDRootProbe GetAudioCDRootProbe()
{
    return *InstalledProbe().GetOrInstall([] { return std::make_shared<AudioCDRootProbe>(&ProbeAudioCDRoot); });
}

AudioCDRootProbe SetAudioCDRootProbe(AudioCDRootProbe probe)
{
    const std::shared_ptr<AudioCDRootProbe> replaced =
        InstalledProbe().Set(probe ? std::make_shared<AudioCDRootProbe>(std::move(probe)) : nullptr);
    // An empty answer means no probe was installed; handing it back to this function clears the
    // slot again.
    return replaced ? *replaced : AudioCDRootProbe{};
}

HRESULT ResolveScanRoot(const std::wstring& path, SScanRootInfo& info)
{
    try {
        // Filled apart from info, which is assigned only once the origin exists.
        SScanRootInfo resolved;
        if (IsAudioCDRoot(path, resolved.origin)) {
            resolved.accessorCode = VQAcc::kAccCDA;
            info = std::move(resolved);
            return S_OK;
        }
        resolved.relativePart = PathGetFileName(path);
        resolved.accessorCode = VQAcc::kAccFS;
        const HRESULT hr = CVQInfOriginFactory::Instance().CreateForPath(kInfOriginFS, path, resolved.origin);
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
