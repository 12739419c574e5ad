#pragma once
// Reading a whole HTTP reply.

#include "core/net/CHttpFileI.h"

#include <vector>

namespace VQNet {

// Empties buffer, then reads the reply body until its end. E_FAIL when the body is empty;
// a failing read's code otherwise.
HRESULT ReadAllHttpData(CHttpFileI& request, std::vector<BYTE>& buffer);

} // namespace VQNet
