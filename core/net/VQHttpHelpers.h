#pragma once
// Reading a whole HTTP reply.

#include "core/net/CHttpFileI.h"

#include <string>
#include <string_view>
#include <vector>

namespace VQNet {

// Empties buffer, then reads the reply body until its end. E_FAIL when the body is empty;
// a failing read's code otherwise.
HRESULT ReadAllHttpData(CHttpFileI& request, std::vector<BYTE>& buffer);

// A value for a query or a form body: letters, digits and "-._~" stay, a blank becomes "+"
// and every other byte "%XX", so that no value can add a parameter or end the request line.
std::string UrlEncodeFormValue(std::string_view bytes);

} // namespace VQNet
