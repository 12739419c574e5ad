#pragma once
// The hello that checks a server before a connection is used: "stat", then "ver".

#include "scan/cddb/CDDBReplyTypes.h"

#include <memory>

namespace VQCDDB {

class CCmdHelloI {
public:
    virtual ~CCmdHelloI() = default;
    virtual HRESULT Execute(SServerInfo& info, SReplyStatus& status) = 0;
};

using CCmdHelloPtr = std::shared_ptr<CCmdHelloI>;

} // namespace VQCDDB
