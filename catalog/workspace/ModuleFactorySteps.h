#pragma once
// The steps that every factory of a module takes before it makes the module: register the
// data source's description in the workspace (a failure is thrown), get its adapter, make
// the data source over the adapter, and have the file manager attach it to the open file
// (which creates the tables of a module over database tables, or hands a storage module its
// storage).

#include "catalog/workspace/CCatFileMgrI.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "catalog/workspace/DataSourceKinds.h"

#include <memory>
#include <utility>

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

// The same for a module over a storage inside the catalogue file: a workspace that gives no
// adapter throws. args follow the adapter into the data source's constructor.
template <typename DataSource, typename... Args>
std::shared_ptr<DataSource> MakeAttachedSSDataSource(CVQDataWorkspaceI& workspace, CCatFileMgrI& fileMgr,
                                                     const GUID& guid, const CVQDataSourceInfoPtr& info,
                                                     Args&&... args)
{
    ThrowIfFailed(workspace.RegisterDataSource(guid, kDSKindStorage, info));
    std::shared_ptr<CDSTypeSSI> adapter;
    ThrowIfFailed(workspace.CreateDSTypeSS(guid, adapter));
    auto dataSource = std::make_shared<DataSource>(adapter, std::forward<Args>(args)...);
    if (!fileMgr.RegisterSSDataSource(adapter))
        return nullptr;
    return dataSource;
}
