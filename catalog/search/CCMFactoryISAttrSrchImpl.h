#pragma once
// Makes the attribute-search module: its data source ({1363CEF3-...}, version 2.0, a
// storage inside the catalogue file that holds the index) is registered, attached, and the
// module made over it.

#include "catalog/module/CCMFactoryI.h"

class CCMFactoryISAttrSrchImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};
