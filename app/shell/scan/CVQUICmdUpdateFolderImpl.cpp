#include "app/shell/scan/CVQUICmdUpdateFolderImpl.h"

namespace QBUI {

CVQUICmdUpdateFolderImpl::CVQUICmdUpdateFolderImpl(SScanUIEnv env, const CVQISCol& items,
                                                   const CVQCatModuleISPtr& module)
    : CVQUICmdUpdateBase(env, MakeUpdateDialog(env.dialogs.updateFolderDialog, items, module))
{
}

LONG CVQUICmdUpdateFolderImpl::OptionsOfMode(int mode)
{
    switch (mode) {
    case 0: return 1;
    case 1: return 2;
    default: return 7;
    }
}

} // namespace QBUI
