#pragma once
// The process-wide pools of core objects, each created empty on first use and destroyed
// at exit (a use after that throws std::logic_error "Dead Reference Detected"), and the
// search by name across them.

#include "model/coreobjects/CVQCoreObjectsPoolDocReaderFactImpl.h"
#include "model/coreobjects/CVQCoreObjectsPoolISPDImpl.h"
#include "model/coreobjects/CVQCoreObjectsPoolISPDSpaceImpl.h"
#include "model/coreobjects/CVQCoreObjectsPoolISPreviewCrtImpl.h"
#include "model/coreobjects/CVQCoreObjectsPoolScanSvcImpl.h"

#include <string>

CVQCoreObjectsPoolISPDImpl& GetISPDPool();
CVQCoreObjectsPoolISPDSpaceImpl& GetISPDSpacePool();
CVQCoreObjectsPoolScanSvcImpl& GetScanSvcPool();
VQISFTIndex::CVQCoreObjectsPoolDocReaderFactImpl& GetDocReaderFactPool();
VQISPreview::CVQCoreObjectsPoolISPreviewCrtImpl& GetISPreviewCrtPool();

// GetByName in the driver, scan-service, document-reader-factory and preview-creator
// pools, in that order; the first pool that has the name answers. Scan spaces and
// accessors are not searched. object may be null to ask only whether the name exists.
bool FindCoreObjectByName(const std::wstring& name, CVQCoreObjectPtr* object = nullptr);
