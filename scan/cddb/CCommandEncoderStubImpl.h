#pragma once
// The encoder of the hello: requests go out as they are.

#include "scan/cddb/CCommandEncoderI.h"

namespace VQCDDB {

class CCommandEncoderStubImpl : public CCommandEncoderI {
public:
    std::wstring EncodeCommand(const std::wstring& request) override { return request; }
    std::wstring DecodeReply(const BYTE* bytes, std::size_t count) override;
};

} // namespace VQCDDB
