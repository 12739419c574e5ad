#pragma once
// Makes the media-reading sessions module over its data source (version 1.0, no
// user-facing name); attaching the data source creates the two tables when missing.

#include "catalog/module/CCMFactoryI.h"

namespace VQReadISMedia {

class CCMFactoryImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};

} // namespace VQReadISMedia
