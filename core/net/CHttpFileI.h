#pragma once
// An HTTP request whose reply body is read like a file.

#include "core/files/CVQFileI.h"

namespace VQNet {

class CHttpFileI : public CVQFileI {
public:
    // Sends the request with the optional body (may be null with length 0) and receives the
    // whole reply, within the time limit and the size cap of the request.
    virtual HRESULT SendRequest(const void* body, DWORD length) = 0;
    // The reply's status code; 0 before a reply arrived.
    virtual DWORD GetStatusCode() = 0;
};

} // namespace VQNet
