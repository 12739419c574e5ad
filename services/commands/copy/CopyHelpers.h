#pragma once
// What the copy commands share: byte counts on 32-bit progress ranges, and the check of a
// target name that comes from catalogue data.

#include "core/uicontext/CVQCommandI.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace VQCopy {

// The right shift that brings total (and every count up to it) into a 32-bit progress
// range: 0 below 2 GiB.
int ProgressShift(std::uint64_t total);
LONG ToProgress(std::uint64_t bytes, int shift);

// A name that may stand as one component below the chosen target folder: not empty, not
// "." or "..", without '/' or NUL (so neither absolute nor leading into another folder).
// A '\' is an ordinary character of a Linux file name.
bool IsSafeTargetPart(std::wstring_view part);

// The low 16 bits of a Win32 HRESULT: the Win32 error code.
inline DWORD Win32CodeOf(HRESULT hr)
{
    return static_cast<DWORD>(hr) & 0xFFFF;
}

// QueryInterface of a command (held by a shared pointer) that answers only IID_CVQCommandI.
template <typename TCommand>
bool QueryCommandOnly(TCommand& command, const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQCommandI)
        return false;
    out = std::static_pointer_cast<CVQCommandI>(command.shared_from_this());
    return true;
}

} // namespace VQCopy
