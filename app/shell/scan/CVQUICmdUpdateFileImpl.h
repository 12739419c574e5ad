#pragma once
// The update of selected files (169 on files): the update-file dialog; its update-mode
// choice 0 stands for the scanner's options 2, 1 for 7, any other for 0.

#include "app/shell/scan/CVQUICmdUpdateBase.h"

namespace QBUI {

class CVQUICmdUpdateFileImpl : public CVQUICmdUpdateBase {
public:
    // The dialog comes from the environment's update-file factory (the internal error
    // without one).
    CVQUICmdUpdateFileImpl(SScanUIEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module);

    static LONG OptionsOfMode(int mode);

protected:
    LONG GetUpdateOptions(int mode) const override { return OptionsOfMode(mode); }
};

} // namespace QBUI
