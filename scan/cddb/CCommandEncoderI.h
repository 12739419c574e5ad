#pragma once
// What a request passes through before it goes out, and how a reply's bytes become text.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace VQCDDB {

class CCommandEncoderI {
public:
    virtual ~CCommandEncoderI() = default;
    virtual std::wstring EncodeCommand(const std::wstring& request) = 0;
    // The reply's bytes as text in the program's ANSI code page.
    virtual std::wstring DecodeReply(const BYTE* bytes, std::size_t count) = 0;
};

using CCommandEncoderPtr = std::shared_ptr<CCommandEncoderI>;

} // namespace VQCDDB
