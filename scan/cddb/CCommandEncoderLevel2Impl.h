#pragma once
// The encoder of every command after the hello: backslashes are doubled, then every
// apostrophe gets a backslash before it. Replies decode as the hello's do.

#include "scan/cddb/CCommandEncoderStubImpl.h"

namespace VQCDDB {

class CCommandEncoderLevel2Impl : public CCommandEncoderStubImpl {
public:
    std::wstring EncodeCommand(const std::wstring& request) override;
};

} // namespace VQCDDB
