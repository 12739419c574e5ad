#pragma once
// The boundary of a command handler of the main window: the window handlers' boundary for
// the user's own action (uifw/routing/VQHandlerGuard.h): a failure ends the command, is
// logged under the handler's name and shown to the user.

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <exception>

namespace QBUI {

template <class Fn>
void GuardedCommand(const wchar_t* operation, Fn&& fn)
{
    RunUserActionGuarded(operation, [&fn] { fn(); });
}

// The same boundary, under the name some handlers use.
template <class Fn>
void GuardedCommandAny(const wchar_t* operation, Fn&& fn)
{
    RunUserActionGuarded(operation, [&fn] { fn(); });
}

} // namespace QBUI
