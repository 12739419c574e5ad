#pragma once
// The scanning benchmarks' start-up (the program's objects, the shipped resources and one
// drive at a folder) and one scan of a path into a new catalogue with the default profile,
// saved and closed.

#include "BenchVolumes.h"

#include "scan/profiles/CActiveProfile.h"
#include "scan/profiles/CProfilesManager.h"
#include "scan/base/SScanParams.h"
#include "scan/scanner/CISScanner.h"
#include "scan/base/CScanStat.h"
#include "scan/startup/CoreObjectsStartup.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"

#include <filesystem>
#include <initializer_list>
#include <memory>

namespace qbbench {

// Once per process; drive: the folder standing for the drive's mount point.
inline void StartScanning(const std::filesystem::path& drive)
{
    static const bool started = [&] {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        VQVerify(InitCoreObjects(std::make_shared<CRKGetPasswordNoUIImpl>()));
        SetVolumeService(std::make_shared<CBenchVolumeService>(qbwin::Utf8ToWide(drive.string()) + L"/"));
        return true;
    }();
    (void)started;
}

// A new catalogue to scan into: its default profile and its disc collection.
struct SNewScanCatalog {
    std::shared_ptr<CVQCatalog> catalog;
    std::shared_ptr<VQScan::CActiveProfile> profile;
    ULONGLONG rootId = 0;
};

// modules: catalogue modules loaded before the scan (the previews, for a scan that makes them).
inline SNewScanCatalog NewScanCatalog(const std::filesystem::path& catalogPath,
                                      std::initializer_list<GUID> modules = {})
{
    SNewScanCatalog made;
    ThrowIfFailed(CVQCatalog::CreateNew(qbwin::Utf8ToWide(catalogPath.string()), made.catalog));
    for (const GUID& module : modules)
        ThrowIfFailed(made.catalog->LoadModule(module));
    VQScan::CProfilesManager profiles;
    std::shared_ptr<CVQStorageI> stored;
    CVQCatModulePtr module;
    if (!made.catalog->GetModule(GUID_CM_AppStg, &module)) {
        ThrowIfFailed(made.catalog->LoadModule(GUID_CM_AppStg));
        VQVerify(made.catalog->GetModule(GUID_CM_AppStg, &module));
    }
    const auto appStorage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
    VQVerifyNotNull(appStorage);
    ThrowIfFailed(appStorage->OpenStorage(L"scanprofiles", stored));
    ThrowIfFailed(profiles.Load(stored));
    made.profile = std::make_shared<VQScan::CActiveProfile>(profiles.GetDefaultProfile());
    ThrowIfFailed(made.catalog->GetISModule()->GetRootEntry(CVQCatalog::kRootKindDiscs, nullptr, &made.rootId));
    return made;
}

inline void ScanIntoNewCatalog(const std::filesystem::path& catalogPath, const std::filesystem::path& scanned,
                               std::initializer_list<GUID> modules = {})
{
    const SNewScanCatalog made = NewScanCatalog(catalogPath, modules);
    VQScan::SScanParams params;
    params.status = std::make_shared<VQScan::CScanStat>();
    params.catalog = made.catalog;
    params.profile = made.profile;
    std::uint64_t entry = 0;
    ThrowIfFailed(VQScan::CISScanner().ScanIS({qbwin::Utf8ToWide(scanned.string())}, false, made.rootId, params, entry));
    ThrowIfFailed(made.catalog->Save());
    ThrowIfFailed(made.catalog->Close());
}

} // namespace qbbench
