#pragma once
// The data sources registered in one open catalogue, in registration order.

#include "catalog/workspace/CVQDataSourceInfoI.h"
#include "catalog/workspace/DataSourceKinds.h"

class CVQDataWorkspaceInfoI {
public:
    virtual ~CVQDataWorkspaceInfoI() = default;
    virtual unsigned GetCount() const = 0;
    // False for an index past the end; either output may be null.
    virtual bool GetAt(unsigned index, CVQDataSourceInfoPtr* info, int* kind) const = 0;
    virtual WORD GetVersion() const = 0;
    virtual bool FindByGUID(const GUID& guid, CVQDataSourceInfoPtr* info, int* kind) const = 0;
};
