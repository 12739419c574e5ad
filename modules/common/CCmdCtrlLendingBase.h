#pragma once
// The base of the lending views' controllers: commands 281 and 282 count as handled there
// and change nothing (the frame's chain sees commands first, so 281 is still the frame's
// language menu wherever the frame takes it).

#include "uifw/mvc/CController.h"

namespace QBUI {

class CCmdCtrlLendingBase : public RKMVC::CController {
public:
    static constexpr UINT kCmdFirst = 281;
    static constexpr UINT kCmdSecond = 282;

protected:
    CCmdCtrlLendingBase();
};

} // namespace QBUI
