/*
 * Gives the shared update command its update-file dialog and translates the mode chosen there into
 * scanner options.
 */
#include "app/shell/scan/CVQUICmdUpdateFileImpl.h"

namespace QBUI {

// The base gets a copy of env, not a moved one: the order in which the two arguments are evaluated
// is not fixed, and MakeUpdateDialog still reads env.dialogs.
CVQUICmdUpdateFileImpl::CVQUICmdUpdateFileImpl(SScanUIEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module)
    : CVQUICmdUpdateBase(env, MakeUpdateDialog(env.dialogs.updateFileDialog, items, module))
{
}

LONG CVQUICmdUpdateFileImpl::OptionsOfMode(int mode)
{
    switch (mode) {
    case 0: return 2;
    case 1: return 7;
    default: return 0;
    }
}

} // namespace QBUI
