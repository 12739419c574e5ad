#pragma once
// Makes the bookmark-folders module over its data source ("IS Bookmark Folders", version
// 1.0), and the bookmark-folders root entry when the catalogue has none.

#include "catalog/module/CCMFactoryI.h"

namespace VQBkmFolders {

class CCMFactoryImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};

} // namespace VQBkmFolders
