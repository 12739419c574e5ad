#pragma once
// The update of selected folders (169 on folders and discs): the update-folder dialog; its
// update-mode choice 0 stands for the scanner's options 1, 1 for 3, any other for 7.

#include "app/shell/scan/CVQUICmdUpdateBase.h"

namespace QBUI {

class CVQUICmdUpdateFolderImpl : public CVQUICmdUpdateBase {
public:
    // The dialog comes from the environment's update-folder factory (the internal error
    // without one).
    CVQUICmdUpdateFolderImpl(SScanUIEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module);

    static LONG OptionsOfMode(int mode);

protected:
    LONG GetUpdateOptions(int mode) const override { return OptionsOfMode(mode); }
};

} // namespace QBUI
