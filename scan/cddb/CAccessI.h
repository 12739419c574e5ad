#pragma once
// Carries one command to a CDDB server and hands back the decoded reply. A negative result:
// the command did not reach the server or no reply came back; a non-negative result with a
// status that is not valid: no usable reply. The reply text is the status line's message,
// or the lines after the status line when more output follows (kind 1).

#include "scan/cddb/CDDBReplyTypes.h"

#include <memory>
#include <string>

namespace VQCDDB {

class CAccessI {
public:
    virtual ~CAccessI() = default;
    virtual HRESULT Execute(const std::wstring& command, std::wstring& replyText, SReplyStatus& status) = 0;
};

using CAccessPtr = std::shared_ptr<CAccessI>;

} // namespace VQCDDB
