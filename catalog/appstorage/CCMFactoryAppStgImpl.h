#pragma once
// Makes the application storage module: its data source ({AA2FE62E-...}, version 2.0, a
// storage inside the catalogue file) is registered, attached, and the module made over it.

#include "catalog/module/CCMFactoryI.h"

class CCMFactoryAppStgImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};
