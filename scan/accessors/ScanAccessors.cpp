#include "scan/accessors/ScanAccessors.h"

#include "scan/accessors/CAccessorFSImpl.h"
#include "scan/accessors/CAccessorVirtImpl.h"

#include "model/access/CAccessorFactory.h"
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
}

bool IsDriveRootPath(const std::wstring& path)
{
    if (PathIsRoot(path))
        return true;
    const CVQVolumeServicePtr volumes = FindVolumeService();
    std::wstring root;
    if (!volumes || path.empty() || !volumes->GetRootOf(path, root))
        return false;
    std::wstring withSeparator = path;
    PathSetTrailingSeparator(withSeparator, 0, 0);
    return root == withSeparator;
}

} // namespace VQAcc
