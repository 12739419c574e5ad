#pragma once
// What the file layer hands the catalogue when it has created or opened a file.

#include "catalog/workspace/CCatFileMgrI.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "platform/win/Guid.h"

struct SCatFileInfo {
    std::shared_ptr<CCatFileMgrI> fileMgr;
    std::shared_ptr<CVQDataWorkspaceI> workspace;
    GUID catalogGuid{};
};
