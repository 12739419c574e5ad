#pragma once
// Makes the item-notes module over its two data sources: the notes table ("IS Notes") and
// the storage of the notes index ("IS Notes Index"), both version 1.1.

#include "catalog/module/CCMFactoryI.h"

class CCMFactoryISNotesImpl : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                         const std::shared_ptr<CCatFileMgrI>& fileMgr, const std::shared_ptr<CVQCatalog>& catalog,
                         CVQCatModulePtr& module) override;
};
