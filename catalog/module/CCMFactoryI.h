#pragma once
// Makes one kind of catalogue module: registers and makes its data source, has the file
// manager attach it, then makes the module. Registered at start-up under the module GUID.

#include "catalog/module/CVQCatModuleI.h"

class CVQDataWorkspaceI;
class CCatFileMgrI;

class CCMFactoryI {
public:
    virtual ~CCMFactoryI() = default;
    // E_FAIL (or the failure's code) unless a module was made.
    virtual HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                 const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                 const std::shared_ptr<CVQCatalog>& catalog, CVQCatModulePtr& module) = 0;
};

using CCMFactoryPtr = std::shared_ptr<CCMFactoryI>;
