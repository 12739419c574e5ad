#pragma once
// Makes the items module: registers the item data source ("IS Base", version 2.1) in the
// workspace, has the file manager attach it (which creates the item tables when missing),
// then makes the module over it.

#include "catalog/module/CCMFactoryI.h"

class CCMFactoryISBaseImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};
