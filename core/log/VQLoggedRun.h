#pragma once
// Runs a handler at a boundary where an error ends the work without a message: a CVQError
// is logged under the operation's name and goes no further.

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

template <class Fn>
void RunLogged(const wchar_t* operation, Fn&& fn)
{
    try {
        fn();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(operation, error);
    }
}
