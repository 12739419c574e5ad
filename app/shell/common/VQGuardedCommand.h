#pragma once
// The boundary of a command handler of the main window: an error ends the command without
// a message and is logged under the handler's name.

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <exception>

namespace QBUI {

// Catches CVQError.
template <class Fn>
void GuardedCommand(const wchar_t* operation, Fn&& fn)
{
    try {
        fn();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(operation, error);
    }
}

// Catches any std::exception (CVQError among them); std::bad_alloc is no exception to that
// here: the command is simply not done.
template <class Fn>
void GuardedCommandAny(const wchar_t* operation, Fn&& fn)
{
    try {
        fn();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(operation, error);
    } catch (const std::exception& error) {
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR,
                                    std::wstring(operation) + L": " + qbwin::Utf8ToWide(error.what()));
    }
}

} // namespace QBUI
