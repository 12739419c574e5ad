#pragma once
// Makes the stored-preview module over its two data sources: the preview table ("IS Preview")
// and the storage of the preview index ("IS Preview Index"), both version 1.1.

#include "catalog/module/CCMFactoryI.h"

namespace VQISPreview {

class CCMFactoryImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};

} // namespace VQISPreview
