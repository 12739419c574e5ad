/*
 * Creates the scan spaces, hands them to the space pool as shared objects, and defines the
 * constant table of their names.
 */
#include "scan/spaces/ScanSpaces.h"

#include "scan/spaces/CVQISPDSpace7ZImpl.h"
#include "scan/spaces/CVQISPDSpaceCDAImpl.h"
#include "scan/spaces/CVQISPDSpaceCHMImpl.h"
#include "scan/spaces/CVQISPDSpaceFSImpl.h"
#include "scan/spaces/CVQISPDSpaceWNetImpl.h"

#include "model/coreobjects/CoreObjectPools.h"

#include "core/errors/VQError.h"

// An index into this table is not a registration position: 7z comes first here but is registered
// third, after the file system and the network.
constinit const wchar_t* const ISPDSpaceNames[kISPDSpaceCount] = {
    CVQISPDSpace7ZImpl::kName, CVQISPDSpaceFSImpl::kName, CVQISPDSpaceWNetImpl::kName,
    CVQISPDSpaceCDAImpl::kName, CVQISPDSpaceCHMImpl::kName,
};

void RegisterScanSpaces()
{
    CVQCoreObjectsPoolISPDSpaceImpl& pool = GetISPDSpacePool();
    VQVerify(pool.Register(std::make_shared<CVQISPDSpaceFSImpl>()));
    VQVerify(pool.Register(std::make_shared<CVQISPDSpaceWNetImpl>()));
    VQVerify(pool.Register(std::make_shared<CVQISPDSpace7ZImpl>()));
    VQVerify(pool.Register(std::make_shared<CVQISPDSpaceCDAImpl>()));
    VQVerify(pool.Register(std::make_shared<CVQISPDSpaceCHMImpl>()));
}
