#pragma once
// A command: one piece of work that may ask the user through a UI context. Engine commands,
// the commands of view menus and the repair command implement it; they are owned by shared
// pointers and run on the caller's thread.

#include "core/errors/VQError.h"
#include "core/uicontext/CVQUICntxI.h"
#include "platform/win/Guid.h"

#include <memory>

// {4D8A82FC-EAEB-49DC-91A3-8FDFFCC5EFBE}
inline constexpr GUID IID_CVQCommandI =
    qbwin::MakeGuid(0x4D8A82FC, 0xEAEB, 0x49DC, {0x91, 0xA3, 0x8F, 0xDF, 0xFC, 0xC5, 0xEF, 0xBE});

class CVQCommandI : public CVQQIntI {
public:
    // True when the work was done.
    virtual bool Execute(const CVQUICntxPtr& uiContext) = 0;
};

using CVQCommandPtr = std::shared_ptr<CVQCommandI>;
