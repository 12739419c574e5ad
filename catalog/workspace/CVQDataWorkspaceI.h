#pragma once
// The registry of the data sources of one open catalogue (kept in "tblDSInfo") and the
// maker of the adapters by which the file manager attaches them.

#include "catalog/workspace/CDSTypeRKDBI.h"
#include "catalog/workspace/CDSTypeStorageI.h"
#include "catalog/workspace/CVQDataWorkspaceInfoI.h"

class CVQDataWorkspaceI {
public:
    virtual ~CVQDataWorkspaceI() = default;
    virtual void GetInfo(std::shared_ptr<CVQDataWorkspaceInfoI>& info) = 0;
    // Registers the data source of this run, upgrading its stored data first when the file
    // holds an older version. A stored version newer than info's is refused.
    virtual HRESULT RegisterDataSource(const GUID& dataSource, int kind, const CVQDataSourceInfoPtr& info) = 0;
    // The GUID must be registered with the adapter's kind: 0x80830066 for a database
    // adapter, 0x80830067 for the storage kinds otherwise.
    virtual HRESULT CreateDSTypeSS(const GUID& dataSource, std::shared_ptr<CDSTypeSSI>& out) = 0;
    virtual HRESULT CreateDSTypeRKDB(const GUID& dataSource, std::shared_ptr<CDSTypeRKDBI>& out) = 0;
    virtual HRESULT CreateDSTypeFSExt(const GUID& dataSource, std::shared_ptr<CDSTypeFSExtI>& out) = 0;
    // Writes one "tblDSInfo" row per registered data source.
    virtual HRESULT Save() = 0;
};

using CVQDataWorkspacePtr = std::shared_ptr<CVQDataWorkspaceI>;
