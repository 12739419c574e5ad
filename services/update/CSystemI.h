#pragma once
// Asks the update server whether a newer version of the program exists.

#include "services/update/CUpdateInfoI.h"

#include <string>

namespace RKSoftUpdate {

class CSystemI {
public:
    virtual ~CSystemI() = default;
    // productCode: "QUILBK"; version: the program's version text; the third value is not sent
    // (callers give 1). On success info holds the parsed reply.
    virtual HRESULT Check(const std::wstring& productCode, const std::wstring& version, DWORD unused,
                          CUpdateInfoPtr& info) = 0;
};

} // namespace RKSoftUpdate
