#pragma once
// The error handling of command handlers that end quietly: the error is logged and the
// handler returns. GUI thread.

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <exception>

namespace QBUI {

// A CVQError ends the handler.
template <class Fn>
void RunLoggingVQError(const wchar_t* operation, Fn&& fn)
{
    try {
        fn();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(operation, error);
    }
}

// Any std::exception ends the handler.
template <class Fn>
void RunLoggingAnyError(const wchar_t* operation, Fn&& fn)
{
    try {
        fn();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(operation, error);
    } catch (const std::exception& error) {
        CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, operation, qbwin::Utf8ToWide(error.what()));
    }
}

} // namespace QBUI
