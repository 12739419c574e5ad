/*
 * Binds each accessor code to a creator function in the shared factory, and holds the path helpers
 * that disk accessors build on. Registration has to run once, before the factory is asked for
 * these codes. From then on a creator makes a new accessor per request, passing on the item and
 * processor where the type takes them.
 */
#include "scan/accessors/ScanAccessors.h"

#include "scan/accessors/CAccessorArchiveImpl.h"
#include "scan/accessors/CAccessorCDAImpl.h"
#include "scan/accessors/CAccessorFSImpl.h"
#include "scan/accessors/CAccessorVirtImpl.h"
#include "scan/accessors/CAccessorWNetImpl.h"

#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/ISPhysicalPath.h"
#include "model/origins/CVQVolumeServiceI.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

namespace VQAcc {

void RegisterScanAccessors()
{
    CAccessorFactory& factory = CAccessorFactory::Instance();
    VQVerify(factory.RegisterCreator(kAccFS, [](const CVQISPtr& item, const CVQStrProcPtr& processor, CAccessorFactory&) {
        return std::make_shared<CAccessorFSImpl>(kAccFS, item, processor);
    }));
    VQVerify(factory.RegisterCreator(kAccVirt, [](const CVQISPtr&, const CVQStrProcPtr&, CAccessorFactory&) {
        return std::make_shared<CAccessorVirtImpl>();
    }));
    VQVerify(factory.RegisterCreator(kAccCDA, [](const CVQISPtr& item, const CVQStrProcPtr& processor, CAccessorFactory&) {
        return std::make_shared<CAccessorCDAImpl>(item, processor);
    }));
    VQVerify(factory.RegisterCreator(kAccWNet, [](const CVQISPtr&, const CVQStrProcPtr&, CAccessorFactory&) {
        return std::make_shared<CAccessorWNetImpl>();
    }));
    // Members of 7z-family archives ask for passwords through the prompt the start-up gave
    // the factory; help files never ask.
    VQVerify(factory.RegisterCreator(kAcc7Z, [](const CVQISPtr& item, const CVQStrProcPtr& processor,
                                                CAccessorFactory& self) {
        // The prompt is looked up when an accessor is made, not at registration, so one set later
        // still counts. Without a prompt the no-UI implementation takes its place, and the
        // accessor gets a non-null pointer.
        CRKGetPasswordPtr passwords = self.GetPasswordPrompt();
        if (!passwords)
            passwords = std::make_shared<CRKGetPasswordNoUIImpl>();
        return std::make_shared<CAccessorArchiveImpl>(kAcc7Z, item, processor, std::move(passwords));
    }));
    VQVerify(factory.RegisterCreator(kAccCHM, [](const CVQISPtr& item, const CVQStrProcPtr& processor,
                                                 CAccessorFactory&) {
        return std::make_shared<CAccessorArchiveImpl>(kAccCHM, item, processor,
                                                      std::make_shared<CRKGetPasswordNoUIImpl>());
    }));
}

bool IsDriveRootPath(const std::wstring& path)
{
    // Needs no volume service, so it comes first; with no service installed, only this test can
    // answer true.
    if (PathIsRoot(path))
        return true;
    const CVQVolumeServicePtr volumes = GetVolumeService();
    std::wstring root;
    if (!volumes || path.empty() || !volumes->GetRootOf(path, root))
        return false;
    // The service's root is compared with its separator on: "/mnt/usb" becomes "/mnt/usb/" and
    // matches that root, while "/mnt/usb/music/" does not.
    std::wstring withSeparator = path;
    PathSetTrailingSeparator(withSeparator, 0, 0);
    return root == withSeparator;
}

HRESULT GetProcessedPhysicalPath(const CVQISPtr& item, const CVQStrProcPtr& processor, std::wstring& path)
{
    HRESULT hr = GetISPhysicalPathChecked(item, nullptr, path);
    // The processor rewrites path in place, and only once the physical path was found; its own
    // failure becomes the result.
    if (SUCCEEDED(hr) && processor)
        hr = processor->Process(path);
    return hr;
}

} // namespace VQAcc
