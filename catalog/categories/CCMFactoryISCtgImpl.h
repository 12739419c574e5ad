#pragma once
// Makes the categories module: registers its data source (version 2.0) in the workspace,
// has the file manager attach it (which creates "tblCategories" when missing), then makes
// the module over it.

#include "catalog/module/CCMFactoryI.h"

class CCMFactoryISCtgImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};
