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
    // "New, removed and changed items": new ones added, vanished ones removed, changed
    // ones read again.
    case 1: return 3;
    default: return 7;
    }
}

} // namespace QBUI
