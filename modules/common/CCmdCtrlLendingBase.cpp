/*
 * Registers empty handlers for both commands during construction, before a derived controller's
 * constructor body runs.
 */
#include "modules/common/CCmdCtrlLendingBase.h"

namespace QBUI {

CCmdCtrlLendingBase::CCmdCtrlLendingBase()
{
    GetMsgMap().AddCommand(kCmdFirst, [] {});
    GetMsgMap().AddCommand(kCmdSecond, [] {});
}

} // namespace QBUI
