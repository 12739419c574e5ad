#pragma once
// The steps that every factory of a module over database tables takes before it makes
// the module: register the data source's description in the workspace (a failure is
// thrown), get its database adapter, make the data source over the adapter, and have the
// file manager attach it to the open file (which creates the module's tables).

#include "catalog/files/CCatFileMgrI.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "catalog/workspace/DataSourceKinds.h"

#include <memory>

// The attached data source; empty when the workspace gives no adapter or the file manager
// refuses it (the module is then not made).
template <typename DataSource>
std::shared_ptr<DataSource> MakeAttachedRKDBDataSource(CVQDataWorkspaceI& workspace, CCatFileMgrI& fileMgr,
                                                       const GUID& guid, const CVQDataSourceInfoPtr& info)
{
    ThrowIfFailed(workspace.RegisterDataSource(guid, kDSKindDatabase, info));
    std::shared_ptr<CDSTypeRKDBI> adapter;
    if (FAILED(workspace.CreateDSTypeRKDB(guid, adapter)) || !adapter)
        return nullptr;
    auto dataSource = std::make_shared<DataSource>(adapter);
    if (!fileMgr.RegisterRKDBDataSource(adapter))
        return nullptr;
    return dataSource;
}
