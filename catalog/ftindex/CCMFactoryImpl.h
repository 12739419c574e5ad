#pragma once
// Makes the file-content index module over its one data source, the storage of the index
// (version 1.0, no user-facing name).

#include "catalog/module/CCMFactoryI.h"

namespace VQISFTIndex {

class CCMFactoryImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};

} // namespace VQISFTIndex
